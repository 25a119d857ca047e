#include "startup/programfolders.h"

#include "common/folderpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString InstalledDataFolder()
{
    // CMake derives it from the install folders, so that both always agree.
    return QStringLiteral(KVP_INSTALLED_DATA_FOLDER);
}

TProgramFolders ChooseProgramFolders(const QString &programDir, const QString &userDataDir,
                                     bool programDirWritable)
{
    const QString program = IncludeBackslash(QDir::cleanPath(programDir));
    const QString user = IncludeBackslash(QDir::cleanPath(userDataDir));
    const QString installedData = QDir::cleanPath(program + InstalledDataFolder());
    if (QFileInfo(installedData).isDir())
        return {true, IncludeBackslash(installedData), user};
    return {false, program, programDirWritable ? program : user};
}

TProgramFolders ChooseProgramFolders(const QString &programDir)
{
    return ChooseProgramFolders(programDir,
                                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                QFileInfo(programDir).isWritable());
}
