#include "startup/languages.h"

#include "i18n/babylon.h"
#include "startup/settings.h"
#include "startup/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString kLanguageKey = u"Global/Language"_s;
const QString kGermanChoice = u"Deutsch"_s;

QStringList languageFolders(const QString &dataDir)
{
    return {QDir(dataDir).filePath(u"Languages"_s),
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                .filePath(u"Languages"_s)};
}

} // namespace

QList<TLanguage> AvailableLanguages(const QString &dataDir)
{
    QList<TLanguage> languages{{u"Deutsch"_s, QString()}};
    QStringList seen;
    for (const QString &folder : languageFolders(dataDir)) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({u"*.lng"_s}, QDir::Files, QDir::Name)) {
            const QString file = QFileInfo(dir.filePath(name)).canonicalFilePath();
            if (file.isEmpty() || seen.contains(file))
                continue;
            seen << file;
            const TBabylon babylon(file);
            if (babylon.LanguageIndex() != 0)
                languages.append({babylon.LanguageName(), file});
        }
    }
    return languages;
}

QString StartLanguageFile(const QString &dataDir, const QLocale &regional)
{
    const QList<TLanguage> languages = AvailableLanguages(dataDir);
    const QSettings store(SettingsOrganization, SettingsApplication);
    const QString chosen = store.value(kLanguageKey).toString();
    if (chosen == kGermanChoice)
        return {};
    for (const TLanguage &language : languages) {
        if (!chosen.isEmpty() && language.file == QFileInfo(chosen).canonicalFilePath())
            return language.file;
    }
    // No choice yet (or its file is gone): the regional settings decide. The "C" locale
    // names no language of the user's.
    if (regional.language() == QLocale::German || regional.language() == QLocale::C)
        return {};
    for (const TLanguage &language : languages) {
        if (language.name.startsWith(u"English"_s, Qt::CaseInsensitive))
            return language.file;
    }
    return {};
}

TWriteResult SaveLanguageChoice(const QString &file)
{
    return ChangeSettings([&](QSettings::SettingsMap &settings) {
        settings.insert(kLanguageKey, file.isEmpty() ? kGermanChoice : file);
    });
}
