// Moon phases: the periodic terms against the worked examples of Meeus's chapter, ΔT
// against the observed values, the UTC times against published tables of phases, the
// date of a phase in a time zone, and ranges that are empty, reversed or too long.
#include "marks/moonphases.h"

#include <QtTest>

#include <cmath>

namespace {

using Kind = TMoonPhase::Kind;

struct TPublished {
    Kind kind;
    const char *when; // "yyyy-MM-dd HH:mm" in the table's own time
};

// Fred Espenak, "2027 Calendar of Astronomical Events", Phases of the Moon in Central
// European Time (UTC+1, no summer time), astropixels.com/ephemeris/astrocal/
// astrocal2027cet.html; the same page for Mountain Standard Time gives the same instants.
// Every phase of 2027, in the order of the year.
constexpr TPublished k2027Cet[] = {
    {Kind::NewMoon, "2027-01-07 21:24"},  {Kind::FirstQuarter, "2027-01-15 21:34"},
    {Kind::FullMoon, "2027-01-22 13:17"}, {Kind::LastQuarter, "2027-01-29 11:55"},
    {Kind::NewMoon, "2027-02-06 16:56"},  {Kind::FirstQuarter, "2027-02-14 08:58"},
    {Kind::FullMoon, "2027-02-21 00:23"}, {Kind::LastQuarter, "2027-02-28 06:16"},
    {Kind::NewMoon, "2027-03-08 10:29"},  {Kind::FirstQuarter, "2027-03-15 17:25"},
    {Kind::FullMoon, "2027-03-22 11:44"}, {Kind::LastQuarter, "2027-03-30 01:54"},
    {Kind::NewMoon, "2027-04-07 00:51"},  {Kind::FirstQuarter, "2027-04-13 23:57"},
    {Kind::FullMoon, "2027-04-20 23:27"}, {Kind::LastQuarter, "2027-04-28 21:18"},
    {Kind::NewMoon, "2027-05-06 11:58"},  {Kind::FirstQuarter, "2027-05-13 05:44"},
    {Kind::FullMoon, "2027-05-20 11:59"}, {Kind::LastQuarter, "2027-05-28 14:58"},
    {Kind::NewMoon, "2027-06-04 20:40"},  {Kind::FirstQuarter, "2027-06-11 11:56"},
    {Kind::FullMoon, "2027-06-19 01:44"}, {Kind::LastQuarter, "2027-06-27 05:54"},
    {Kind::NewMoon, "2027-07-04 04:02"},  {Kind::FirstQuarter, "2027-07-10 19:39"},
    {Kind::FullMoon, "2027-07-18 16:45"}, {Kind::LastQuarter, "2027-07-26 17:55"},
    {Kind::NewMoon, "2027-08-02 11:05"},  {Kind::FirstQuarter, "2027-08-09 05:54"},
    {Kind::FullMoon, "2027-08-17 08:29"}, {Kind::LastQuarter, "2027-08-25 03:27"},
    {Kind::NewMoon, "2027-08-31 18:41"},  {Kind::FirstQuarter, "2027-09-07 19:31"},
    {Kind::FullMoon, "2027-09-16 00:04"}, {Kind::LastQuarter, "2027-09-23 11:20"},
    {Kind::NewMoon, "2027-09-30 03:36"},  {Kind::FirstQuarter, "2027-10-07 12:47"},
    {Kind::FullMoon, "2027-10-15 14:47"}, {Kind::LastQuarter, "2027-10-22 18:29"},
    {Kind::NewMoon, "2027-10-29 14:36"},  {Kind::FirstQuarter, "2027-11-06 09:00"},
    {Kind::FullMoon, "2027-11-14 04:26"}, {Kind::LastQuarter, "2027-11-21 01:48"},
    {Kind::NewMoon, "2027-11-28 04:24"},  {Kind::FirstQuarter, "2027-12-06 06:22"},
    {Kind::FullMoon, "2027-12-13 17:09"}, {Kind::LastQuarter, "2027-12-20 10:11"},
    {Kind::NewMoon, "2027-12-27 21:12"},
};

// Fred Espenak, "2024 Sky Event Almanac", Central Standard Time (UTC−6),
// astropixels.com/almanac/almanac21/almanac2024cst.html: January and February.
constexpr TPublished k2024Cst[] = {
    {Kind::LastQuarter, "2024-01-03 21:30"},  {Kind::NewMoon, "2024-01-11 05:57"},
    {Kind::FirstQuarter, "2024-01-17 21:53"}, {Kind::FullMoon, "2024-01-25 11:54"},
    {Kind::LastQuarter, "2024-02-02 17:18"},  {Kind::NewMoon, "2024-02-09 16:59"},
    {Kind::FirstQuarter, "2024-02-16 09:01"}, {Kind::FullMoon, "2024-02-24 06:30"},
};

// US Naval Observatory, Astronomical Applications, "Dates of Primary Phases of the
// Moon" (aa.usno.navy.mil/data/MoonPhases), in UT: some of 2000 (the full moons of the
// lunar eclipses of 21 January and 16 July, the new moon of the solar eclipse of
// 25 December) and, for the far ends of the ΔT polynomials, of 1900 and 2090.
constexpr TPublished kUsnoUt[] = {
    {Kind::NewMoon, "2000-01-06 18:14"},      {Kind::FirstQuarter, "2000-01-14 13:34"},
    {Kind::FullMoon, "2000-01-21 04:40"},     {Kind::LastQuarter, "2000-01-28 07:57"},
    {Kind::LastQuarter, "2000-02-27 03:54"},  {Kind::FullMoon, "2000-07-16 13:55"},
    {Kind::FirstQuarter, "2000-10-05 10:59"}, {Kind::NewMoon, "2000-12-25 17:22"},
    {Kind::NewMoon, "1900-01-01 13:52"},      {Kind::FullMoon, "1900-07-12 13:22"},
    {Kind::NewMoon, "2090-01-30 14:35"},      {Kind::FirstQuarter, "2090-12-28 21:37"},
};

constexpr qint64 kToleranceSeconds = 5 * 60;

QDateTime published(const char *when, int utcOffsetHours)
{
    const QString text = QString::fromLatin1(when);
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                     QTime::fromString(text.mid(11), QStringLiteral("HH:mm")),
                     QTimeZone(utcOffsetHours * 3600));
}

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// The computed phase of that kind nearest to `instant`, or an empty one.
TMoonPhase phaseNear(Kind kind, const QDateTime &instant)
{
    for (const TMoonPhase &phase : MoonPhases(instant.addDays(-3), instant.addDays(3))) {
        if (phase.kind == kind)
            return phase;
    }
    return {};
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::NewMoon:
        return "new";
    case Kind::FirstQuarter:
        return "first quarter";
    case Kind::FullMoon:
        return "full";
    case Kind::LastQuarter:
        return "last quarter";
    }
    return "?";
}

} // namespace

