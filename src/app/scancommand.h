#pragma once

#include <QString>
#include <QTextStream>

// Opens a folder as the thumbnail grid does (default extensions, library compacted on
// close), runs the scan to its end and lists the entries on `out`, one per line:
// index, kind, file name, width x height, title, separated by tabs. Progress goes to
// `err`. Returns the process exit code. The program's folders and language are set up
// (InitProgramFolders): the user's data folder keeps the libraries of folders the user
// cannot write.
int RunScanCommand(const QString &folder, QTextStream &out, QTextStream &err);
