#pragma once

#include <QString>

// Where the thumbnails and texts of a folder go when the folder's own library cannot be
// written (another user's photos, a share mounted read-only): one library per folder in
// the user's data folder, in the same format, named after the folder's absolute path.
struct TUserLibraries {
    // The folder holding them, set at start-up. Empty: such folders get a temporary
    // library that goes when the folder is closed.
    static inline QString Root;

    // This user's library for a folder, or empty when there is no root.
    static QString PathFor(const QString &folder);
};
