#include "app/holidayscommand.h"

#include "holidays/holidayregistry.h"
#include "i18n/babylon.h"
#include "project/globals.h"

using namespace Qt::StringLiterals;

bool CheckHolidayRegion(const QString &region, const THolidayRegistry &rules, QTextStream &err)
{
    for (const THolidayRuleProblem &problem : rules.problems())
        err << problem.text() << Qt::endl;
    if (rules.knows(region))
        return true;
    const QStringList nearest = rules.closestCodes(region);
    err << FormatMessage(Translate(u"CliUnknownRegion"_s, u"Unbekannte Region \"%s\"."_s),
                         {region});
    if (!nearest.isEmpty())
        err << ' '
            << FormatMessage(Translate(u"CliNearRegions"_s, u"Bekannte Kürzel in der Nähe: %s."_s),
                             {nearest.join(u", "_s)});
    err << Qt::endl;
    return false;
}

int RunHolidaysCommand(const THolidaysRequest &request, QTextStream &out, QTextStream &err)
{
    const THolidayRegistry rules(HolidayRulesDir);
    if (!CheckHolidayRegion(request.region, rules, err))
        return 2;
    // Before the rules' first year nothing is printed, and the reason is said.
    const TCountryRules *country = rules.countryOf(request.region);
    if (country && request.firstYear < country->firstYear)
        err << FormatMessage(Translate(u"CliRulesFrom"_s,
                                       u"Die Regeln für %s reichen bis %d zurück; die Jahre davor "
                                       u"haben hier keine Feiertage."_s),
                             {country->code, QString::number(country->firstYear)})
            << Qt::endl;
    for (int year = request.firstYear; year <= request.lastYear; ++year) {
        for (const TComputedHoliday &day : rules.holidays(request.region, year)) {
            if (request.all || day.isPublic)
                // Data for the holidays file, not a message: the date keeps the file's
                // format in every language. A ";" would end the name in the file.
                out << day.date.toString(u"MM/dd/yyyy"_s) << ';'
                    << QString(day.name(EnglishActive)).replace(u';', u',') << '\n';
        }
    }
    out.flush();
    return 0;
}
