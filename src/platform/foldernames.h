#pragma once

#include <QString>
#include <QStringList>

// The names of a folder's entries that are not folders (files, links to files, broken
// links, devices ...), hidden ones included, in no particular order; empty when the folder
// cannot be read. The same names as QDir::entryList(Files | Hidden | System), without a
// QFileInfo per entry: a folder of ten thousand pictures is listed in a few milliseconds.
QStringList NonFolderNames(const QString &folder);
