#include "owndates/icsmodel.h"

#include "common/textsafety.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 UnixEpochDay = 2440588; // the Julian day of 1 January 1970
// A recurring event over several days is looked for this far before the period.
constexpr int MaxSpanLookBackDays = 366;
// A wall-clock time in one zone falls on the day before, the same day or the day after
// in another; the expansion looks this many days beyond the period for timed events.
constexpr int TimedMarginDays = 2;
// Steps for one VTIMEZONE part in one year's look-up: yearly rules from 1601 on.
constexpr int MaxZoneSteps = 1000;
// Address books mark a birthday without a year with this one (and X-APPLE-OMIT-YEAR).
constexpr int NoYearBefore = 1605;

qint64 wallSeconds(const QDate &date, const QTime &time)
{
    return (date.toJulianDay() - UnixEpochDay) * 86400 +
           (time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0);
}

qint64 wallSeconds(const TIcsTime &time)
{
    return wallSeconds(time.date, time.time);
}

icaltimetype toIcal(const TIcsTime &time)
{
    icaltimetype value = icaltime_null_time();
    value.year = time.date.year();
    value.month = time.date.month();
    value.day = time.date.day();
    value.is_date = time.isDay() ? 1 : 0;
    if (!time.isDay()) {
        value.hour = time.time.hour();
        value.minute = time.time.minute();
        value.second = time.time.second();
    }
    value.zone = nullptr; // the wall clock: rules are followed in the zone of the start
    return value;
}

TIcsTime fromIcal(const icaltimetype &value, int zone)
{
    TIcsTime time;
    if (icaltime_is_null_time(value))
        return time;
    const QDate date(value.year, value.month, value.day);
    if (!date.isValid())
        return time;
    if (!value.is_date) {
        time.time = QTime(value.hour, value.minute, std::min(value.second, 59));
        if (!time.time.isValid())
            return time;
    }
    time.date = date;
    time.zone = zone;
    return time;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A system zone's offsets, looked up once a day: ICU's conversions cost microseconds each,
// and a file may ask for a million of them. A day whose offset changes is converted
// exactly each time.
class TZoneOffsets {
public:
    explicit TZoneOffsets(const QTimeZone &zone) : m_zone(zone) {}

    // Seconds ahead of UTC at an instant (seconds since 1970, UTC).
    int atInstant(qint64 instant)
    {
        if (const std::optional<int> offset = dayOffset(floorDiv(instant, 86400)))
            return *offset;
        return m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(instant, QTimeZone::utc()));
    }

    // The instant of a wall-clock time, as QDateTime takes it (a time in a gap moves on).
    qint64 instantOf(const QDate &date, const QTime &clock, qint64 wall)
    {
        const qint64 day = floorDiv(wall, 86400);
        const std::optional<int> offset = dayOffset(day);
        if (offset && dayOffset(day - 1) == offset && dayOffset(day + 1) == offset)
            return wall - *offset;
        return QDateTime(date, clock, m_zone).toSecsSinceEpoch();
    }

    const QTimeZone &zone() const { return m_zone; }

private:
    QTimeZone m_zone;
    QHash<qint64, std::optional<int>> m_days; // UTC day -> its offset, if it has one

    std::optional<int> dayOffset(qint64 day)
    {
        if (const auto known = m_days.constFind(day); known != m_days.cend())
            return *known;
        const auto offsetAt = [this](qint64 instant) {
            return m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(instant, QTimeZone::utc()));
        };
        const int start = offsetAt(day * 86400);
        const std::optional<int> offset =
            start == offsetAt(day * 86400 + 86399) ? std::optional(start) : std::nullopt;
        m_days.insert(day, offset);
        return offset;
    }
};

// A recurrence rule as libical reads it; owns the RSCALE text libical allocates.
class TRule {
public:
    explicit TRule(const QByteArray &text) : value(icalrecurrencetype_from_string(text.constData()))
    {
    }
    ~TRule() { icalmemory_free_buffer(value.rscale); }
    TRule(const TRule &) = delete;
    TRule &operator=(const TRule &) = delete;

    void setGregorianSkip(icalrecurrencetype_skip skip)
    {
        icalmemory_free_buffer(value.rscale);
        value.rscale = icalmemory_strdup("GREGORIAN");
        value.skip = skip;
    }

    icalrecurrencetype value;
};

struct TIteratorDeleter {
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};
using TIterator = std::unique_ptr<icalrecur_iterator, TIteratorDeleter>;

