#include "app/holidayscommand.h"

#include "holidays/holidayregistry.h"
#include "project/globals.h"
#include "startup/startup.h"

using namespace Qt::StringLiterals;

bool CheckHolidayRegion(const QString &region, QTextStream &err)
{
    const THolidayRegistry &rules = THolidayRegistry::Shared();
    for (const THolidayRuleProblem &problem : rules.problems())
        err << problem.text() << Qt::endl;
    if (rules.knows(region))
        return true;
    const QStringList nearest = rules.closestCodes(region);
    err << u"Unknown region \"%1\"."_s.arg(region);
    if (!nearest.isEmpty())
        err << u" Known codes near it: %1."_s.arg(nearest.join(u", "_s));
    err << Qt::endl;
    return false;
}

int RunHolidaysCommand(const THolidaysRequest &request, QTextStream &out, QTextStream &err)
{
    InitProgramFolders(StartupFromApplication());
    if (!CheckHolidayRegion(request.region, err))
        return 2;
    // Before the rules' first year nothing is printed, and the reason is said.
    const TCountryRules *country = THolidayRegistry::Shared().countryOf(request.region);
    if (country && request.firstYear < country->firstYear)
        err << u"The rules of %1 go back to %2; the years before have no holidays here."_s
                   .arg(country->code)
                   .arg(country->firstYear)
            << Qt::endl;
    for (int year = request.firstYear; year <= request.lastYear; ++year) {
        for (const TComputedHoliday &day :
             THolidayRegistry::Shared().holidays(request.region, year)) {
            if (request.all || day.isPublic)
                // A ";" would end the name in the holidays file.
                out << day.date.toString(u"MM/dd/yyyy"_s) << ';'
                    << QString(day.name(EnglishActive)).replace(u';', u',') << '\n';
        }
    }
    out.flush();
    return 0;
}
