#pragma once

#include <QString>

// Folder paths end with "/" inside the program, so that a file name can be appended.
inline QString IncludeBackslash(const QString &path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}
