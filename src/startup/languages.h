#pragma once

#include "common/safewrite.h"

#include <QList>
#include <QLocale>
#include <QString>

// A language the program can speak: German is built in (no file); every other language
// is a language file.
struct TLanguage {
    QString name; // as the file names its language ("English"); "Deutsch" for German
    QString file; // empty for German
};

// German, then the language files in the "Languages" folders of the program's data folder
// (DataDir: beside the program in a build, the share folder of an installation) and of the
// user's data folder. A file found twice counts once.
QList<TLanguage> AvailableLanguages(const QString &dataDir);

// The language file to start with (empty: German). A choice the user made in the menu
// wins while its file exists; else German where the regional settings are German (or
// not set at all), the first English file elsewhere.
QString StartLanguageFile(const QString &dataDir, const QLocale &regional);

// Remembers the user's choice (empty: German); a failed save leaves the file as it was.
TWriteResult SaveLanguageChoice(const QString &file);
