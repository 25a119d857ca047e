/*
 * Holds the program-wide paths and flags with their starting values, and looks up folders on disk
 * for them and for file dialogs.
 */
#include "project/globals.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString ProgramDir;
QString DataDir;
QString FramesDir;
QString HolidayRulesDir;
QString ImagesDir;
QString HolidaysFile;
bool EnglishActive = false;
QString CommandLineFile;
QString LastDir;
QString LastPdfDir;
QString LastImageDir;
bool ShowAssistantAtStart = true;
QString VersionFileAddress;

namespace {

// The user's folder of that kind when it exists (a fresh account may have none yet), else
// the home folder.
QString existingUserFolder(QStandardPaths::StandardLocation kind)
{
    const QString folder = QStandardPaths::writableLocation(kind);
    // The empty check comes first because QDir takes an empty path as the current directory, which
    // would pass as existing.
    return IncludeBackslash(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath());
}

} // namespace

QString GetMyDocumentsFolder()
{
    return existingUserFolder(QStandardPaths::DocumentsLocation);
}

QString GetMyPicturesFolder()
{
    return existingUserFolder(QStandardPaths::PicturesLocation);
}

QString ExistingFolderOr(const QString &folder, const QString &fallback)
{
    // The fallback is returned without being checked.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : fallback;
}

void ListFolderFiles(const QString &folder, QStringList &list)
{
    // A folder that cannot be read adds nothing; listing one twice repeats its names.
    list += QDir(folder).entryList(QDir::Files, QDir::Unsorted);
}
