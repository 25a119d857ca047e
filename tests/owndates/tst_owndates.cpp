// The user's own dates from iCalendar files: each kind of recurrence, moved and left-out
// occurrences, days and times in zones, damaged and hostile files, and the cache.
// The expected dates are read off a calendar of 2027/2028 (weekdays: 1 March 2027 is a
// Monday, 1 January 2028 a Saturday; summer time in the EU from 28 March 2027, in the US
// from 14 March to 7 November 2027).
#include "owndates/owndates.h"

#include "testsupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QDate kFirst(2027, 3, 1);
const QDate kLast(2028, 3, 31);

// A calendar file around the events, with the line ends of RFC 5545.
QByteArray calendar(const QByteArray &events)
{
    QByteArray text =
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Kelvo//Test//EN\n" + events + "END:VCALENDAR\n";
    return text.replace("\n", "\r\n");
}

QByteArray vevent(const QByteArray &lines)
{
    return "BEGIN:VEVENT\n" + lines + "END:VEVENT\n";
}

// The dates as "yyyy-MM-dd name".
QStringList listed(const QList<TOwnDate> &dates)
{
    QStringList lines;
    for (const TOwnDate &date : dates)
        lines.append(date.date.toString(u"yyyy-MM-dd"_s) + u' ' + date.name);
    return lines;
}

TCalendarFileResult read(const QByteArray &events, const QByteArray &zone = "Europe/Berlin",
                         bool showYears = false, const QDate &first = kFirst,
                         const QDate &last = kLast)
{
    return ReadCalendarData(calendar(events), u"test.ics"_s, first, last, QTimeZone(zone),
                            TCalendarFileOptions{showYears});
}

const QByteArray kBirthday = vevent("UID:oma@test\n"
                                    "DTSTART;VALUE=DATE:19470312\n"
                                    "RRULE:FREQ=YEARLY\n"
                                    "SUMMARY:Oma\n");

const QByteArray kLeapDay = vevent("DTSTART;VALUE=DATE:20000229\n"
                                   "RRULE:FREQ=YEARLY\n"
                                   "SUMMARY:Lea\n");

// A zone the system does not know by its name: US Eastern time as a VTIMEZONE.
const QByteArray kCustomZone = "BEGIN:VTIMEZONE\n"
                               "TZID:Custom Zone\n"
                               "BEGIN:STANDARD\n"
                               "DTSTART:20071104T020000\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"
                               "TZOFFSETFROM:-0400\n"
                               "TZOFFSETTO:-0500\n"
                               "END:STANDARD\n"
                               "BEGIN:DAYLIGHT\n"
                               "DTSTART:20070311T020000\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n"
                               "TZOFFSETFROM:-0500\n"
                               "TZOFFSETTO:-0400\n"
                               "END:DAYLIGHT\n"
                               "END:VTIMEZONE\n";

} // namespace

Q_DECLARE_METATYPE(TCalendarFileError)
Q_DECLARE_METATYPE(TLeftOutEvents)

namespace {
QString described(const TLeftOutEvents &leftOut)
{
    return u"too many %1, too fine %2, unreadable %3"_s.arg(leftOut.tooMany)
        .arg(leftOut.tooFine)
        .arg(leftOut.unreadable);
}
} // namespace

namespace QTest {
template<> char *toString(const TLeftOutEvents &leftOut)
{
    return qstrdup(qPrintable(described(leftOut)));
}
} // namespace QTest

class TestOwnDates : public QObject {
    Q_OBJECT
private slots:
    void expansion_data();
    void expansion();
    void leftOutEvents_data();
    void leftOutEvents();
    void badFiles_data();
    void badFiles();
    void missingAndUnreadableFiles();
    void fileForms_data();
    void fileForms();
    void neverMatchingRulesReturnQuickly();
    void hostileFilesStayBounded_data();
    void hostileFilesStayBounded();
    void cacheReadsAgainAfterChange();
    void cacheFromThreads();
};