bool hasByParts(const icalrecurrencetype &rule)
{
    return rule.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           rule.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           rule.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           rule.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX ||
           rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// Month days that no month of the rule has ("BYMONTH=2;BYMONTHDAY=30"): libical looks
// for such a day through the centuries before it gives up.
bool neverMatches(const icalrecurrencetype &rule)
{
    if (rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX)
        return false;
    QList<int> months;
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && rule.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        months.append(rule.by_month[i]);
    if (months.isEmpty())
        months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const int month : std::as_const(months)) {
        if (month < 1 || month > 12)
            return false;
        const int days = QDate(2000, month, 1).daysInMonth(); // February with its 29th
        for (int i = 0;
             i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const int day = rule.by_month_day[i];
            if (day != 0 && std::abs(day) <= days)
                return false;
        }
    }
    return true;
}

// A name on one line, without control characters or direction controls.
QString oneLine(const QString &text)
{
    QString line = WithoutDirectionControls(text);
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    line = line.simplified();
    if (line.size() > MaxCalendarNameLength)
        line = line.left(MaxCalendarNameLength).trimmed() + u'…';
    return line;
}

// The days an all-day event covers: DTEND is the day after its last day.
int spanDays(const TIcsEvent &event, const TIcsTime &start)
{
    qint64 days = 1;
    if (event.end.isValid())
        days = start.date.daysTo(event.end.date);
    else if (event.durationSeconds >= 0)
        days = (event.durationSeconds + 86399) / 86400;
    return int(std::clamp<qint64>(days, 1, 1000000));
}

class TExpansion {
public:
    TExpansion(const TIcsCalendar &calendar, const QString &fileName, const QDate &first,
               const QDate &last, const QTimeZone &zone, const TCalendarFileOptions &options)
        : m_calendar(calendar), m_fileName(fileName), m_first(first), m_last(last),
          m_zone(zone.isValid() ? zone : QTimeZone::systemTimeZone()), m_options(options),
          m_shownOffsets(m_zone), m_systemZones(calendar.zones.size()),
          m_deadline(MaxExpansionMilliseconds)
    {
    }

    TCalendarFileResult run()
    {
        if (!m_first.isValid() || !m_last.isValid() || m_last < m_first)
            return m_result;
        // Events that replace one occurrence of another (RECURRENCE-ID), by UID.
        QHash<QString, QList<const TIcsEvent *>> replacements;
        QSet<QString> masters;
        for (const TIcsEvent &event : m_calendar.events) {
            if (!event.recurrenceId.isValid() && !event.uid.isEmpty())
                masters.insert(event.uid);
        }
        for (const TIcsEvent &event : m_calendar.events) {
            if (event.recurrenceId.isValid() && masters.contains(event.uid))
                replacements[event.uid].append(&event);
        }
        // The replacements belong to the first event of their UID: a file that gives one
        // UID to many events (which RFC 5545 does not allow) costs each of them nothing more.
        QSet<QString> replaced;
        // Events that say the same as an earlier one show nothing more.
        QSet<QByteArray> alike;
        static const QList<const TIcsEvent *> none;
        for (const TIcsEvent &event : m_calendar.events) {
            if (event.recurrenceId.isValid() && masters.contains(event.uid))
                continue; // shown with the event it belongs to
            if (event.cancelled)
                continue;
            if (event.unreadable) {
                ++m_result.leftOut.unreadable;
                continue;
            }
            // Once the steps are spent or the entries are full, the rest is only counted.
            if (m_stopped || m_result.dates.size() >= mostEntries()) {
                ++m_result.leftOut.tooMany;
                continue;
            }
            const bool first = !event.uid.isEmpty() && !replaced.contains(event.uid);
            const auto found = first ? replacements.constFind(event.uid) : replacements.cend();
            const QList<const TIcsEvent *> &own = found != replacements.cend() ? *found : none;
            if (own.isEmpty()) {
                if (!takeFileStep())
                    continue;
                const QByteArray key = sameness(event);
                if (alike.contains(key))
                    continue;
                alike.insert(key);
            }
            const std::optional<bool> yearly = expandEvent(event, own);
            // The replacements of a series that is not shown are not shown either.
            if (yearly && !own.isEmpty()) {
                replaced.insert(event.uid);
                for (const TIcsEvent *replacement : own)
                    showReplacement(event, *yearly, *replacement);
            }
        }
        finish();
        return std::move(m_result);
    }

private:
    // One run of days an occurrence covers, and the years it shows (-1: none).
    struct TShown {
        qint64 first = 0;
        qint64 last = 0;
        int years = -1;
    };
    // CutShortFine: a rule finer than daily whose steps ran out.
    enum class TOutcome { Done, CutShort, CutShortFine, Refused };
    // Where a rule's UNTIL ends it, on the wall clock of the event's start.
    struct TUntil {
        bool byDay = true;
        qint64 day = 0;  // Julian day of the last day
        qint64 wall = 0; // wall-clock seconds of the last time
    };
    // A VTIMEZONE's offsets in one year.
    struct TZoneYear {
        int startOffset = 0;
        QList<std::pair<qint64, int>> changes; // wall-clock seconds, offset from then on
    };