class TestMoonPhases : public QObject {
    Q_OBJECT
private slots:
    void workedExamples();
    void deltaT_data();
    void deltaT();
    void publishedTimes_data();
    void publishedTimes();
    void everyPhaseOf2027();
    void dateInTimeZone_data();
    void dateInTimeZone();
    void boundsAreInstants();
    void rangeIsHalfOpen();
    void lunationsOver130Years();
    void emptyRanges_data();
    void emptyRanges();
    void longRangesAreCut();
    void cleanupTestCase();

private:
    qint64 largestDifference = 0; // seconds, over publishedTimes
};

// Meeus, "Astronomical Algorithms", 2nd ed., examples 49.a and 49.b: the new moon of
// February 1977 (k = −283) and the last quarter of January 2044 (k = 544.75), in JDE.
void TestMoonPhases::workedExamples()
{
    QVERIFY(qAbs(MoonPhaseJde(-283, Kind::NewMoon) - 2443192.65118) < 0.00001);
    QVERIFY(qAbs(MoonPhaseJde(544, Kind::LastQuarter) - 2467636.49186) < 0.00001);
}

void TestMoonPhases::deltaT_data()
{
    QTest::addColumn<double>("year");
    QTest::addColumn<double>("observed");
    QTest::addColumn<double>("tolerance");
    // Observed ΔT at the start of the year. Up to 1990 the historical values tabulated
    // by Espenak and Meeus (NASA, "Five Millennium Canon of Solar Eclipses"; Morrison and
    // Stephenson's before 1900, within the uncertainty given there); from 2000 on
    // TT − UT1 = 32.184 s + (TAI − UTC) − (UT1 − UTC) from the IERS bulletins. The
    // polynomial for 2005–2050 was fitted in 2005; the Earth has turned faster since, so
    // it runs a few seconds ahead by 2020.
    QTest::newRow("1100") << 1100.0 << 1090.0 << 40.0;
    QTest::newRow("1300") << 1300.0 << 490.0 << 20.0;
    QTest::newRow("1500") << 1500.0 << 200.0 << 20.0;
    QTest::newRow("1750") << 1750.0 << 13.0 << 2.0;
    QTest::newRow("1850") << 1850.0 << 7.0 << 1.0;
    QTest::newRow("1930") << 1930.0 << 24.02 << 0.5;
    QTest::newRow("1960") << 1960.0 << 33.15 << 0.5;
    QTest::newRow("1970") << 1970.0 << 40.18 << 0.5;
    QTest::newRow("1990") << 1990.0 << 56.86 << 0.5;
    QTest::newRow("2000") << 2000.0 << 63.83 << 0.5;
    QTest::newRow("2010") << 2010.0 << 66.07 << 1.0;
    QTest::newRow("2020") << 2020.0 << 69.36 << 3.0;
}

