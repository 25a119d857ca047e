#pragma once

#include "common/folderpath.h"

#include <QString>
#include <QStringList>

// Program-wide state set up once at start. Folder paths end with "/".
extern QString ProgramDir;      // folder of the program file
extern QString DataDir;         // the shipped read-only data (help/, Languages/, ...)
extern QString FramesDir;       // effect masks
extern QString HolidayRulesDir; // the holiday rules of the countries
extern QString ImagesDir;       // copies of pictures taken from CD-ROM drives
extern QString HolidaysFile;    // holidays and own dates
extern bool EnglishActive;      // "english.lng" lies beside the program
extern QString CommandLineFile; // project named on the command line, or empty
extern QString LastDir;         // folder of the last opened or saved project
extern QString LastImageDir;    // folder first shown by the picture selection
extern QString LastPdfDir;      // folder of the last saved PDF; empty: none yet
extern bool ShowAssistantAtStart;
extern QString VersionFileAddress; // where the version check asks for the newest version

inline const QString EnglishLanguageFileName = QStringLiteral("english.lng");
inline const QString FileTypeName = QStringLiteral("Kelvo Pictarium");
inline const QString ProjectExtension = QStringLiteral(".alx");

// The user's documents and pictures folders; the home folder where one does not exist.
QString GetMyDocumentsFolder();
QString GetMyPicturesFolder();
// The folder when it exists, else the fallback: what a file dialog proposes.
QString ExistingFolderOr(const QString &folder, const QString &fallback);
// Appends the names of the folder's plain, visible files, in the file system's order.
void ListFolderFiles(const QString &folder, QStringList &list);