void TestOwnDates::expansion_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("showYears");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("dates");

    const auto row = [](const char *name, const QByteArray &events, const QStringList &dates,
                        bool showYears = false, const QByteArray &zone = "Europe/Berlin",
                        const QDate &first = kFirst, const QDate &last = kLast) {
        QTest::newRow(name) << events << zone << showYears << first << last << dates;
    };

    // Yearly events, birthdays as address books export them.
    row("birthday", kBirthday, {u"2027-03-12 Oma"_s, u"2028-03-12 Oma"_s});
    row("birthday with the years", kBirthday, {u"2027-03-12 Oma (80)"_s, u"2028-03-12 Oma (81)"_s},
        true);
    row("birthday without its year",
        vevent("DTSTART;VALUE=DATE;X-APPLE-OMIT-YEAR=1604:16040415\n"
               "RRULE:FREQ=YEARLY\n"
               "SUMMARY:Tante\n"),
        {u"2027-04-15 Tante"_s}, true);
    row("no years in the first year",
        vevent("DTSTART;VALUE=DATE:20270520\nRRULE:FREQ=YEARLY\nSUMMARY:Paul\n"),
        {u"2027-05-20 Paul"_s}, true);
    // A name cannot turn its neighbours round: "gpj.exe" behind U+202E would print as
    // "exe.jpg".
    row("direction controls in a name",
        vevent("DTSTART;VALUE=DATE:20270520\nSUMMARY:Urlaub \xe2\x80\xaegpj.exe\xe2\x81\xa6\n"),
        {u"2027-05-20 Urlaub gpj.exe"_s});
    row("no years for a single event", vevent("DTSTART;VALUE=DATE:20270520\nSUMMARY:Fest\n"),
        {u"2027-05-20 Fest"_s}, true);
    row("29 February in a leap year", kLeapDay, {u"2028-02-29 Lea (28)"_s}, true);
    row("29 February on the 28th in other years", kLeapDay, {u"2027-02-28 Lea (27)"_s}, true,
        "Europe/Berlin", QDate(2026, 3, 1), QDate(2027, 3, 31));
    row("last Sunday of October",
        vevent("DTSTART;VALUE=DATE:20201025\n"
               "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\n"
               "SUMMARY:Zeitumstellung\n"),
        {u"2027-10-31 Zeitumstellung"_s});

    // Monthly, weekly and daily rules.
    row("second Tuesday of each month",
        vevent("DTSTART;VALUE=DATE:20270112\nRRULE:FREQ=MONTHLY;BYDAY=2TU\nSUMMARY:Chor\n"),
        {u"2027-03-09 Chor"_s, u"2027-04-13 Chor"_s, u"2027-05-11 Chor"_s, u"2027-06-08 Chor"_s,
         u"2027-07-13 Chor"_s, u"2027-08-10 Chor"_s, u"2027-09-14 Chor"_s, u"2027-10-12 Chor"_s,
         u"2027-11-09 Chor"_s, u"2027-12-14 Chor"_s, u"2028-01-11 Chor"_s, u"2028-02-08 Chor"_s,
         u"2028-03-14 Chor"_s});
    row("last day of each month",
        vevent("DTSTART;VALUE=DATE:20270131\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1\nSUMMARY:Miete\n"),
        {u"2027-03-31 Miete"_s, u"2027-04-30 Miete"_s, u"2027-05-31 Miete"_s, u"2027-06-30 Miete"_s,
         u"2027-07-31 Miete"_s, u"2027-08-31 Miete"_s, u"2027-09-30 Miete"_s, u"2027-10-31 Miete"_s,
         u"2027-11-30 Miete"_s, u"2027-12-31 Miete"_s, u"2028-01-31 Miete"_s, u"2028-02-29 Miete"_s,
         u"2028-03-31 Miete"_s});
    row("Friday the 13th",
        vevent("DTSTART;VALUE=DATE:20260213\n"
               "RRULE:FREQ=MONTHLY;BYMONTHDAY=13;BYDAY=FR\n"
               "SUMMARY:Freitag\n"),
        {u"2027-08-13 Freitag"_s});
    // 19:00 in Berlin on 8 April (summer time) is 17:00 UTC: UNTIL takes that occurrence.
    row("weekly until a time, one left out",
        vevent("DTSTART;TZID=Europe/Berlin:20270304T190000\n"
               "RRULE:FREQ=WEEKLY;UNTIL=20270408T170000Z\n"
               "EXDATE;TZID=Europe/Berlin:20270325T190000\n"
               "SUMMARY:Kurs\n"),
        {u"2027-03-04 Kurs"_s, u"2027-03-11 Kurs"_s, u"2027-03-18 Kurs"_s, u"2027-04-01 Kurs"_s,
         u"2027-04-08 Kurs"_s});
    row("Saturdays of December",
        vevent("DTSTART;VALUE=DATE:20271204\n"
               "RRULE:FREQ=WEEKLY;BYDAY=SA;BYMONTH=12\n"
               "SUMMARY:Markt\n"),
        {u"2027-12-04 Markt"_s, u"2027-12-11 Markt"_s, u"2027-12-18 Markt"_s,
         u"2027-12-25 Markt"_s});
    // Counted from before the period: the occurrences before it count.
    row("every third day, counted from before",
        vevent("DTSTART;VALUE=DATE:20270220\nRRULE:FREQ=DAILY;INTERVAL=3;COUNT=5\nSUMMARY:Kur\n"),
        {u"2027-03-01 Kur"_s, u"2027-03-04 Kur"_s});
    row("every other Monday, counted from before",
        vevent("DTSTART:20270104T090000\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=6\nSUMMARY:Kurs\n"),
        {u"2027-03-01 Kurs"_s, u"2027-03-15 Kurs"_s});
    row("every other day, three times",
        vevent("DTSTART;VALUE=DATE:20270329\n"
               "RRULE:FREQ=DAILY;INTERVAL=2;COUNT=3\n"
               "SUMMARY:Kur\n"),
        {u"2027-03-29 Kur"_s, u"2027-03-31 Kur"_s, u"2027-04-02 Kur"_s});
    row("daily with days left out",
        vevent("DTSTART;VALUE=DATE:20270301\n"
               "RRULE:FREQ=DAILY;COUNT=5\n"
               "EXDATE;VALUE=DATE:20270302,20270304\n"
               "SUMMARY:Tag\n"),
        {u"2027-03-01 Tag"_s, u"2027-03-03 Tag"_s, u"2027-03-05 Tag"_s});
    row("count reached before the period",
        vevent("DTSTART;VALUE=DATE:20260105\nRRULE:FREQ=WEEKLY;COUNT=10\nSUMMARY:Alt\n"), {});
    row("single days added",
        vevent("DTSTART;VALUE=DATE:20270410\n"
               "RDATE;VALUE=DATE:20270612,20271002\n"
               "SUMMARY:Flohmarkt\n"),
        {u"2027-04-10 Flohmarkt"_s, u"2027-06-12 Flohmarkt"_s, u"2027-10-02 Flohmarkt"_s});

    // Occurrences moved or cancelled by events of the same UID.
    row("a moved day",
        vevent("UID:stamm@test\n"
               "DTSTART;VALUE=DATE:20270305\n"
               "RRULE:FREQ=MONTHLY;COUNT=4\n"
               "SUMMARY:Stammtisch\n") +
            vevent("UID:stamm@test\n"
                   "RECURRENCE-ID;VALUE=DATE:20270405\n"
                   "DTSTART;VALUE=DATE:20270407\n"
                   "SUMMARY:Stammtisch im Garten\n"),
        {u"2027-03-05 Stammtisch"_s, u"2027-04-07 Stammtisch im Garten"_s,
         u"2027-05-05 Stammtisch"_s, u"2027-06-05 Stammtisch"_s});
    // The replaced occurrence named in UTC: 18:30 in Berlin in September is 16:30 UTC.
    row("a moved time",
        vevent("UID:yoga@test\n"
               "DTSTART;TZID=Europe/Berlin:20270906T183000\n"
               "RRULE:FREQ=WEEKLY;COUNT=3\n"
               "SUMMARY:Yoga\n") +
            vevent("UID:yoga@test\n"
                   "RECURRENCE-ID:20270913T163000Z\n"
                   "DTSTART;TZID=Europe/Berlin:20270915T183000\n"),
        {u"2027-09-06 Yoga"_s, u"2027-09-15 Yoga"_s, u"2027-09-20 Yoga"_s});
    row("a cancelled occurrence",
        vevent("UID:lauf@test\n"
               "DTSTART;VALUE=DATE:20270601\n"
               "RRULE:FREQ=DAILY;COUNT=3\n"
               "SUMMARY:Lauf\n") +
            vevent("UID:lauf@test\n"
                   "RECURRENCE-ID;VALUE=DATE:20270602\n"
                   "STATUS:CANCELLED\n"),
        {u"2027-06-01 Lauf"_s, u"2027-06-03 Lauf"_s});
    row("a cancelled event",
        vevent("DTSTART;VALUE=DATE:20270601\nSTATUS:CANCELLED\nSUMMARY:Abgesagt\n"), {});

    // Days: DTEND is the day after the last one.
    row("one day", vevent("DTSTART;VALUE=DATE:20270501\nDTEND;VALUE=DATE:20270502\nSUMMARY:Mai\n"),
        {u"2027-05-01 Mai"_s});
    row("four days",
        vevent("DTSTART;VALUE=DATE:20270726\nDTEND;VALUE=DATE:20270730\nSUMMARY:Urlaub\n"),
        {u"2027-07-26 Urlaub"_s, u"2027-07-27 Urlaub"_s, u"2027-07-28 Urlaub"_s,
         u"2027-07-29 Urlaub"_s});
    row("days from before the period",
        vevent("DTSTART;VALUE=DATE:20270226\nDTEND;VALUE=DATE:20270303\nSUMMARY:Messe\n"),
        {u"2027-03-01 Messe"_s, u"2027-03-02 Messe"_s});
    row("yearly over the turn of the year",
        vevent("DTSTART;VALUE=DATE:20261231\n"
               "DURATION:P3D\n"
               "RRULE:FREQ=YEARLY\n"
               "SUMMARY:Jahreswechsel\n"),
        {u"2027-12-31 Jahreswechsel"_s, u"2028-01-01 Jahreswechsel"_s,
         u"2028-01-02 Jahreswechsel"_s});

    // Times: the day they start on where the calendar is shown.
    const QByteArray call = vevent("DTSTART;TZID=America/New_York:20270314T213000\n"
                                   "DTEND;TZID=America/New_York:20270314T223000\n"
                                   "SUMMARY:Anruf\n");
    row("evening in New York, night in Berlin", call, {u"2027-03-15 Anruf"_s});
    row("evening in New York, shown there", call, {u"2027-03-14 Anruf"_s}, false,
        "America/New_York");
    row("zone behind a prefix",
        vevent("DTSTART;TZID=/mozilla.org/20050126_1/America/New_York:20270314T213000\n"
               "SUMMARY:Anruf\n"),
        {u"2027-03-15 Anruf"_s});
    row("Windows zone name",
        vevent("DTSTART;TZID=W. Europe Standard Time:20270610T233000\nSUMMARY:Flug\n"),
        {u"2027-06-11 Flug"_s}, false, "Asia/Tokyo");
    row("UTC", vevent("DTSTART:20270601T223000Z\nSUMMARY:Start\n"), {u"2027-06-02 Start"_s});
    row("floating time", vevent("DTSTART:20270601T233000\nSUMMARY:Spät\n"), {u"2027-06-01 Spät"_s},
        false, "Asia/Tokyo");
    // 17:00 in summer is 21:00 UTC (23:00 in Berlin); 18:30 in winter 23:30 UTC (00:30).
    row("zone of the file, summer and winter",
        kCustomZone + vevent("DTSTART;TZID=Custom Zone:20270705T170000\nSUMMARY:Sommer\n") +
            vevent("DTSTART;TZID=Custom Zone:20271206T183000\nSUMMARY:Winter\n"),
        {u"2027-07-05 Sommer"_s, u"2027-12-07 Winter"_s});
    row("unknown zone as floating",
        vevent("DTSTART;TZID=Nowhere/Special:20270601T233000\nSUMMARY:Irgendwo\n"),
        {u"2027-06-01 Irgendwo"_s});

    // Names and what the reader passes over.
    row("escaped name on one line",
        vevent("DTSTART;VALUE=DATE:20270620\nSUMMARY:Anna\\, Ben\\nund Carla\\; alle\n"),
        {u"2027-06-20 Anna, Ben und Carla; alle"_s});
    row("folded line", vevent("DTSTART;VALUE=DATE:20270620\nSUMMARY:Sommer\n fest am See\n"),
        {u"2027-06-20 Sommerfest am See"_s});
    row("alarm, task and unknown parts passed over",
        "BEGIN:VTODO\nDTSTART;VALUE=DATE:20270601\nSUMMARY:Aufgabe\nEND:VTODO\n" +
            vevent("DTSTART;VALUE=DATE:20270620\n"
                   "BEGIN:VALARM\nTRIGGER:-PT15M\nACTION:DISPLAY\nEND:VALARM\n"
                   "ATTENDEE;CN=\"A;B\":mailto:a@example.org\n"
                   "SUMMARY:Fest\n") +
            "BEGIN:X-SOMETHING\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20270621\nEND:VEVENT\n"
            "END:X-SOMETHING\n",
        {u"2027-06-20 Fest"_s});
    row("the same name twice on a day once",
        vevent("DTSTART;VALUE=DATE:20270620\nSUMMARY:Fest\n") +
            vevent("DTSTART;VALUE=DATE:20270620\nSUMMARY:Fest\n") +
            vevent("DTSTART;VALUE=DATE:20270620\nSUMMARY:Feier\n"),
        {u"2027-06-20 Fest"_s, u"2027-06-20 Feier"_s});
    // Rules finer than daily show once on each day they occur.
    row("hourly, three times",
        vevent("DTSTART:20270601T100000\nRRULE:FREQ=HOURLY;COUNT=3\n"
               "SUMMARY:Chor\n"),
        {u"2027-06-01 Chor"_s});
    row("hourly across midnight",
        vevent("DTSTART:20270601T220000\nRRULE:FREQ=HOURLY;COUNT=5\nSUMMARY:Nacht\n"),
        {u"2027-06-01 Nacht"_s, u"2027-06-02 Nacht"_s});
    row("minutely for three days",
        vevent("DTSTART:20270601T120000\nRRULE:FREQ=MINUTELY;UNTIL=20270603T120000\n"
               "SUMMARY:Messe\n"),
        {u"2027-06-01 Messe"_s, u"2027-06-02 Messe"_s, u"2027-06-03 Messe"_s});
    row("every minute on Mondays",
        vevent("DTSTART:20270607T080000\nRRULE:FREQ=MINUTELY;BYDAY=MO;UNTIL=20270621T090000\n"
               "SUMMARY:Takt\n"),
        {u"2027-06-07 Takt"_s, u"2027-06-14 Takt"_s, u"2027-06-21 Takt"_s});
    // The start counts as the first occurrence even where the rule does not produce it.
    row("start outside the rule",
        vevent("DTSTART;VALUE=DATE:20270603\nRRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3\n"
               "SUMMARY:Kurs\n"),
        {u"2027-06-03 Kurs"_s, u"2027-06-07 Kurs"_s, u"2027-06-14 Kurs"_s});
    row("start outside a rule that never matches",
        vevent("DTSTART:20270601T100000\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\n"
               "SUMMARY:Einmal\n"),
        {u"2027-06-01 Einmal"_s});
    row("sorted by date",
        vevent("DTSTART;VALUE=DATE:20271224\nSUMMARY:Heiligabend\n") + kBirthday +
            vevent("DTSTART;VALUE=DATE:20270401\nSUMMARY:April\n"),
        {u"2027-03-12 Oma"_s, u"2027-04-01 April"_s, u"2027-12-24 Heiligabend"_s,
         u"2028-03-12 Oma"_s});
}