void TestMoonPhases::deltaT()
{
    QFETCH(double, year);
    QFETCH(double, observed);
    QFETCH(double, tolerance);
    const double computed = DeltaTSeconds(year);
    QVERIFY2(qAbs(computed - observed) <= tolerance, qPrintable(QString::number(computed)));
}

void TestMoonPhases::publishedTimes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDateTime>("when");
    const auto add = [](const TPublished &row, int utcOffsetHours, const char *table) {
        const QByteArray name = QByteArray(table) + ' ' + row.when + ' ' + kindName(row.kind);
        QTest::newRow(name.constData()) << int(row.kind) << published(row.when, utcOffsetHours);
    };
    for (const TPublished &row : k2027Cet)
        add(row, 1, "CET");
    for (const TPublished &row : k2024Cst)
        add(row, -6, "CST");
    for (const TPublished &row : kUsnoUt)
        add(row, 0, "UT");
}

void TestMoonPhases::publishedTimes()
{
    QFETCH(int, kind);
    QFETCH(QDateTime, when);
    const TMoonPhase phase = phaseNear(Kind(kind), when);
    QVERIFY(phase.utc.isValid());
    QCOMPARE(phase.utc.timeSpec(), Qt::UTC);
    const qint64 difference = qAbs(phase.utc.secsTo(when));
    largestDifference = qMax(largestDifference, difference);
    QVERIFY2(difference <= kToleranceSeconds,
             qPrintable(phase.utc.toString(Qt::ISODate) + QStringLiteral(" vs ") +
                        when.toUTC().toString(Qt::ISODate)));
}

// The year as a whole: no phase missing, none twice, in time order. The published
// minutes are rounded, so single times differ by up to half a minute either way, but
// not all in one direction: a clock error such as a missing ΔT (75 s in 2027) shows in
// the mean.
void TestMoonPhases::everyPhaseOf2027()
{
    const QList<TMoonPhase> phases = MoonPhases(utc(2027, 1, 1), utc(2028, 1, 1));
    QCOMPARE(phases.size(), qsizetype(std::size(k2027Cet)));
    qint64 sum = 0;
    for (qsizetype i = 0; i < phases.size(); ++i) {
        const TPublished &row = k2027Cet[i];
        QCOMPARE(int(phases[i].kind), int(row.kind));
        const qint64 difference = published(row.when, 1).secsTo(phases[i].utc);
        QVERIFY2(qAbs(difference) <= kToleranceSeconds, row.when);
        sum += difference;
    }
    QVERIFY2(qAbs(sum / phases.size()) < 30, qPrintable(QString::number(sum / phases.size())));
}

