#include "holidays/holidayregistry.h"

#include "i18n/babylon.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int editDistance(const QString &a, const QString &b)
{
    QList<int> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

void THolidayRegistry::read() const
{
    std::call_once(m_read, [this] {
        if (!m_folder.isEmpty())
            readFolder();
    });
}

void THolidayRegistry::readFolder() const
{
    const QDir dir(m_folder);
    const QStringList files = dir.entryList({u"*.rules"_s}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            m_problems.append(
                {path, 0,
                 Translate(u"RuleFileUnreadable"_s, u"die Datei kann nicht gelesen werden"_s)});
            continue;
        }
        TCountryRules country = ParseHolidayRules(file.read(MaxRulesFileBytes + 1), path);
        m_problems.append(country.problems);
        if (!country.isValid())
            continue;
        if (readCountryOf(country.code)) {
            m_problems.append(
                {path, 0,
                 FormatMessage(Translate(u"RuleSecondFile"_s, u"eine zweite Datei für %s"_s),
                               {country.code})});
            continue;
        }
        m_countries.append(std::move(country));
    }
    std::sort(m_countries.begin(), m_countries.end(),
              [](const TCountryRules &a, const TCountryRules &b) {
                  return a.nameDe.localeAwareCompare(b.nameDe) < 0;
              });
}

const QList<TCountryRules> &THolidayRegistry::countries() const
{
    read();
    return m_countries;
}

const QList<THolidayRuleProblem> &THolidayRegistry::problems() const
{
    read();
    return m_problems;
}

const TCountryRules *THolidayRegistry::countryOf(const QString &region) const
{
    read();
    return readCountryOf(region);
}

const TCountryRules *THolidayRegistry::readCountryOf(const QString &region) const
{
    const QString code = region.left(2);
    for (const TCountryRules &country : m_countries) {
        if (country.code == code)
            return &country;
    }
    return nullptr;
}

bool THolidayRegistry::knows(const QString &region) const
{
    const TCountryRules *country = countryOf(region);
    return country && country->knowsRegion(region);
}

QStringList THolidayRegistry::closestCodes(const QString &unknown, int count) const
{
    const QString wanted = unknown.toUpper();
    QList<QPair<int, QString>> ranked;
    for (const TCountryRules &country : countries()) {
        ranked.append({editDistance(wanted, country.code), country.code});
        for (const THolidayRegion &region : country.regions)
            ranked.append({editDistance(wanted, region.code), region.code});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // All codes as near as the nearest are named (DE-BX: four states), at least `count`.
    QStringList codes;
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        if (i >= count && ranked.at(i).first > ranked.first().first)
            break;
        codes.append(ranked.at(i).second);
    }
    return codes;
}

QString THolidayRegistry::regionName(const QString &region, bool english) const
{
    const TCountryRules *country = countryOf(region);
    if (!country)
        return region;
    if (region == country->code)
        return english ? country->nameEn : country->nameDe;
    const THolidayRegion *known = country->region(region);
    return known ? (english ? known->nameEn : known->nameDe) : region;
}

QList<TComputedHoliday> THolidayRegistry::holidays(const QString &region, int year) const
{
    const TCountryRules *country = countryOf(region);
    if (!country || !country->knowsRegion(region))
        return {};
    return ComputeHolidays(*country, region, year);
}