void TestOwnDates::expansion()
{
    QFETCH(QByteArray, events);
    QFETCH(QByteArray, zone);
    QFETCH(bool, showYears);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, dates);
    const TCalendarFileResult result = read(events, zone, showYears, first, last);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.leftOut.total(), 0);
    QCOMPARE(listed(result.dates), dates);
    for (const TOwnDate &date : result.dates)
        QCOMPARE(date.fileName, u"test.ics"_s);
}

void TestOwnDates::leftOutEvents_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<TLeftOutEvents>("leftOut");
    const QByteArray start = "DTSTART:20270601T100000\n";
    const TLeftOutEvents unreadable{0, 0, 1};
    QTest::newRow("unreadable rule") << start + "RRULE:FREQ=SOMETIMES\n" << unreadable;
    QTest::newRow("another calendar") << start + "RRULE:RSCALE=HEBREW;FREQ=YEARLY\n" << unreadable;
    QTest::newRow("impossible day") << QByteArray("DTSTART;VALUE=DATE:20270231\n") << unreadable;
    QTest::newRow("unreadable start") << QByteArray("DTSTART:soon\n") << unreadable;
    QTest::newRow("no start") << QByteArray("DTEND;VALUE=DATE:20270602\n") << unreadable;
    // Lines the reader does not take cost their event only.
    QTest::newRow("a name too long")
        << start + "SUMMARY:" + QByteArray(MaxCalendarLineBytes, 'a') + "\n"
        << unreadable;
    // 1000 folded pieces of 70 bytes: each line is short, the property is not.
    QTest::newRow("a folded name too long")
        << start + "SUMMARY:" + (QByteArray(70, 'b') + "\n ").repeated(1000) + "b\n"
        << unreadable;
    QTest::newRow("too many parameters")
        << start + "RRULE" + QByteArray(";X-A=1").repeated(40) + ":FREQ=DAILY\n"
        << unreadable;
    QTest::newRow("a zero byte") << start + QByteArray("SUMMARY:Fe\0st\nRRULE:FREQ=DAILY\n", 31)
                                 << unreadable;
    // Every second from its start, counted: the steps end on its first day.
    QTest::newRow("finer than daily") << start + "RRULE:FREQ=SECONDLY;COUNT=2000000000\n"
                                      << TLeftOutEvents{0, 1, 0};
    // Counted from 1800 by its days: the steps run out long before the period.
    QTest::newRow("counted over centuries")
        << QByteArray("DTSTART;VALUE=DATE:18000101\n"
                      "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR,SA,SU;COUNT=2000000000\n")
        << TLeftOutEvents{1, 0, 0};
}

