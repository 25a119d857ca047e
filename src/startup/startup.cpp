#include "startup/startup.h"

#include "common/folderpath.h"
#include "holidays/holidayregistry.h"
#include "i18n/babylon.h"
#include "platform/filetypes.h"
#include "project/globals.h"
#include "startup/languages.h"
#include "startup/qtlanguage.h"
#include "thumbs/userlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// An installed program's folder is read-only: its writable files move to the user's data
// folder, the shipped holidays file copied there on first use.
void placeWritableFiles()
{
    const QString dataDir =
        IncludeBackslash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Libraries of picture folders the user cannot write; made when the first is needed.
    TUserLibraries::Root = dataDir + u"Libraries/"_s;
    ImagesDir = ProgramDir + u"Images/"_s;
    HolidaysFile = ProgramDir + u"holidays.txt"_s;
    if (QFileInfo(ProgramDir).isWritable())
        return;

    QDir().mkpath(dataDir);
    ImagesDir = dataDir + u"Images/"_s;
    const QString shippedHolidays = HolidaysFile;
    HolidaysFile = dataDir + u"holidays.txt"_s;
    if (!QFile::exists(HolidaysFile) && QFile::exists(shippedHolidays))
        QFile::copy(shippedHolidays, HolidaysFile);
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

void InitProgramFolders(const TStartup &startup)
{
    ProgramDir = IncludeBackslash(QDir::cleanPath(startup.programDir));
    FramesDir = ProgramDir + u"Frames/"_s;
    THolidayRegistry::SetSharedFolder(ProgramDir + u"holidays/"_s);
    placeWritableFiles();

    // A language file beside the program decides, as it always did; else the user's
    // choice or the regional settings.
    const QString beside = ProgramDir + EnglishLanguageFileName;
    const QString language =
        QFile::exists(beside) ? beside : StartLanguageFile(ProgramDir, QLocale::system());
    CreateGlobalBabylon(language);
    GlobalBabylon->SetLanguage(language.isEmpty() ? 0 : 1);
    EnglishActive = !language.isEmpty();
}

void InitGlobals(const TStartup &startup)
{
    InitProgramFolders(startup);
    ApplyQtLanguage(EnglishActive);
    QDir().mkpath(ImagesDir);

    EnsureFileTypeRegistered(ProjectExtension, FileTypeName,
                             Translate(u"Kalender"_s, u"Kalender"_s), startup.programFile);

    CommandLineFile = startup.arguments.value(0);
}
