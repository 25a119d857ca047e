#pragma once

#include <QString>

class QWidget;
class TUserDialogs;

// A modal one-line text query with OK and Cancel. Returns true and the edited value when
// closed with OK.
bool QueryTextLine(TUserDialogs &dialogs, QWidget *parent, const QString &title,
                   const QString &prompt, QString &value);
