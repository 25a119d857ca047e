#pragma once

#include <QString>

class QWidget;
class TUserDialogs;

// What the user is told when a motive's texts could not go into the picture folder's
// library. Each is said over `over`, the window the texts were typed in.

// Neither the folder's library nor the user's took them: they last for this session only.
void TellTextsNotStored(TUserDialogs &dialogs, QWidget *over, const QString &picturePath);
// Another program keeps the folder's library locked: they are stored once it is free.
void TellTextsPending(TUserDialogs &dialogs, QWidget *over, const QString &picturePath,
                      qint64 lockHolder);
// The folder's library has no room: they are in the user's library `keptIn` meanwhile.
void TellTextsKeptForFolder(TUserDialogs &dialogs, QWidget *over, const QString &picturePath,
                            const QString &keptIn);