void TestMoonPhases::dateInTimeZone_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    // The full moon of 20 February 2027, 23:23 UTC: past midnight in Berlin.
    const QDateTime february = utc(2027, 2, 20, 23, 23);
    const int full = int(Kind::FullMoon);
    QTest::newRow("Feb full, Berlin")
        << full << february << QByteArray("Europe/Berlin") << QDate(2027, 2, 21);
    QTest::newRow("Feb full, UTC") << full << february << QByteArray("UTC") << QDate(2027, 2, 20);
    QTest::newRow("Feb full, New York")
        << full << february << QByteArray("America/New_York") << QDate(2027, 2, 20);
    QTest::newRow("Feb full, no zone") << full << february << QByteArray() << QDate(2027, 2, 20);
    // The full moon of 15 September 2027, 23:04 UTC: Berlin on summer time.
    const QDateTime september = utc(2027, 9, 15, 23, 4);
    QTest::newRow("Sep full, Berlin summer time")
        << full << september << QByteArray("Europe/Berlin") << QDate(2027, 9, 16);
    QTest::newRow("Sep full, Tokyo")
        << full << september << QByteArray("Asia/Tokyo") << QDate(2027, 9, 16);
    QTest::newRow("Sep full, UTC") << full << september << QByteArray("UTC") << QDate(2027, 9, 15);
    // The full moon of 19 June 2027, 00:44 UTC: still the 18th in New York (EDT).
    const QDateTime june = utc(2027, 6, 19, 0, 44);
    QTest::newRow("Jun full, New York summer time")
        << full << june << QByteArray("America/New_York") << QDate(2027, 6, 18);
    QTest::newRow("Jun full, UTC") << full << june << QByteArray("UTC") << QDate(2027, 6, 19);
}

void TestMoonPhases::dateInTimeZone()
{
    QFETCH(int, kind);
    QFETCH(QDateTime, when);
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    const QTimeZone timeZone = zone.isEmpty() ? QTimeZone() : QTimeZone(zone);
    QCOMPARE(timeZone.isValid(), !zone.isEmpty());
    const TMoonPhase phase = phaseNear(Kind(kind), when);
    QVERIFY(qAbs(phase.utc.secsTo(when)) <= kToleranceSeconds);
    QCOMPARE(PhaseDate(phase, timeZone), date);
}

// The range is between two instants, whatever zone they are given in: the Berlin day of
// 21 February 2027 holds the full moon of 20 February, 23:23 UTC; the UTC day does not.
void TestMoonPhases::boundsAreInstants()
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime berlinDay(QDate(2027, 2, 21), QTime(0, 0), berlin);
    const QList<TMoonPhase> inBerlin = MoonPhases(berlinDay, berlinDay.addDays(1));
    QCOMPARE(inBerlin.size(), qsizetype(1));
    QCOMPARE(int(inBerlin.first().kind), int(Kind::FullMoon));
    QCOMPARE(PhaseDate(inBerlin.first(), berlin), QDate(2027, 2, 21));
    QVERIFY(MoonPhases(utc(2027, 2, 21), utc(2027, 2, 22)).isEmpty());
}

void TestMoonPhases::rangeIsHalfOpen()
{
    const TMoonPhase full = phaseNear(Kind::FullMoon, utc(2027, 2, 20, 23, 23));
    QVERIFY(full.utc.isValid());
    const QList<TMoonPhase> from = MoonPhases(full.utc, full.utc.addSecs(1));
    QCOMPARE(from.size(), qsizetype(1));
    QCOMPARE(from.first().utc, full.utc);
    QVERIFY(MoonPhases(full.utc.addSecs(-1), full.utc).isEmpty());
}

