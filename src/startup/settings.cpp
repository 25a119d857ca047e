#include "startup/settings.h"

#include "holidays/holidayregistry.h"
#include "project/globals.h"
#include "startup/settingsstore.h"
#include "web/versioncheck.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// A boolean is a number, or a string that holds one; anything else gives the default.
bool readBool(const QSettings &store, const QString &key, bool def)
{
    bool ok = false;
    const int number = store.value(key).toString().toInt(&ok);
    return ok ? number != 0 : def;
}

} // namespace

void LoadSettings()
{
    QSettings store(SettingsOrganization, SettingsApplication);
    store.beginGroup(u"Global"_s);
    // A folder that is gone since (or never was) gives way to one that exists.
    LastDir = ExistingFolderOr(store.value(u"LastDir"_s).toString(), GetMyDocumentsFolder());
    LastImageDir =
        ExistingFolderOr(store.value(u"LastImageDir"_s).toString(), GetMyPicturesFolder());
    LastPdfDir = ExistingFolderOr(store.value(u"LastPdfDir"_s).toString(), QString());
    ShowAssistantAtStart = readBool(store, u"Assistent"_s, true);
    VersionFileAddress = store.value(u"VersionFileAddress"_s, DefaultVersionFileAddress).toString();
}

QString NewProjectHolidayRegion(const THolidayRegistry &rules, const QLocale &regional)
{
    const QSettings store(SettingsOrganization, SettingsApplication);
    if (store.contains(u"Global/HolidayRegion"_s)) {
        const QString region = store.value(u"Global/HolidayRegion"_s).toString();
        return rules.knows(region) ? region : QString();
    }
    const QString country = QLocale::territoryToCode(regional.territory());
    return rules.knows(country) ? country : QString();
}

TWriteResult SaveHolidayRegion(const QString &region)
{
    return ChangeSettings([&](QSettings::SettingsMap &settings) {
        settings.insert(u"Global/HolidayRegion"_s, region);
    });
}

QString SavedPrinterName()
{
    return QSettings(SettingsOrganization, SettingsApplication)
        .value(u"Global/Printer"_s)
        .toString();
}

TWriteResult SavePrinterName(const QString &name)
{
    return ChangeSettings(
        [&](QSettings::SettingsMap &settings) { settings.insert(u"Global/Printer"_s, name); });
}

TWriteResult SaveSettings()
{
    return ChangeSettings([](QSettings::SettingsMap &settings) {
        settings.insert(u"Global/LastDir"_s, LastDir);
        settings.insert(u"Global/LastImageDir"_s, LastImageDir);
        if (!LastPdfDir.isEmpty())
            settings.insert(u"Global/LastPdfDir"_s, LastPdfDir);
        settings.insert(u"Global/Assistent"_s, ShowAssistantAtStart ? 1 : 0);
        if (!VersionFileAddress.isEmpty())
            settings.insert(u"Global/VersionFileAddress"_s, VersionFileAddress);
    });
}
