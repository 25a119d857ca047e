#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The names of a folder's entries that no path given as text can reach: on Linux, names
// whose bytes are not valid UTF-8, the file system's encoding. Qt lists such a name with
// replacement characters, and no file of that mangled name exists, so its file would be
// left out without a word. The raw names, sorted.
QList<QByteArray> UnreachableNames(const QString &folder);

// A raw file name for a message: what is valid UTF-8 stays as it is, every other byte and
// every control character becomes \xHH, a backslash becomes \\.
QString EscapedRawName(const QByteArray &raw);
