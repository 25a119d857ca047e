#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTimeZone>

#include <memory>

// The user's own dates (birthdays, anniversaries, appointments) from iCalendar files
// (.ics, RFC 5545) as calendar programs and address books export them.

// One day of an event: an event over several days gives one of these for each day.
struct TOwnDate {
    QDate date;
    QString name;     // the event's SUMMARY on one line, "Oma (80)" with the years shown
    QString fileName; // the file it comes from, as given
};

struct TCalendarFileOptions {
    // "Oma (80)": a yearly event whose first occurrence lies in a known year shows the
    // years since then (not in the year of the first occurrence itself).
    bool showYears = false;
};

enum class TCalendarFileError {
    None,
    Missing,      // no such file
    Unreadable,   // a folder, a device or no permission
    TooLarge,     // larger than MaxCalendarFileBytes
    NotICalendar, // does not start with BEGIN:VCALENDAR, or holds binary data
    Damaged,      // a line longer than the reader takes, or one with too many parameters
};

struct TCalendarFileResult {
    QList<TOwnDate> dates; // sorted by date; empty when there is an error
    QString error;         // why there are no dates (English; errorKind tells which case)
    TCalendarFileError errorKind = TCalendarFileError::None;
    // Events of a readable file that are not shown, or not completely: a rule finer
    // than daily, a rule or start that cannot be read, a calendar other than the
    // Gregorian one, or an expansion that reached its bounds.
    int leftOutEvents = 0;

    bool ok() const { return errorKind == TCalendarFileError::None; }
};

// Bounds that keep a damaged or hostile file cheap to read and to expand.
constexpr qsizetype MaxCalendarFileBytes = 4 * 1024 * 1024;
constexpr qsizetype MaxCalendarLineBytes = 64 * 1024; // a property the reader uses
constexpr int MaxCalendarLineParameters = 32;
constexpr int MaxRecurrenceStepsPerEvent = 50000;
constexpr int MaxRecurrenceStepsPerFile = 1000000;
constexpr int MaxExpansionMilliseconds = 3000; // a last guard: libical's own loops
constexpr int MaxCalendarNameLength = 200;
// A file's events fill at most this many entries per day of the period, all its events
// together: more than a month's page can show. The rest is counted as left out.
constexpr int MaxOwnDatesPerDay = 8;

// The events of a file expanded for the days [first, last] (both included); timed
// events count on the day their start falls on in `zone`.
TCalendarFileResult ReadCalendarFile(const QString &fileName, const QDate &first, const QDate &last,
                                     const QTimeZone &zone, const TCalendarFileOptions &options);
// The same from a file's content; `fileName` only names the dates' source.
TCalendarFileResult ReadCalendarData(const QByteArray &data, const QString &fileName,
                                     const QDate &first, const QDate &last, const QTimeZone &zone,
                                     const TCalendarFileOptions &options);

struct TIcsCalendar;

// Files read once and expanded for each request: a file is read again only when its
// modification time or size changed, so an edit shows at the next preparation without
// reading the file for every page. Thread-safe: pages are prepared on worker threads.
class TCalendarFileCache {
public:
    TCalendarFileResult dates(const QString &fileName, const QDate &first, const QDate &last,
                              const QTimeZone &zone, const TCalendarFileOptions &options);
    void clear();

    static TCalendarFileCache &Shared();

private:
    struct TRequest {
        QDate first;
        QDate last;
        QByteArray zone;
        bool showYears = false;
        bool operator==(const TRequest &) const = default;
    };
    struct TEntry {
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<const TIcsCalendar> calendar; // null with an error
        TCalendarFileError errorKind = TCalendarFileError::None;
        QString error;
        // The last few expansions: pages of one calendar ask for the same period.
        QList<std::pair<TRequest, TCalendarFileResult>> results;
    };

    QMutex m_mutex;
    QHash<QString, TEntry> m_entries;
};
