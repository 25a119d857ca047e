/*
 * Converts between date and time and a day number whose fraction is the time of day.
 */
#include "common/datetimevalue.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMillisecondsPerDay = 24 * 60 * 60 * 1000;

} // namespace

double DateTimeToValue(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const qint64 days = kEpoch.daysTo(local.date());
    // The fraction moves away from zero on both sides: 06:00 on 29 December 1899 is -1.25, and
    // reading takes it apart the same way.
    const double fraction = double(local.time().msecsSinceStartOfDay()) / kMillisecondsPerDay;
    // Before the epoch the fraction still counts forward within the day, as the format has it.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DateTimeFromValue(double value)
{
    // Such values give an invalid date, before the cast to a whole number could overflow.
    if (!std::isfinite(value) || std::abs(value) > 3e6)
        return {};
    const double whole = std::trunc(value);
    const double fraction = std::abs(value - whole);
    const QDate date = kEpoch.addDays(qint64(whole));
    const int ms = int(std::lround(fraction * kMillisecondsPerDay));
    // Rounding can reach a full day; the limit keeps the time on its own date.
    return QDateTime(date, QTime(0, 0)).addMSecs(std::min<qint64>(ms, kMillisecondsPerDay - 1));
}
