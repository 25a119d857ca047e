#pragma once

#include "owndates/owndates.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>

// What the reader keeps of an iCalendar file: plain values without libical objects, so
// that one read file can be expanded on several threads at once.

// The zone of a time: floating (the wall clock wherever the calendar is shown), UTC,
// or an index into TIcsCalendar::zones.
constexpr int FloatingZone = -1;
constexpr int UtcZone = -2;

// A day, or a time of day on the wall clock of a zone.
struct TIcsTime {
    QDate date; // invalid: none
    QTime time; // invalid: a day (VALUE=DATE)
    int zone = FloatingZone;

    bool isValid() const { return date.isValid(); }
    bool isDay() const { return !time.isValid(); }
};

// A STANDARD or DAYLIGHT part of a VTIMEZONE: from `start` on (and at each date of the
// rule and of `dates`) the zone is `offsetTo` seconds ahead of UTC.
struct TIcsZonePart {
    TIcsTime start; // wall clock before the change
    int offsetFrom = 0;
    int offsetTo = 0;
    QByteArray rule; // RRULE, only YEARLY ones are followed
    QList<TIcsTime> dates;
};

// A TZID of the file: a zone the system knows, or else the file's VTIMEZONE.
struct TIcsZone {
    QByteArray systemId; // empty: use `parts`
    QList<TIcsZonePart> parts;
};

struct TIcsEvent {
    QString uid;
    QString summary;
    bool hasSummary = false;
    bool cancelled = false;   // STATUS:CANCELLED
    bool damaged = false;     // a line of it the reader could not take
    bool unreadable = false;  // damaged, or no usable DTSTART
    bool yearUnknown = false; // X-APPLE-OMIT-YEAR: a birthday without its year
    TIcsTime start;
    TIcsTime end;                // DTEND, if given
    qint64 durationSeconds = -1; // DURATION, if given
    QList<QByteArray> rules;     // RRULE values, read at expansion
    QList<TIcsTime> dates;       // RDATE
    QList<TIcsTime> exceptions;  // EXDATE
    TIcsTime recurrenceId;       // valid: this event replaces one occurrence of another
};

struct TIcsCalendar {
    QList<TIcsZone> zones;
    QList<TIcsEvent> events;
};

struct TIcsReadResult {
    std::shared_ptr<const TIcsCalendar> calendar; // null with an error
    TCalendarFileError errorKind = TCalendarFileError::None;
    QString error;
};

// Reads a file's content (at most MaxCalendarFileBytes).
TIcsReadResult ParseIcs(const QByteArray &data);

// The dates of the read calendar for the days [first, last].
TCalendarFileResult ExpandIcs(const TIcsCalendar &calendar, const QString &fileName,
                              const QDate &first, const QDate &last, const QTimeZone &zone,
                              const TCalendarFileOptions &options);
