// Week numbers of the month grid: ISO 8601 weeks from Monday and US weeks from Sunday,
// at the year boundaries where they part from a naive count, and the rules that hold
// on every day of two centuries.
#include "marks/weeknumbers.h"

#include <QtTest>

class TestWeekNumbers : public QObject {
    Q_OBJECT
private slots:
    void boundaryWeeks_data();
    void boundaryWeeks();
    void everyDayFollowsTheRules_data();
    void everyDayFollowsTheRules();
    void invalidDate();
};

void TestWeekNumbers::boundaryWeeks_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("isoWeek");
    QTest::addColumn<int>("usWeek");
    // Week numbers as printed by calendars with week numbers: ISO 8601 for weeks from
    // Monday (Monday 30 December 2019 is 2020-W01-1, 29 December 2025 opens week 1 of
    // 2026, 1 January 2027 is in week 53 of 2026 and week 1 of 2027 begins on
    // 4 January: the worked examples of the ISO week date articles), the US numbering
    // for weeks from Sunday (week 1 is the week of 1 January). Written out by hand from
    // the weekday of each date; compared with Python's datetime.isocalendar.
    const auto row = [](const char *name, QDate day, int isoWeek, int usWeek) {
        QTest::newRow(name) << day << isoWeek << usWeek;
    };
    // 2000, a leap year, begins on a Saturday: 53 US weeks.
    row("2000-01-01 Sat", QDate(2000, 1, 1), 52, 1);
    row("2000-12-30 Sat", QDate(2000, 12, 30), 52, 53);
    row("2000-12-31 Sun", QDate(2000, 12, 31), 52, 1);
    // 2020 begins on a Wednesday and is a leap year: 53 ISO weeks.
    row("2019-12-30 Mon", QDate(2019, 12, 30), 1, 1);
    row("2020-01-01 Wed", QDate(2020, 1, 1), 1, 1);
    row("2020-01-05 Sun", QDate(2020, 1, 5), 1, 2);
    row("2020-12-26 Sat", QDate(2020, 12, 26), 52, 52);
    row("2020-12-27 Sun", QDate(2020, 12, 27), 52, 1);
    row("2020-12-28 Mon", QDate(2020, 12, 28), 53, 1);
    row("2020-12-31 Thu", QDate(2020, 12, 31), 53, 1);
    row("2021-01-01 Fri", QDate(2021, 1, 1), 53, 1);
    row("2021-01-03 Sun", QDate(2021, 1, 3), 53, 2);
    row("2021-01-04 Mon", QDate(2021, 1, 4), 1, 2);
    row("2021-12-31 Fri", QDate(2021, 12, 31), 52, 1);
    row("2022-01-01 Sat", QDate(2022, 1, 1), 52, 1);
    // 2022 begins on a Saturday: 53 US weeks.
    row("2022-12-31 Sat", QDate(2022, 12, 31), 52, 53);
    // 2026 begins on a Thursday: 53 ISO weeks, the last one reaching into 2027.
    row("2025-12-28 Sun", QDate(2025, 12, 28), 52, 1);
    row("2025-12-29 Mon", QDate(2025, 12, 29), 1, 1);
    row("2026-01-01 Thu", QDate(2026, 1, 1), 1, 1);
    row("2026-01-04 Sun", QDate(2026, 1, 4), 1, 2);
    row("2026-12-26 Sat", QDate(2026, 12, 26), 52, 52);
    row("2026-12-27 Sun", QDate(2026, 12, 27), 52, 1);
    row("2026-12-28 Mon", QDate(2026, 12, 28), 53, 1);
    row("2027-01-01 Fri", QDate(2027, 1, 1), 53, 1);
    row("2027-01-03 Sun", QDate(2027, 1, 3), 53, 2);
    row("2027-01-04 Mon", QDate(2027, 1, 4), 1, 2);
    row("2027-06-15 Tue", QDate(2027, 6, 15), 24, 25);
    row("2027-12-31 Fri", QDate(2027, 12, 31), 52, 1);
    // 2015 begins on a Thursday: 53 ISO weeks; 2016, a leap year, begins on a Friday:
    // 53 US weeks.
    row("2015-01-01 Thu", QDate(2015, 1, 1), 1, 1);
    row("2015-12-27 Sun", QDate(2015, 12, 27), 52, 1);
    row("2015-12-28 Mon", QDate(2015, 12, 28), 53, 1);
    row("2016-01-01 Fri", QDate(2016, 1, 1), 53, 1);
    row("2016-01-03 Sun", QDate(2016, 1, 3), 53, 2);
    row("2016-01-04 Mon", QDate(2016, 1, 4), 1, 2);
    row("2016-12-31 Sat", QDate(2016, 12, 31), 52, 53);
    row("2017-01-01 Sun", QDate(2017, 1, 1), 52, 1);
    // 2009 begins on a Thursday: 53 ISO weeks.
    row("2008-12-29 Mon", QDate(2008, 12, 29), 1, 1);
    row("2009-01-01 Thu", QDate(2009, 1, 1), 1, 1);
    row("2009-12-27 Sun", QDate(2009, 12, 27), 52, 1);
    row("2009-12-31 Thu", QDate(2009, 12, 31), 53, 1);
    row("2010-01-03 Sun", QDate(2010, 1, 3), 53, 2);
    row("2010-01-04 Mon", QDate(2010, 1, 4), 1, 2);
    row("2010-12-31 Fri", QDate(2010, 12, 31), 52, 1);
}

