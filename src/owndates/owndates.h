#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimeZone>

#include <memory>
#include <optional>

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
    NotICalendar, // does not start with BEGIN:VCALENDAR
};

// Events of a readable file that are not shown, or not completely, by the reason.
struct TLeftOutEvents {
    // More than the period can show: the entries of a day are full, or the file's steps
    // are spent (too many events, or rules followed over centuries).
    int tooMany = 0;
    // A rule finer than daily (hourly, by the minute) whose occurrences could not all be
    // followed.
    int tooFine = 0;
    // A start, rule, calendar scale or line the reader cannot take (a name longer than
    // MaxCalendarLineBytes, too many parameters, a zero byte).
    int unreadable = 0;

    int total() const { return tooMany + tooFine + unreadable; }
    bool operator==(const TLeftOutEvents &) const = default;
};

struct TCalendarFileResult {
    QList<TOwnDate> dates; // sorted by date; empty when there is an error
    QString error;         // why there are no dates (English; errorKind tells which case)
    TCalendarFileError errorKind = TCalendarFileError::None;
    TLeftOutEvents leftOut;
    // The file is still being read and expanded in the background (see
    // TCalendarFileCache::dates): there are no dates yet, and no error.
    bool pending = false;

    bool ok() const { return errorKind == TCalendarFileError::None; }
};

// Bounds that keep a damaged or hostile file cheap to read and to expand.
constexpr qsizetype MaxCalendarFileBytes = 4 * 1024 * 1024;
// A property the reader uses; a longer one costs its event.
constexpr qsizetype MaxCalendarLineBytes = 64 * 1024;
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

// Tells that dates asked for without waiting are ready: ask again.
class TCalendarFileNotifier : public QObject {
    Q_OBJECT
signals:
    void datesReady();
};

enum class TCalendarFileWait {
    Yes, // read and expand here (printing and exporting, on their own threads)
    No,  // a window: give what is ready, read and expand the rest in the background
};

// Files read once and expanded for each request: a file is read again only when its
// modification time or size changed, so an edit shows at the next preparation without
// reading the file for every page. A request within a period already expanded is taken
// from it, so the pages of a calendar show what its period gives (one budget for the
// file) at the cost of one expansion. Thread-safe: pages are prepared on worker threads.
class TCalendarFileCache {
public:
    TCalendarFileCache();
    ~TCalendarFileCache();

    // With TCalendarFileWait::No a file that is not read and expanded yet gives a
    // `pending` result at once, and notifier() says when to ask again.
    TCalendarFileResult dates(const QString &fileName, const QDate &first, const QDate &last,
                              const QTimeZone &zone, const TCalendarFileOptions &options,
                              TCalendarFileWait wait = TCalendarFileWait::Yes);
    void clear();
    TCalendarFileNotifier *notifier() { return &m_notifier; }

private:
    struct TRequest {
        QDate first;
        QDate last;
        QByteArray zone;
        bool showYears = false;
        bool operator==(const TRequest &) const = default;
        friend size_t qHash(const TRequest &r, size_t seed = 0)
        {
            return qHashMulti(seed, r.first, r.last, r.zone, r.showYears);
        }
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

    // A kept result for the request: its own, or one of a period that holds it.
    static std::optional<TCalendarFileResult> keptFor(const TEntry &entry, const TRequest &request);
    void startInBackground(const QString &fileName, const TRequest &request, const QDate &first,
                           const QDate &last, const QTimeZone &zone,
                           const TCalendarFileOptions &options);

    QMutex m_mutex;
    QHash<QString, TEntry> m_entries;
    QSet<std::pair<QString, TRequest>> m_pending; // being read in the background
    TCalendarFileNotifier m_notifier;
    QThreadPool m_background; // last: its jobs end before the rest goes
};
