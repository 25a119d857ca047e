#include "platform/foldernames.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

QStringList NonFolderNames(const QString &folder)
{
#ifdef Q_OS_UNIX
    QStringList names;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const int fd = dirfd(dir);
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (entry->d_type == DT_DIR)
            continue;
        // Only a link, or an entry of a file system that does not tell the type, needs a
        // look at what it is; a broken link counts as a file, as QDir's System filter has it.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target;
            if (fstatat(fd, name, &target, 0) == 0 && S_ISDIR(target.st_mode))
                continue;
        }
        names.append(QFile::decodeName(name));
    }
    closedir(dir);
    return names;
#else
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
#endif
}
