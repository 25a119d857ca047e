// Measures the holiday rules: reading every shipped rules file, computing each region's
// days of a year, and what a region adds to preparing a page (against the same page
// without one), each against the target the rules must keep.
//
// Usage: kvp-holidaybench RULES_FOLDER

#include "benchsupport.h"
#include "calendar/calendarsetup.h"
#include "holidays/holidayregistry.h"
#include "project/album.h"
#include "render/monthpage.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;
using Bench::printRow;

namespace {

// Milliseconds to prepare the twelve pages of 2027, each on a page of its own (as printing
// does), for the region.
double prepareMilliseconds(const std::shared_ptr<const THolidayRegistry> &rules,
                           const QString &region)
{
    TAlbum album;
    album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    album.UseHolidays = true;
    album.HolidayRegion = region;
    const TPageEnvironment environment{QString(), QString(), QLocale(QLocale::German),
                                       std::make_shared<TMarkSources>(rules)};
    return Bench::medianSeconds(21,
                                [&] {
                                    for (int month = 0; month < 12; ++month) {
                                        TMonthPage page;
                                        PreparePage(page, album, TMotive(), month,
                                                    QDate(2027, month + 1, 1), environment);
                                        page.Marks.holidays.size();
                                    }
                                }) *
           1000 / 12;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder = app.arguments().value(1);
    if (folder.isEmpty()) {
        out << "usage: kvp-holidaybench RULES_FOLDER" << Qt::endl;
        return 2;
    }
    const double readMs =
        Bench::medianSeconds(11,
                             [&] {
                                 const THolidayRegistry registry(folder);
                                 registry.countries(); // the rules are read when first asked for
                             }) *
        1000;
    const auto shared = std::make_shared<const THolidayRegistry>(folder);
    const THolidayRegistry &rules = *shared;
    QStringList regions;
    for (const TCountryRules &country : rules.countries()) {
        regions.append(country.code);
        for (const THolidayRegion &region : country.regions)
            regions.append(region.code);
    }
    int days = 0;
    const double allRegions = Bench::medianSeconds(11, [&] {
        for (const QString &region : std::as_const(regions))
            days += int(rules.holidays(region, 2027).size());
    });
    const double withRegion = prepareMilliseconds(shared, u"DE-BY"_s);
    const double without = prepareMilliseconds(shared, QString());

    out << "Holiday rules of " << rules.countries().size() << " countries, " << regions.size()
        << " regions (" << folder << ")" << Qt::endl;
    printRow(u"reading every rules file"_s, readMs, u"ms"_s);
    printRow(u"one region's days of 2027 (median of 11, mean of all)"_s,
             allRegions * 1e6 / std::max<qsizetype>(1, regions.size()), u"us"_s,
             u"target well under 1000"_s);
    printRow(u"preparing a page, region DE-BY"_s, withRegion, u"ms"_s);
    printRow(u"preparing a page, no region"_s, without, u"ms"_s);
    printRow(u"what the region adds to a page"_s, withRegion - without, u"ms"_s, u"target <= 1"_s);
    return days > 0 ? 0 : 1;
}