    const TIcsCalendar &m_calendar;
    const QString m_fileName;
    const QDate m_first;
    const QDate m_last;
    const QTimeZone m_zone;
    const TCalendarFileOptions m_options;
    TZoneOffsets m_shownOffsets;
    QList<std::optional<TZoneOffsets>> m_systemZones;
    QHash<std::pair<int, int>, TZoneYear> m_zoneYears;
    QDeadlineTimer m_deadline;
    int m_fileSteps = 0;
    int m_eventSteps = 0;
    bool m_stopped = false;
    QSet<std::pair<qint64, QString>> m_shown; // the days and names given so far
    QHash<qint64, int> m_perDay;              // entries given a day
    TCalendarFileResult m_result;

    // The entries a file may give the period.
    qsizetype mostEntries() const
    {
        return qsizetype(m_first.daysTo(m_last) + 1) * MaxOwnDatesPerDay;
    }

    // A step of the file's budget (also checks the time guard).
    bool takeFileStep()
    {
        if (m_stopped)
            return false;
        if (++m_fileSteps > MaxRecurrenceStepsPerFile || m_deadline.hasExpired()) {
            m_stopped = true;
            return false;
        }
        return true;
    }

    // A step of the file's budget and of the event's.
    bool takeStep() { return takeFileStep() && ++m_eventSteps <= MaxRecurrenceStepsPerEvent; }

    TZoneOffsets &systemZone(int index)
    {
        std::optional<TZoneOffsets> &zone = m_systemZones[index];
        if (!zone)
            zone.emplace(QTimeZone(m_calendar.zones.at(index).systemId));
        return *zone;
    }

    // --- Zones ------------------------------------------------------------------------

    const TZoneYear &zoneYear(int index, int year)
    {
        const std::pair<int, int> key{index, year};
        if (const auto known = m_zoneYears.constFind(key); known != m_zoneYears.cend())
            return *known;
        const qint64 yearStart = wallSeconds(QDate(year, 1, 1), QTime());
        const qint64 yearEnd = wallSeconds(QDate(year + 1, 1, 1), QTime());
        TZoneYear result;
        std::optional<std::pair<qint64, int>> before; // the last change before the year
        std::optional<std::pair<qint64, int>> earliest;
        for (const TIcsZonePart &part : m_calendar.zones.at(index).parts) {
            auto take = [&](qint64 when) {
                if (when < yearStart) {
                    if (!before || when > before->first)
                        before = {when, part.offsetTo};
                } else if (when < yearEnd) {
                    result.changes.append({when, part.offsetTo});
                }
            };
            const qint64 start = wallSeconds(part.start);
            if (!earliest || start < earliest->first)
                earliest = {start, part.offsetFrom};
            take(start);
            for (const TIcsTime &date : part.dates)
                take(wallSeconds(date));
            if (!part.rule.isEmpty())
                zoneRuleChanges(part, year, take);
        }
        std::sort(result.changes.begin(), result.changes.end());
        result.startOffset = before ? before->second : earliest ? earliest->second : 0;
        return *m_zoneYears.insert(key, result);
    }

