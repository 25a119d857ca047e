#pragma once

#include <QString>

// Where the program reads what it ships and where it writes what the user changes. Folder
// paths end with "/".
//
// A build (or a folder the program was unpacked into) keeps both beside the program, as
// it always did; when that folder cannot be written, the user's data folder takes the
// writable files. An installation (bin/ with share/kelvo-pictarium/ next to it) reads
// its data from the share folder and writes only into the user's data folder: whether
// the prefix could be written (it can, for root) does not matter.
struct TProgramFolders {
    bool installed = false;
    QString dataDir;     // read-only: Frames/, help/, holidays/, Languages/, holidays.txt template
    QString writableDir; // Images/ and the user's holidays.txt

    QString framesDir() const { return dataDir + QStringLiteral("Frames/"); }
    QString holidayRulesDir() const { return dataDir + QStringLiteral("holidays/"); }
    QString shippedHolidaysFile() const { return dataDir + QStringLiteral("holidays.txt"); }
    QString holidaysFile() const { return writableDir + QStringLiteral("holidays.txt"); }
    QString imagesDir() const { return writableDir + QStringLiteral("Images/"); }
};

// The installation's data folder relative to its program folder ("../share/kelvo-pictarium").
QString InstalledDataFolder();

// The choice for a program in `programDir`, the user's data folder being `userDataDir`.
// Only the file system's layout decides; nothing is made or written.
TProgramFolders ChooseProgramFolders(const QString &programDir, const QString &userDataDir,
                                     bool programDirWritable);

// The same for the running program's user: its data folder (QStandardPaths::AppDataLocation)
// and whether the program folder can be written.
TProgramFolders ChooseProgramFolders(const QString &programDir);