// An event the reader cannot follow is left out (not shown once at its start, say) and
// counted by its reason; the file's other events still show.
void TestOwnDates::leftOutEvents()
{
    QFETCH(QByteArray, lines);
    QFETCH(TLeftOutEvents, leftOut);
    const TCalendarFileResult result = read(vevent(lines + "SUMMARY:Refused\n") + kBirthday);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.leftOut, leftOut);
    QStringList others = listed(result.dates);
    others.removeIf([](const QString &line) { return line.endsWith(u"Refused"_s); });
    QCOMPARE(others, (QStringList{u"2027-03-12 Oma"_s, u"2028-03-12 Oma"_s}));
    // Only an event whose rule was followed in part shows anything.
    if (leftOut.unreadable > 0)
        QCOMPARE(result.dates.size(), 2);
}

void TestOwnDates::badFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<TCalendarFileError>("error");
    const QByteArray valid = calendar(kBirthday);
    QTest::newRow("empty") << QByteArray() << TCalendarFileError::NotICalendar;
    QTest::newRow("text") << QByteArray("Hello\nWorld\n") << TCalendarFileError::NotICalendar;
    QTest::newRow("address book")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Oma\r\nBDAY:1947-03-12\r\nEND:VCARD\r\n")
        << TCalendarFileError::NotICalendar;
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                             << TCalendarFileError::NotICalendar;
    QByteArray large = valid;
    large.insert(valid.indexOf("END:VCALENDAR"),
                 "X-PADDING:" + QByteArray(MaxCalendarFileBytes, 'x') + "\r\n");
    QTest::newRow("too large") << large << TCalendarFileError::TooLarge;
}

