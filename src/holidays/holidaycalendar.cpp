#include "holidays/holidaycalendar.h"

#include "holidays/easter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The code and the codes of the regions above it: DE-BY-AUGSBURG, DE-BY, DE.
QStringList regionChain(const QString &region)
{
    QStringList chain;
    for (QString code = region; !code.isEmpty(); code = code.section(u'-', 0, -2)) {
        chain.append(code);
        if (!code.contains(u'-'))
            break;
    }
    return chain;
}

bool holdsInChain(const THolidayRule &rule, const QStringList &chain)
{
    const auto inChain = [&](const QString &code) { return chain.contains(code); };
    return (rule.regions.isEmpty() ||
            std::any_of(rule.regions.cbegin(), rule.regions.cend(), inChain)) &&
           std::none_of(rule.excluded.cbegin(), rule.excluded.cend(), inChain);
}

QDate nthWeekday(int year, int month, int weekday, int nth)
{
    if (nth > 0) {
        const QDate first(year, month, 1);
        const QDate day = first.addDays((weekday - first.dayOfWeek() + 7) % 7 + 7 * (nth - 1));
        return day.month() == month ? day : QDate();
    }
    const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
    return last.addDays(-((last.dayOfWeek() - weekday + 7) % 7));
}

QDate nearWeekday(const QDate &anchor, int weekday, TRuleDate::Relation relation)
{
    if (!anchor.isValid())
        return {};
    switch (relation) {
    case TRuleDate::Relation::Before:
        return anchor.addDays(-((anchor.dayOfWeek() - weekday + 6) % 7 + 1));
    case TRuleDate::Relation::OnOrBefore:
        return anchor.addDays(-((anchor.dayOfWeek() - weekday + 7) % 7));
    case TRuleDate::Relation::After:
        return anchor.addDays((weekday - anchor.dayOfWeek() + 6) % 7 + 1);
    case TRuleDate::Relation::OnOrAfter:
        return anchor.addDays((weekday - anchor.dayOfWeek() + 7) % 7);
    }
    return {};
}

// The rule's date in the year, before any move; invalid when it has none that year. A
// reference is followed at most MaxReferenceDepth times, so a loop that slipped through
// ends too.
QDate ruleDate(const TCountryRules &country, const TRuleDate &date, int year, int depth = 0)
{
    QDate day;
    switch (date.base) {
    case TRuleDate::Base::Fixed:
        day = QDate(year, date.month, date.day);
        break;
    case TRuleDate::Base::OneYear:
        if (year == date.year)
            day = QDate(year, date.month, date.day);
        break;
    case TRuleDate::Base::Easter:
        day = EasterSunday(year);
        break;
    case TRuleDate::Base::Orthodox:
        day = OrthodoxEasterSunday(year);
        break;
    case TRuleDate::Base::NthWeekday:
        day = nthWeekday(year, date.month, date.weekday, date.nth);
        break;
    case TRuleDate::Base::NearWeekday:
        day = nearWeekday(QDate(year, date.month, date.day), date.weekday, date.relation);
        break;
    case TRuleDate::Base::Reference:
        if (depth < MaxReferenceDepth) {
            if (const THolidayRule *target = country.ruleWithId(date.reference);
                target && target->holdsInYear(year))
                day = ruleDate(country, target->date, year, depth + 1);
        }
        break;
    }
    return day.isValid() ? day.addDays(date.offset) : QDate();
}

QDate shifted(const QDate &day, const QList<TWeekdayShift> &shifts)
{
    for (const TWeekdayShift &shift : shifts) {
        if (day.dayOfWeek() == shift.weekday)
            return day.addDays(shift.days);
    }
    return day;
}

bool isWeekend(const QDate &day)
{
    return day.dayOfWeek() >= 6;
}

struct Found {
    TComputedHoliday holiday;
    const THolidayRule *rule;
};

// The days the rules give for the year the rules count in (a day may fall into the year
// before or after, by an offset or a substitute).
QList<Found> daysOfRuleYear(const TCountryRules &country, const QStringList &chain, int year)
{
    QList<Found> days;
    for (const THolidayRule &rule : country.rules) {
        if (!rule.holdsInYear(year))
            continue;
        if (!holdsInChain(rule, chain))
            continue;
        const QDate day = shifted(ruleDate(country, rule.date, year), rule.move);
        if (day.isValid())
            days.append({{day, rule.nameDe, rule.nameEn, rule.isPublic, false}, &rule});
    }
    std::stable_sort(days.begin(), days.end(), [](const Found &a, const Found &b) {
        return a.holiday.date < b.holiday.date;
    });

    // Substitute days, the earlier holiday first: a day off already taken is skipped.
    QList<QDate> taken;
    for (const Found &found : std::as_const(days)) {
        if (found.holiday.isPublic)
            taken.append(found.holiday.date);
    }
    QList<Found> substitutes;
    for (const Found &found : std::as_const(days)) {
        const THolidayRule &rule = *found.rule;
        const QDate day = found.holiday.date;
        if (rule.substitute == THolidayRule::Substitute::None || !isWeekend(day))
            continue;
        QDate off = day;
        if (rule.substitute == THolidayRule::Substitute::Map) {
            off = shifted(day, rule.substituteMap);
        } else {
            for (int step = 0; step < 14 && (isWeekend(off) || taken.contains(off)); ++step)
                off = off.addDays(1);
        }
        if (off == day || taken.contains(off))
            continue;
        taken.append(off);
        substitutes.append({{off, rule.nameDe + u' ' + country.substituteDe,
                             rule.nameEn + u' ' + country.substituteEn, rule.isPublic, true},
                            &rule});
    }
    days.append(substitutes);
    return days;
}

} // namespace

QList<TComputedHoliday> ComputeHolidays(const TCountryRules &country, const QString &region,
                                        int year)
{
    QList<TComputedHoliday> result;
    if (!country.isValid() || year < std::max(1, country.firstYear) || year > 9999)
        return result;
    const QStringList chain = regionChain(region);
    for (int ruleYear = year - 1; ruleYear <= year + 1; ++ruleYear) {
        for (const Found &found : daysOfRuleYear(country, chain, ruleYear)) {
            if (found.holiday.date.year() == year)
                result.append(found.holiday);
        }
    }
    std::stable_sort(
        result.begin(), result.end(),
        [](const TComputedHoliday &a, const TComputedHoliday &b) { return a.date < b.date; });
    // A day that two rules give alike (a country-wide rule for one year beside a state's
    // own) is named once; the public one is kept.
    for (qsizetype i = 1; i < result.size(); ++i) {
        for (qsizetype j = i - 1; j >= 0 && result.at(j).date == result.at(i).date; --j) {
            if (result.at(j).nameDe == result.at(i).nameDe &&
                result.at(j).nameEn == result.at(i).nameEn) {
                result[j].isPublic = result.at(j).isPublic || result.at(i).isPublic;
                result.removeAt(i--);
                break;
            }
        }
    }
    return result;
}
