#include "marks/weeknumbers.h"

namespace {

// The Sunday that starts the Sunday-to-Saturday week of `day`.
QDate sundayOf(const QDate &day)
{
    return day.addDays(-(day.dayOfWeek() % 7)); // Monday is 1, Sunday 7
}

} // namespace

int WeekNumber(const QDate &day, bool weekStartsMonday)
{
    if (!day.isValid())
        return 0;
    if (weekStartsMonday)
        return day.weekNumber();
    // A week belongs to the year of its Saturday: the week that holds 1 January is the
    // first week whose Saturday lies in that year.
    const QDate sunday = sundayOf(day);
    const QDate firstSunday = sundayOf(QDate(sunday.addDays(6).year(), 1, 1));
    return int(firstSunday.daysTo(sunday) / 7) + 1;
}