void TestOwnDates::badFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(TCalendarFileError, error);
    const TCalendarFileResult result =
        ReadCalendarData(data, u"bad.ics"_s, kFirst, kLast, QTimeZone("Europe/Berlin"), {});
    QCOMPARE(result.errorKind, error);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(result.dates.isEmpty());
}

void TestOwnDates::missingAndUnreadableFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QTimeZone zone("Europe/Berlin");
    TCalendarFileResult result =
        ReadCalendarFile(dir.filePath(u"none.ics"_s), kFirst, kLast, zone, {});
    QCOMPARE(result.errorKind, TCalendarFileError::Missing);
    QVERIFY(!result.error.isEmpty());
    result = ReadCalendarFile(QString(), kFirst, kLast, zone, {});
    QCOMPARE(result.errorKind, TCalendarFileError::Missing);
    result = ReadCalendarFile(dir.path(), kFirst, kLast, zone, {});
    QCOMPARE(result.errorKind, TCalendarFileError::Unreadable);
    QVERIFY(result.dates.isEmpty());

    const QString large = dir.filePath(u"large.ics"_s);
    QVERIFY(
        TestSupport::writeAll(large, calendar(kBirthday) + QByteArray(MaxCalendarFileBytes, '\n')));
    result = ReadCalendarFile(large, kFirst, kLast, zone, {});
    QCOMPARE(result.errorKind, TCalendarFileError::TooLarge);
    QVERIFY(result.dates.isEmpty());
}

