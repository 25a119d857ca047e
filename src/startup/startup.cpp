#include "startup/startup.h"

#include "common/folderpath.h"
#include "i18n/babylon.h"
#include "platform/filetypes.h"
#include "project/globals.h"
#include "startup/languages.h"
#include "startup/programfolders.h"
#include "startup/qtlanguage.h"
#include "thumbs/userlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// The user's holidays file starts as a copy of the shipped one wherever the two differ.
void placeWritableFiles(const TProgramFolders &folders)
{
    // Libraries of picture folders the user cannot write; made when the first is needed.
    TUserLibraries::Root =
        IncludeBackslash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) +
        u"Libraries/"_s;
    ImagesDir = folders.imagesDir();
    HolidaysFile = folders.holidaysFile();
    if (folders.writableDir == folders.dataDir)
        return;

    QDir().mkpath(folders.writableDir);
    // The copy is the user's to change, whatever mode the installed template has.
    if (!QFile::exists(HolidaysFile) && QFile::copy(folders.shippedHolidaysFile(), HolidaysFile))
        QFile::setPermissions(HolidaysFile, QFile::permissions(HolidaysFile) | QFile::WriteOwner);
}

} // namespace

TStartup StartupFromApplication()
{
    TStartup startup;
    startup.programDir = QCoreApplication::applicationDirPath();
    startup.programFile = QCoreApplication::applicationFilePath();
    startup.arguments = QCoreApplication::arguments().mid(1);
    return startup;
}

TProgramFolders InitProgramFolders(const TStartup &startup)
{
    const TProgramFolders folders = ChooseProgramFolders(startup.programDir);
    ProgramDir = IncludeBackslash(QDir::cleanPath(startup.programDir));
    DataDir = folders.dataDir;
    FramesDir = folders.framesDir();
    HolidayRulesDir = folders.holidayRulesDir();
    placeWritableFiles(folders);

    // A language file beside the program decides, as it always did; else the user's
    // choice or the regional settings.
    const QString beside = ProgramDir + EnglishLanguageFileName;
    const QString language =
        QFile::exists(beside) ? beside : StartLanguageFile(DataDir, QLocale::system());
    CreateGlobalBabylon(language);
    GlobalBabylon->SetLanguage(language.isEmpty() ? 0 : 1);
    EnglishActive = !language.isEmpty();
    return folders;
}

void InitGlobals(const TStartup &startup)
{
    const TProgramFolders folders = InitProgramFolders(startup);
    ApplyQtLanguage(EnglishActive);
    QDir().mkpath(ImagesDir);

    // An installation's own desktop entry, icons and file type do this job for every user.
    if (!folders.installed)
        EnsureFileTypeRegistered(ProjectExtension, FileTypeName,
                                 Translate(u"Kalender"_s, u"Kalender"_s), startup.programFile);

    CommandLineFile = startup.arguments.value(0);
}