// From a day before the new moon of 1 January 1900, 13:52 UT, to a day before the new
// moon of 4 January 2030, 02:49 UT (both USNO): the whole lunations in between, four
// phases each, always in the order new, first quarter, full, last quarter.
void TestMoonPhases::lunationsOver130Years()
{
    const QDateTime firstNew = utc(1900, 1, 1, 13, 52);
    const QDateTime lastNew = utc(2030, 1, 4, 2, 49);
    // A single lunation strays less than a day from the mean one, so the count of
    // lunations is the nearest whole number of mean synodic months.
    const qint64 lunations = qRound64(firstNew.secsTo(lastNew) / (29.530588 * 86400.0));
    QVERIFY(lunations > 1600);
    const QList<TMoonPhase> phases = MoonPhases(firstNew.addDays(-1), lastNew.addDays(-1));
    QCOMPARE(phases.size(), qsizetype(4 * lunations));
    for (qsizetype i = 0; i < phases.size(); ++i) {
        QCOMPARE(int(phases[i].kind), int(i % 4));
        if (i > 0) {
            // A quarter of a lunation lasts from about 6.5 to 8.3 days.
            const qint64 gap = phases[i - 1].utc.secsTo(phases[i].utc);
            QVERIFY2(gap > 6 * 86400 && gap < 9 * 86400,
                     qPrintable(phases[i].utc.toString(Qt::ISODate)));
        }
    }
}

void TestMoonPhases::emptyRanges_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::newRow("reversed") << utc(2028, 1, 1) << utc(2027, 1, 1);
    QTest::newRow("reversed, thousands of years") << utc(2999, 1, 1) << utc(1000, 1, 1);
    QTest::newRow("empty") << utc(2027, 2, 20, 23, 23) << utc(2027, 2, 20, 23, 23);
    QTest::newRow("invalid start") << QDateTime() << utc(2027, 1, 1);
    QTest::newRow("invalid end") << utc(2027, 1, 1) << QDateTime();
    QTest::newRow("after the years computed") << utc(5000, 1, 1) << utc(5100, 1, 1);
    QTest::newRow("before the years computed") << utc(-4000, 1, 1) << utc(999, 12, 31);
}

void TestMoonPhases::emptyRanges()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QVERIFY(MoonPhases(from, to).isEmpty());
}

// A range longer than 200 years gives the first 200 years; one reaching past the
// years computed gives the part inside them.
void TestMoonPhases::longRangesAreCut()
{
    const QList<TMoonPhase> twoCenturies = MoonPhases(utc(1900, 1, 1), utc(2100, 1, 1));
    const QList<TMoonPhase> fourCenturies = MoonPhases(utc(1900, 1, 1), utc(2300, 1, 1));
    QCOMPARE(fourCenturies.size(), twoCenturies.size());
    QCOMPARE(fourCenturies.last().utc, twoCenturies.last().utc);
    // 200 years of mean synodic months, four phases each, give or take one at each end.
    const double expected = 4 * 200 * 365.2425 / 29.530588;
    QVERIFY(qAbs(twoCenturies.size() - expected) <= 2);

    const QDateTime domainStart = utc(kMoonPhaseFirstYear, 1, 1);
    const QList<TMoonPhase> vast = MoonPhases(utc(-100000, 1, 1), utc(100000, 1, 1));
    QVERIFY(!vast.isEmpty());
    QVERIFY(vast.first().utc >= domainStart);
    QVERIFY(vast.first().utc < domainStart.addDays(8));
    QVERIFY(vast.last().utc < domainStart.addYears(kMoonPhaseMaxYears));

    const QList<TMoonPhase> pastTheEnd = MoonPhases(utc(2990, 1, 1), utc(3100, 1, 1));
    QVERIFY(!pastTheEnd.isEmpty());
    QVERIFY(pastTheEnd.last().utc < utc(kMoonPhaseLastYear + 1, 1, 1));
}

void TestMoonPhases::cleanupTestCase()
{
    qInfo("Largest difference from the published times: %.1f minutes",
          double(largestDifference) / 60.0);
}

QTEST_GUILESS_MAIN(TestMoonPhases)
#include "tst_moonphases.moc"