void TestWeekNumbers::boundaryWeeks()
{
    QFETCH(QDate, day);
    QFETCH(int, isoWeek);
    QFETCH(int, usWeek);
    QCOMPARE(WeekNumber(day, true), isoWeek);
    QCOMPARE(WeekNumber(day, false), usWeek);
}

void TestWeekNumbers::everyDayFollowsTheRules_data()
{
    QTest::addColumn<bool>("weekStartsMonday");
    QTest::newRow("ISO, from Monday") << true;
    QTest::newRow("US, from Sunday") << false;
}

// Day by day from 1900 to 2100: the number changes only on the first day of a week, by
// one or back to 1 after week 52 or 53; week 1 holds 4 January (ISO) or 1 January (US); a
// year has 52 or 53 weeks, 53 exactly when the rules say. A week belongs to the year of
// its Thursday (ISO) or of its Saturday (US).
void TestWeekNumbers::everyDayFollowsTheRules()
{
    QFETCH(bool, weekStartsMonday);
    const int firstDayOfWeek = weekStartsMonday ? Qt::Monday : Qt::Sunday;
    const int daysToYearDay = weekStartsMonday ? 3 : 6; // Thursday or Saturday
    int previousWeek = WeekNumber(QDate(1899, 12, 31), weekStartsMonday);
    QMap<int, int> lastWeekOfYear;
    for (QDate day(1900, 1, 1); day.year() <= 2100; day = day.addDays(1)) {
        const int week = WeekNumber(day, weekStartsMonday);
        const QByteArray where = day.toString(Qt::ISODate).toLatin1();
        if (day.dayOfWeek() != firstDayOfWeek) {
            QVERIFY2(week == previousWeek, where.constData());
        } else if (week == 1) {
            QVERIFY2(previousWeek >= 52, where.constData());
            lastWeekOfYear[day.addDays(daysToYearDay - 7).year()] = previousWeek;
        } else {
            QVERIFY2(week == previousWeek + 1, where.constData());
        }
        previousWeek = week;
    }
    for (int year = 1900; year <= 2100; ++year) {
        const QDate anchor(year, 1, weekStartsMonday ? 4 : 1);
        QCOMPARE(WeekNumber(anchor, weekStartsMonday), 1);
    }
    for (auto it = lastWeekOfYear.cbegin(); it != lastWeekOfYear.cend(); ++it) {
        // Years that begin on a Thursday (ISO) or a Saturday (US), and leap years that
        // begin on the day before.
        const int begins = QDate(it.key(), 1, 1).dayOfWeek();
        const int longYear = weekStartsMonday ? Qt::Thursday : Qt::Saturday;
        const bool long53 =
            begins == longYear || (QDate::isLeapYear(it.key()) && begins == longYear - 1);
        QVERIFY2(it.value() == (long53 ? 53 : 52), qPrintable(QString::number(it.key())));
    }
    QVERIFY(lastWeekOfYear.size() >= 199);
}

void TestWeekNumbers::invalidDate()
{
    QCOMPARE(WeekNumber(QDate(), true), 0);
    QCOMPARE(WeekNumber(QDate(), false), 0);
}

QTEST_GUILESS_MAIN(TestWeekNumbers)
#include "tst_weeknumbers.moc"