    template<typename Take> void zoneRuleChanges(const TIcsZonePart &part, int year, Take take)
    {
        TRule rule(part.rule);
        icalrecurrencetype &r = rule.value;
        if (r.freq != ICAL_YEARLY_RECURRENCE || r.rscale || part.start.date.year() > year)
            return;
        const bool finite = r.count > 0 || !icaltime_is_null_time(r.until);
        TIcsTime endOfYear{QDate(year, 12, 31), QTime(23, 59, 59)};
        if (!finite)
            r.until = toIcal(endOfYear);
        TIterator iterator(icalrecur_iterator_new(r, toIcal(part.start)));
        if (!iterator)
            return;
        // An endless rule had its last change before the year in the year before.
        if (!finite && part.start.date.year() < year - 1)
            icalrecur_iterator_set_start(iterator.get(),
                                         toIcal(TIcsTime{QDate(year - 1, 1, 1), QTime(0, 0)}));
        for (int step = 0; step < MaxZoneSteps && !m_stopped; ++step) {
            if (++m_fileSteps > MaxRecurrenceStepsPerFile || m_deadline.hasExpired())
                m_stopped = true;
            const TIcsTime change = fromIcal(icalrecur_iterator_next(iterator.get()), FloatingZone);
            if (!change.isValid() || change.date.year() > year)
                return;
            take(wallSeconds(change));
        }
    }

    // Seconds ahead of UTC of a VTIMEZONE at a wall-clock time.
    int zoneOffset(int index, const QDate &date, qint64 wall)
    {
        const TZoneYear &year = zoneYear(index, date.year());
        int offset = year.startOffset;
        for (const auto &[when, to] : year.changes) {
            if (when > wall)
                break;
            offset = to;
        }
        return offset;
    }

    // Seconds since 1970 (UTC) of a time; floating times are in the zone shown.
    qint64 instant(const TIcsTime &time)
    {
        const QTime clock = time.isDay() ? QTime(0, 0) : time.time;
        const qint64 wall = wallSeconds(time.date, clock);
        if (time.zone == UtcZone)
            return wall;
        if (time.zone == FloatingZone || time.isDay())
            return m_shownOffsets.instantOf(time.date, clock, wall);
        if (!m_calendar.zones.at(time.zone).systemId.isEmpty())
            return systemZone(time.zone).instantOf(time.date, clock, wall);
        return wall - zoneOffset(time.zone, time.date, wall);
    }

    // The wall-clock seconds in `zone` of an instant.
    qint64 wallAt(qint64 instant, int zone)
    {
        if (zone == UtcZone)
            return instant;
        if (zone == FloatingZone)
            return instant + m_shownOffsets.atInstant(instant);
        if (!m_calendar.zones.at(zone).systemId.isEmpty())
            return instant + systemZone(zone).atInstant(instant);
        const QDate day = QDate::fromJulianDay(floorDiv(instant, 86400) + UnixEpochDay);
        return instant + zoneOffset(zone, day, instant);
    }

    // The day a timed occurrence falls on where the calendar is shown.
    QDate shownDay(const TIcsTime &time)
    {
        if (time.isDay() || time.zone == FloatingZone)
            return time.date;
        const qint64 at = instant(time);
        return QDate::fromJulianDay(floorDiv(at + m_shownOffsets.atInstant(at), 86400) +
                                    UnixEpochDay);
    }

    // --- Rules ------------------------------------------------------------------------

    std::optional<TUntil> untilOf(const icaltimetype &value, const TIcsTime &start)
    {
        if (icaltime_is_null_time(value))
            return std::nullopt;
        const TIcsTime until = fromIcal(value, icaltime_is_utc(value) ? UtcZone : FloatingZone);
        if (!until.isValid())
            return std::nullopt;
        TUntil result;
        if (until.isDay()) {
            result.day = until.date.toJulianDay();
        } else if (start.isDay()) {
            // A day's rule ended by a time: the day that time falls on where shown.
            result.day = (until.zone == UtcZone ? shownDay(until) : until.date).toJulianDay();
        } else {
            result.byDay = false;
            result.wall =
                until.zone == UtcZone ? wallAt(wallSeconds(until), start.zone) : wallSeconds(until);
        }
        return result;
    }

    static bool after(const TUntil &until, const TIcsTime &time)
    {
        return until.byDay ? time.date.toJulianDay() > until.day : wallSeconds(time) > until.wall;
    }

    static icaltimetype dayStart(const QDate &date, const TIcsTime &like)
    {
        return toIcal(TIcsTime{date, like.isDay() ? QTime() : QTime(0, 0)});
    }

    // Whether the rule has an occurrence in the window: one cheap look before a rule with
    // COUNT is followed from its start, which may lie centuries back.
    bool occursInWindow(const icalrecurrencetype &rule, const TIcsTime &start, const QDate &from)
    {
        if (!takeStep())
            return false;
        TIterator iterator(icalrecur_iterator_new(rule, toIcal(start)));
        if (!iterator || !icalrecur_iterator_set_start(iterator.get(), dayStart(from, start)))
            return true; // unknown: the full expansion decides
        if (!takeStep())
            return false;
        return !icaltime_is_null_time(icalrecur_iterator_next(iterator.get()));
    }