void TestOwnDates::fileForms_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray plain = calendar(kBirthday);
    QTest::newRow("UTF-8") << plain;
    QTest::newRow("UTF-8 with byte order mark") << "\xEF\xBB\xBF" + plain;
    QString text = QString::fromUtf8(plain);
    QByteArray utf16 = "\xFF\xFE";
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 with byte order mark") << utf16;
    QTest::newRow("line feeds only") << QByteArray(plain).replace("\r\n", "\n");
    QTest::newRow("lower-case names")
        << QByteArray("\n  \nbegin:vcalendar\nbegin:vevent\ndtstart;value=date:19470312\n"
                      "rrule:FREQ=YEARLY\nsummary:Oma\nend:vevent\nend:vcalendar\n");
    QTest::newRow("two calendars, the second event in the second")
        << calendar(vevent("DTSTART;VALUE=DATE:19470312\nSUMMARY:Oma\n")) + calendar(kBirthday);
    QTest::newRow("ends unclosed") << plain.left(plain.indexOf("END:VEVENT"));
}

void TestOwnDates::fileForms()
{
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"familie.ics"_s);
    QVERIFY(TestSupport::writeAll(path, data));
    const TCalendarFileResult result =
        ReadCalendarFile(path, kFirst, kLast, QTimeZone("Europe/Berlin"), {true});
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(listed(result.dates),
             (QStringList{u"2027-03-12 Oma (80)"_s, u"2028-03-12 Oma (81)"_s}));
    QCOMPARE(result.dates.first().fileName, path);
}

// Rules no day can meet: libical looks for a matching day for centuries (about half a
// second a rule, seconds when the rule counts from year 1).
void TestOwnDates::neverMatchingRulesReturnQuickly()
{
    QByteArray events;
    for (int i = 0; i < 10; ++i) {
        events += vevent("DTSTART;VALUE=DATE:19000101\n"
                         "RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\n"
                         "SUMMARY:Nie\n");
        events += vevent("DTSTART;VALUE=DATE:00010101\n"
                         "RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;COUNT=5\n"
                         "SUMMARY:Nie\n");
        events += vevent("DTSTART:19000101T120000\n"
                         "RRULE:FREQ=MONTHLY;BYMONTHDAY=31;BYMONTH=4,6,9,11\n"
                         "SUMMARY:Nie\n");
        events += vevent("DTSTART:19000101T120000\n"
                         "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-30\n"
                         "SUMMARY:Nie\n");
    }
    QElapsedTimer timer;
    timer.start();
    const TCalendarFileResult result = read(events);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(result.ok());
    QVERIFY(result.dates.isEmpty());
}

