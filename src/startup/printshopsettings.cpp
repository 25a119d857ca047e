#include "startup/printshopsettings.h"

#include "startup/settings.h"
#include "startup/settingsstore.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

double millimetres(const QSettings &store, const QString &key, double fallback)
{
    bool ok = false;
    const double value = store.value(key).toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0 ? value : fallback;
}

} // namespace

TPrintShopSettings LoadPrintShopSettings()
{
    const QSettings store(SettingsOrganization, SettingsApplication);
    TPrintShopSettings s;
    s.paper = store.value(u"PrintShop/Paper"_s, s.paper).toString();
    s.landscape = store.value(u"PrintShop/Landscape"_s, s.landscape).toBool();
    s.bleed = millimetres(store, u"PrintShop/Bleed"_s, s.bleed);
    s.cropMarks = store.value(u"PrintShop/CropMarks"_s, s.cropMarks).toBool();
    s.pdfx = store.value(u"PrintShop/PdfX"_s, s.pdfx).toBool();
    s.cmykProfile = store.value(u"PrintShop/Profile"_s).toString();
    s.binding = millimetres(store, u"PrintShop/Binding"_s, s.binding);
    s.frontPage = store.value(u"PrintShop/FrontPage"_s, s.frontPage).toBool();
    s.showSheet = store.value(u"PrintShop/ShowSheet"_s, s.showSheet).toBool();
    bool ok = false;
    const int dpi = store.value(u"Global/MinimumDpi"_s).toInt(&ok);
    if (ok && dpi > 0)
        s.minimumDpi = std::min(dpi, 10000);
    return s;
}

TWriteResult SavePrintShopSettings(const TPrintShopSettings &s)
{
    return ChangeSettings([&](QSettings::SettingsMap &settings) {
        settings.insert(u"PrintShop/Paper"_s, s.paper);
        settings.insert(u"PrintShop/Landscape"_s, s.landscape);
        settings.insert(u"PrintShop/Bleed"_s, s.bleed);
        settings.insert(u"PrintShop/CropMarks"_s, s.cropMarks);
        settings.insert(u"PrintShop/PdfX"_s, s.pdfx);
        settings.insert(u"PrintShop/Profile"_s, s.cmykProfile);
        settings.insert(u"PrintShop/Binding"_s, s.binding);
        settings.insert(u"PrintShop/FrontPage"_s, s.frontPage);
        settings.insert(u"PrintShop/ShowSheet"_s, s.showSheet);
        settings.insert(u"Global/MinimumDpi"_s, s.minimumDpi);
    });
}