    // The occurrences of one RRULE whose start lies in [from, to] on the wall clock of
    // the event's start.
    TOutcome expandRule(const TIcsEvent &event, const QByteArray &text, const QDate &from,
                        const QDate &to, QList<TIcsTime> &occurrences, bool &yearly)
    {
        TRule rule(text);
        icalrecurrencetype &r = rule.value;
        // A rule finer than daily with steps of up to a day occurs on every day its other
        // parts allow: the expansion may go on at the next day.
        bool subDaily = false;
        bool finerThanDaily = false;
        switch (r.freq) {
        case ICAL_DAILY_RECURRENCE:
        case ICAL_WEEKLY_RECURRENCE:
        case ICAL_MONTHLY_RECURRENCE:
        case ICAL_YEARLY_RECURRENCE:
            break;
        case ICAL_HOURLY_RECURRENCE:
        case ICAL_MINUTELY_RECURRENCE:
        case ICAL_SECONDLY_RECURRENCE:
            // Shown once on each day it occurs.
            finerThanDaily = true;
            subDaily = r.interval * (r.freq == ICAL_HOURLY_RECURRENCE     ? 3600
                                     : r.freq == ICAL_MINUTELY_RECURRENCE ? 60
                                                                          : 1) <=
                       86400;
            break;
        default: // no rule that libical could read
            return TOutcome::Refused;
        }
        if (r.rscale && qstricmp(r.rscale, "GREGORIAN") != 0)
            return TOutcome::Refused;
        if (r.interval < 1)
            r.interval = 1;
        yearly = yearly || r.freq == ICAL_YEARLY_RECURRENCE;
        TIcsTime start = event.start;
        // The 29th of February is kept on the 28th in the other years.
        if (r.freq == ICAL_YEARLY_RECURRENCE && !r.rscale && start.date.month() == 2 &&
            start.date.day() == 29)
            rule.setGregorianSkip(ICAL_SKIP_BACKWARD);
        if (start.date > to)
            return TOutcome::Done;
        // The start is the first occurrence, also where the rule itself would not produce
        // it (RFC 5545, 3.8.5.3); COUNT includes it.
        const auto startOccurs = [&] {
            if (start.date >= from)
                occurrences.append(start);
        };
        if (!r.rscale && neverMatches(r)) {
            startOccurs();
            return TOutcome::Done;
        }
        const std::optional<TUntil> until = untilOf(r.until, start);
        if (until && until->byDay && until->day < from.toJulianDay())
            return TOutcome::Done;
        if (until && !until->byDay && until->wall < wallSeconds(from, QTime(0, 0)))
            return TOutcome::Done;
        int count = r.count;
        r.count = 0;
        r.until = toIcal(TIcsTime{to, start.isDay() ? QTime() : QTime(23, 59, 59)});
        // A counted rule that steps whole days (daily or weekly without BY parts) skips
        // the occurrences before the window by arithmetic instead of walking them from a
        // start that may lie centuries back.
        if (count > 0 && start.date < from &&
            (r.freq == ICAL_DAILY_RECURRENCE || r.freq == ICAL_WEEKLY_RECURRENCE) &&
            !hasByParts(r)) {
            const qint64 step = qint64(r.interval) * (r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
            const qint64 before = (start.date.daysTo(from) + step - 1) / step;
            if (before >= count)
                return TOutcome::Done;
            count -= int(before);
            start.date = start.date.addDays(before * step);
        }
        // Without COUNT the expansion starts at the window; with COUNT it has to count
        // from the start (libical's start-setting ignores COUNT).
        const bool fromStart = count > 0 || start.date >= from;
        if (count > 0 && start.date < from && !occursInWindow(r, start, from))
            return m_stopped ? TOutcome::CutShort : TOutcome::Done;
        if (!takeStep())
            return TOutcome::CutShort;
        TIterator iterator(icalrecur_iterator_new(r, toIcal(start)));
        if (!iterator)
            return m_stopped ? TOutcome::CutShort : TOutcome::Refused;
        if (!fromStart && !icalrecur_iterator_set_start(iterator.get(), dayStart(from, start)))
            iterator.reset(icalrecur_iterator_new(r, toIcal(start)));
        const TOutcome cutShort = finerThanDaily ? TOutcome::CutShortFine : TOutcome::CutShort;
        int number = 0;
        bool first = fromStart;
        QDate lastShown;
        while (true) {
            if (!takeStep())
                return cutShort;
            const TIcsTime occurrence =
                fromIcal(icalrecur_iterator_next(iterator.get()), start.zone);
            const bool ended = !occurrence.isValid() || occurrence.date > to ||
                               (until && after(*until, occurrence));
            if (first) {
                first = false;
                if (ended || occurrence.date != start.date || occurrence.time != start.time) {
                    ++number;
                    startOccurs();
                    lastShown = start.date;
                }
            }
            if (ended)
                return TOutcome::Done;
            if (count > 0 && ++number > count)
                return TOutcome::Done;
            if (occurrence.date >= from && occurrence.date != lastShown) {
                occurrences.append(occurrence);
                lastShown = subDaily ? occurrence.date : QDate();
            }
            // Without COUNT a rule finer than daily goes on at the next day: a minutely
            // rule costs a step a day, not one a minute.
            if (subDaily && count == 0 &&
                !icalrecur_iterator_set_start(iterator.get(),
                                              dayStart(occurrence.date.addDays(1), start)))
                return cutShort;
        }
    }

    // --- Events -----------------------------------------------------------------------

    // What an event shows, apart from its UID: two events alike show the same days.
    static QByteArray sameness(const TIcsEvent &event)
    {
        QByteArray key;
        const auto add = [&key](const TIcsTime &time) {
            key += QByteArray::number(time.date.toJulianDay()) + ',' +
                   QByteArray::number(time.time.msecsSinceStartOfDay()) + ',' +
                   QByteArray::number(time.zone) + ';';
        };
        key += event.summary.toUtf8() + '\0';
        key +=
            QByteArray::number(int(event.cancelled)) + QByteArray::number(int(event.yearUnknown));
        add(event.start);
        add(event.end);
        key += QByteArray::number(event.durationSeconds) + '|';
        for (const QByteArray &rule : event.rules)
            key += rule + '|';
        for (const TIcsTime &time : event.dates)
            add(time);
        key += '|';
        for (const TIcsTime &time : event.exceptions)
            add(time);
        return key;
    }

    int yearsAt(const TIcsEvent &event, bool yearly, int year) const
    {
        if (!m_options.showYears || !yearly || event.yearUnknown ||
            event.start.date.year() < NoYearBefore)
            return -1;
        return year - event.start.date.year();
    }

    // Shows the occurrences of an event in the period, without those that `replacements`
    // replace. Whether the event is yearly; nothing if it is not shown at all.
    std::optional<bool> expandEvent(const TIcsEvent &event,
                                    const QList<const TIcsEvent *> &replacements)
    {
        if (event.cancelled)
            return std::nullopt;
        const TIcsTime &start = event.start;
        if (event.unreadable || !start.isValid()) {
            ++m_result.leftOut.unreadable;
            return std::nullopt;
        }
        m_eventSteps = 0;
        const bool allDay = start.isDay();
        const int span = allDay ? spanDays(event, start) : 1;
        const QDate from =
            m_first.addDays(-(allDay ? std::min(span - 1, MaxSpanLookBackDays) : TimedMarginDays));
        const QDate to = allDay ? m_last : m_last.addDays(TimedMarginDays);

        QList<TIcsTime> occurrences;
        bool yearly = false;
        std::optional<TOutcome> cutShort;
        if (event.rules.isEmpty()) {
            occurrences.append(start);
        } else {
            for (const QByteArray &rule : event.rules) {
                const TOutcome outcome = expandRule(event, rule, from, to, occurrences, yearly);
                if (outcome == TOutcome::Refused) {
                    ++m_result.leftOut.unreadable;
                    return std::nullopt;
                }
                if (outcome != TOutcome::Done && !cutShort)
                    cutShort = outcome;
            }
        }
        if (cutShort == TOutcome::CutShortFine)
            ++m_result.leftOut.tooFine;
        else if (cutShort)
            ++m_result.leftOut.tooMany;
        for (const TIcsTime &date : event.dates) {
            if (date.date >= from.addDays(-1) && date.date <= to.addDays(1))
                occurrences.append(date);
        }

        // EXDATE and the occurrences that other events replace: by day for days (or a
        // day given for a timed event), else by the instant.
        QSet<qint64> excludedDays;
        QSet<qint64> excludedInstants;
        auto exclude = [&](const TIcsTime &time) {
            if (allDay || time.isDay())
                excludedDays.insert(time.date.toJulianDay());
            else if (time.date >= from.addDays(-1) && time.date <= to.addDays(1))
                excludedInstants.insert(instant(time));
        };
        for (const TIcsTime &time : event.exceptions)
            exclude(time);
        for (const TIcsEvent *replacement : replacements)
            exclude(replacement->recurrenceId);

        QList<TShown> shown;
        for (const TIcsTime &occurrence : std::as_const(occurrences)) {
            if (excludedDays.contains(occurrence.date.toJulianDay()))
                continue;
            if (!allDay && !occurrence.isDay() && !excludedInstants.isEmpty() &&
                excludedInstants.contains(instant(occurrence)))
                continue;
            const qint64 day =
                allDay ? occurrence.date.toJulianDay() : shownDay(occurrence).toJulianDay();
            shown.append({day, day + span - 1, yearsAt(event, yearly, occurrence.date.year())});
        }
        show(shown, oneLine(event.summary));
        return yearly;
    }

    // An event that replaces one occurrence of `master` (RECURRENCE-ID).
    void showReplacement(const TIcsEvent &master, bool yearly, const TIcsEvent &replacement)
    {
        if (replacement.cancelled)
            return;
        if (replacement.unreadable) {
            ++m_result.leftOut.unreadable;
            return;
        }
        // Each replacement is a step; once the entries are full it is only counted.
        if (!takeFileStep() || m_result.dates.size() >= mostEntries()) {
            ++m_result.leftOut.tooMany;
            return;
        }
        const TIcsTime start =
            replacement.start.isValid() ? replacement.start : replacement.recurrenceId;
        int span = 1;
        if (start.isDay()) {
            if (replacement.end.isValid() || replacement.durationSeconds >= 0)
                span = spanDays(replacement, start);
            else if (master.start.isDay())
                span = spanDays(master, master.start);
        }
        const qint64 day = shownDay(start).toJulianDay();
        const QString name = oneLine(replacement.hasSummary ? replacement.summary : master.summary);
        show({{day, day + span - 1, yearsAt(master, yearly, replacement.recurrenceId.date.year())}},
             name);
    }

    // Adds each day of the period that the runs cover once. Every day added is a step, and
    // a day takes at most MaxOwnDatesPerDay entries of the file: a day that does not fit
    // counts the event as left out, its other days still show.
    void show(QList<TShown> runs, const QString &name)
    {
        bool lost = false;
        std::sort(runs.begin(), runs.end(),
                  [](const TShown &a, const TShown &b) { return a.first < b.first; });
        const qint64 first = m_first.toJulianDay();
        const qint64 last = m_last.toJulianDay();
        qint64 covered = first - 1;
        for (const TShown &run : std::as_const(runs)) {
            const qint64 from = std::max({run.first, covered + 1, first});
            const qint64 to = std::min(run.last, last);
            if (from > to)
                continue;
            const QString label = run.years > 0 ? u"%1 (%2)"_s.arg(name).arg(run.years) : name;
            for (qint64 day = from; day <= to; ++day) {
                if (!takeFileStep()) {
                    ++m_result.leftOut.tooMany;
                    return;
                }
                // The same name twice on one day is one entry.
                if (m_shown.contains({day, label}))
                    continue;
                int &onDay = m_perDay[day];
                if (onDay >= MaxOwnDatesPerDay) {
                    lost = true;
                    continue;
                }
                ++onDay;
                m_shown.insert({day, label});
                m_result.dates.append({QDate::fromJulianDay(day), label, m_fileName});
            }
            covered = to;
        }
        if (lost)
            ++m_result.leftOut.tooMany;
    }

    // Sorted by date (show() gives the same name on one day once).
    void finish()
    {
        std::stable_sort(m_result.dates.begin(), m_result.dates.end(),
                         [](const TOwnDate &a, const TOwnDate &b) { return a.date < b.date; });
    }
};

} // namespace

TCalendarFileResult ExpandIcs(const TIcsCalendar &calendar, const QString &fileName,
                              const QDate &first, const QDate &last, const QTimeZone &zone,
                              const TCalendarFileOptions &options)
{
    return TExpansion(calendar, fileName, first, last, zone, options).run();
}