void TestOwnDates::hostileFilesStayBounded_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("dates");    // -1: any number
    QTest::addColumn<bool>("leftOut"); // whether events are reported as not shown
    // Every day, each occurrence spanning centuries: each day of the period once an event.
    QByteArray always;
    for (int i = 0; i < 200; ++i)
        always += vevent("DTSTART;VALUE=DATE:18000101\n"
                         "DTEND;VALUE=DATE:99990101\n"
                         "RRULE:FREQ=DAILY\n"
                         "SUMMARY:Immer " +
                         QByteArray::number(i) + "\n");
    // The file fills at most MaxOwnDatesPerDay entries a day of the period, the rest is
    // counted as left out.
    const int most = 397 * MaxOwnDatesPerDay;
    QTest::newRow("daily over centuries") << calendar(always) << most << true;
    // Forty thousand events over a thousand years each: a few fill the period.
    QByteArray millennium;
    for (int i = 0; i < 40000; ++i)
        millennium += "BEGIN:VEVENT\nDTSTART;VALUE=DATE:19000101\nDTEND;VALUE=DATE:29000101\n"
                      "SUMMARY:E" +
                      QByteArray::number(i) + "\nEND:VEVENT\n";
    QTest::newRow("forty thousand events over a thousand years")
        << calendar(millennium) << most << true;
    // Three thousand series of one UID and three thousand replacements for it: each
    // series costs no more than its own days.
    QByteArray oneUid;
    for (int i = 0; i < 3000; ++i)
        oneUid += vevent("UID:same\nDTSTART;VALUE=DATE:20270301\nRRULE:FREQ=WEEKLY\nSUMMARY:S" +
                         QByteArray::number(i) + "\n");
    for (int i = 0; i < 3000; ++i) {
        const QByteArray day =
            QDate(2027, 3, 1).addDays(7 * (i % 50)).toString(u"yyyyMMdd"_s).toLatin1();
        oneUid += vevent("UID:same\nRECURRENCE-ID;VALUE=DATE:" + day +
                         "\nDTSTART;VALUE=DATE:" + day + "\nSUMMARY:R\n");
    }
    QTest::newRow("series and replacements of one UID") << calendar(oneUid) << -1 << true;
    // Every second since 1800: a step a day, each day of the period once an event.
    QByteArray seconds;
    for (int i = 0; i < 200; ++i)
        seconds += vevent("DTSTART:18000101T000000\nRRULE:FREQ=SECONDLY\nSUMMARY:Sekunde " +
                          QByteArray::number(i) + "\n");
    QTest::newRow("secondly since 1800") << calendar(seconds) << most << true;
    // Counted from 1800, every day: the days before the period are counted, not walked;
    // a few rules fill the period.
    QByteArray counted;
    for (int i = 0; i < 200; ++i)
        counted += vevent("DTSTART;VALUE=DATE:18000101\nRRULE:FREQ=DAILY;COUNT=2000000000\n"
                          "SUMMARY:Lang " +
                          QByteArray::number(i) + "\n");
    QTest::newRow("counted daily from 1800") << calendar(counted) << most << true;
    // A zone of thousands of parts, each with a yearly rule: its look-ups are steps too.
    QByteArray zone = "BEGIN:VTIMEZONE\nTZID:Huge\n";
    for (int i = 0; i < 5000; ++i) {
        const QByteArray kind = i % 2 ? "DAYLIGHT" : "STANDARD";
        zone += "BEGIN:" + kind +
                "\nDTSTART:" + QDate(1601, 1, 1).addDays(i * 3).toString(u"yyyyMMdd"_s).toLatin1() +
                "T020000\nRRULE:FREQ=YEARLY;BYMONTH=" + QByteArray::number(1 + i % 12) +
                ";BYDAY=1SU\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0" + QByteArray::number(i % 2 + 1) +
                "00\nEND:" + kind + "\n";
    }
    zone += "END:VTIMEZONE\n";
    for (int i = 0; i < MaxOwnDatesPerDay; ++i)
        zone += vevent("DTSTART;TZID=Huge:20270301T1000" + QByteArray::number(10 + i) +
                       "\nRRULE:FREQ=WEEKLY\nSUMMARY:Z" + QByteArray::number(i) + "\n");
    QTest::newRow("a zone of thousands of parts") << calendar(zone) << -1 << false;
    // libical takes about a tenth of a second to refuse each of these.
    QTest::newRow("slow to refuse") << calendar(vevent("DTSTART;VALUE=DATE:20270101\n"
                                                       "RRULE:FREQ=YEARLY;BYSETPOS=300;BYMONTH=1\n"
                                                       "SUMMARY:Zäh\n")
                                                    .repeated(100))
                                    << 0 << true;
    // Nesting eighty thousand deep, and a line of a megabyte the reader does not need.
    QTest::newRow("deep nesting and a huge line")
        << calendar(QByteArray("BEGIN:X-DEEP\n").repeated(80000) +
                    "X-HUGE:" + QByteArray(1024 * 1024, 'x') + "\n" +
                    QByteArray("END:X-DEEP\n").repeated(80000) + kBirthday)
        << 2 << false;
    // Many events in a file of the largest size.
    QByteArray many;
    const QByteArray one = vevent("DTSTART;VALUE=DATE:20270401\nSUMMARY:Viele\n");
    while (many.size() < MaxCalendarFileBytes * 9 / 10) // CRLF makes each line a byte longer
        many += one;
    QTest::newRow("many events") << calendar(many) << 1 << false;
}

