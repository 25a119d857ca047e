#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Moves the pictures at the selected indexes before `dropIndex` (an index of the list as
// it was, or its size for the end), keeping their order among themselves. Returns the
// index the first of them ends up at.
int MoveMotives(QStringList &images, QList<int> selected, int dropIndex);

// Whether a folder lies on a medium the program cannot write to (an optical disc, a
// write-protected card or stick): pictures from there are copied before use.
bool IsOnReadOnlyMedia(const QString &folder);

// Copies a picture into `targetFolder` and gives the copy's path (the copy is writable).
// A file of that name already there is used when it holds the same bytes; otherwise the
// copy takes a free name ("name (2).jpg"). Empty, with `error` set, when it fails.
QString CopyPictureInto(const QString &source, const QString &targetFolder, QString *error);
