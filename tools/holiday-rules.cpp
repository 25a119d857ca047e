// Reads one holiday rules file and prints the days it gives a region, for the people who
// write and check the rules: every line it cannot take goes to standard error with its
// number.
//
// Usage: kvp-holiday-rules FILE REGION FIRST_YEAR [LAST_YEAR] [--all]
// Prints "YYYY-MM-DD;German name" lines, public holidays only unless --all is given.

#include "holidays/holidaycalendar.h"
#include "holidays/holidayrules.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool all = args.removeAll(u"--all"_s) > 0;
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() < 3 || args.size() > 4) {
        err << "usage: kvp-holiday-rules FILE REGION FIRST_YEAR [LAST_YEAR] [--all]\n";
        return 2;
    }
    QFile file(args.at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args.at(0) << '\n';
        return 1;
    }
    const TCountryRules country = ParseHolidayRules(file.read(MaxRulesFileBytes + 1), args.at(0));
    for (const THolidayRuleProblem &problem : country.problems)
        err << problem.text() << '\n';
    const QString region = args.at(1);
    if (!country.knowsRegion(region)) {
        err << "the file has no region " << region << '\n';
        return 1;
    }
    const int first = args.at(2).toInt();
    const int last = args.size() > 3 ? args.at(3).toInt() : first;
    for (int year = first; year <= last; ++year) {
        for (const TComputedHoliday &day : ComputeHolidays(country, region, year)) {
            if (all || day.isPublic)
                out << day.date.toString(Qt::ISODate) << ';' << day.nameDe
                    << (day.isPublic ? "" : ";notable") << '\n';
        }
    }
    return country.problems.isEmpty() ? 0 : 1;
}