void TestOwnDates::hostileFilesStayBounded()
{
    QFETCH(QByteArray, data);
    QFETCH(int, dates);
    QFETCH(bool, leftOut);
    QVERIFY(data.size() <= MaxCalendarFileBytes);
    QElapsedTimer timer;
    timer.start();
    const TCalendarFileResult result =
        ReadCalendarData(data, u"hostile.ics"_s, kFirst, kLast, QTimeZone("Europe/Berlin"), {});
    QVERIFY2(timer.elapsed() < MaxExpansionMilliseconds + 2000,
             qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY2((result.leftOut.total() > 0) == leftOut, qPrintable(described(result.leftOut)));
    // No event gives a day twice, nor more days than the period has.
    QHash<QString, int> perName;
    for (const TOwnDate &date : result.dates)
        ++perName[date.name];
    for (const int count : std::as_const(perName))
        QVERIFY(count <= kFirst.daysTo(kLast) + 1);
    if (dates >= 0)
        QCOMPARE(result.dates.size(), dates);
}

void TestOwnDates::cacheReadsAgainAfterChange()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"familie.ics"_s);
    const QTimeZone zone("Europe/Berlin");
    TCalendarFileCache cache;
    const auto names = [&](const QDate &first = kFirst, const QDate &last = kLast) {
        return listed(cache.dates(path, first, last, zone, {}).dates);
    };
    const auto setModified = [&](const QDateTime &time) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) &&
               file.setFileTime(time, QFileDevice::FileModificationTime);
    };

    QVERIFY(TestSupport::writeAll(path, calendar(kBirthday)));
    const QDateTime modified = QFileInfo(path).lastModified();
    QCOMPARE(names(), (QStringList{u"2027-03-12 Oma"_s, u"2028-03-12 Oma"_s}));
    QCOMPARE(names(QDate(2027, 3, 1), QDate(2027, 3, 31)), QStringList{u"2027-03-12 Oma"_s});

    // The same size and modification time: the file is not read again.
    QByteArray same = calendar(kBirthday).replace("Oma", "Opa");
    QVERIFY(TestSupport::writeAll(path, same));
    QVERIFY(setModified(modified));
    QCOMPARE(names(), (QStringList{u"2027-03-12 Oma"_s, u"2028-03-12 Oma"_s}));
    QCOMPARE(names(QDate(2027, 3, 1), QDate(2027, 3, 31)), QStringList{u"2027-03-12 Oma"_s});

    // Another modification time: read again.
    QVERIFY(setModified(modified.addSecs(10)));
    QCOMPARE(names(), (QStringList{u"2027-03-12 Opa"_s, u"2028-03-12 Opa"_s}));

    // Another size at the same time: read again.
    QVERIFY(TestSupport::writeAll(path, calendar(kBirthday).replace("Oma", "Oma Ilse")));
    QVERIFY(setModified(modified.addSecs(10)));
    QCOMPARE(names(), (QStringList{u"2027-03-12 Oma Ilse"_s, u"2028-03-12 Oma Ilse"_s}));

    // Gone, damaged, back.
    QVERIFY(QFile::remove(path));
    QCOMPARE(cache.dates(path, kFirst, kLast, zone, {}).errorKind, TCalendarFileError::Missing);
    QVERIFY(TestSupport::writeAll(path, "Hello"));
    QCOMPARE(cache.dates(path, kFirst, kLast, zone, {}).errorKind,
             TCalendarFileError::NotICalendar);
    QVERIFY(TestSupport::writeAll(path, calendar(kBirthday)));
    QVERIFY(setModified(modified.addSecs(20)));
    QCOMPARE(names(), (QStringList{u"2027-03-12 Oma"_s, u"2028-03-12 Oma"_s}));
    QCOMPARE(listed(cache.dates(path, kFirst, kLast, zone, {true}).dates),
             (QStringList{u"2027-03-12 Oma (80)"_s, u"2028-03-12 Oma (81)"_s}));
}

// Pages are prepared on worker threads: one cache, several files, periods and zones.
void TestOwnDates::cacheFromThreads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString birthdays = dir.filePath(u"birthdays.ics"_s);
    const QString choir = dir.filePath(u"choir.ics"_s);
    QVERIFY(TestSupport::writeAll(birthdays, calendar(kBirthday)));
    QVERIFY(TestSupport::writeAll(choir,
                                  calendar(vevent("DTSTART;TZID=America/New_York:20270112T213000\n"
                                                  "RRULE:FREQ=MONTHLY;BYDAY=2TU\n"
                                                  "SUMMARY:Chor\n"))));
    TCalendarFileCache cache;
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const QTimeZone zone(t % 2 ? "Europe/Berlin" : "America/New_York");
            for (int i = 0; i < 40; ++i) {
                const QDate month(2027, 3 + i % 10, 1);
                const TCalendarFileResult b =
                    cache.dates(birthdays, kFirst, kLast, zone, {bool(i % 2)});
                const TCalendarFileResult c =
                    cache.dates(choir, month, month.addMonths(1).addDays(-1), zone, {});
                // 21:30 in New York on a Tuesday is Wednesday in Berlin.
                const int expectedDay = t % 2 ? 3 : 2;
                if (b.dates.size() != 2 || c.dates.size() != 1 ||
                    c.dates.first().date.dayOfWeek() != expectedDay)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(TestOwnDates)
#include "tst_owndates.moc"
