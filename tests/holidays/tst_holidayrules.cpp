// The holiday rules: Easter, each form of date a rule can give, damaged files, and the
// shipped rules against the countries' published lists of public holidays.
#include "holidays/easter.h"
#include "holidays/holidaycalendar.h"
#include "holidays/holidayregistry.h"
#include "holidays/holidayrules.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The dates as "MM-DD" of the days of the year, public ones only unless `all`.
QStringList datesOf(const QList<TComputedHoliday> &days, bool all = false)
{
    // The year is dropped, but the order and any repeats in the list are kept: two holidays on one
    // date give that date twice, as 25 April does in the Italian row for 2011.
    QStringList dates;
    for (const TComputedHoliday &day : days) {
        if (all || day.isPublic)
            dates.append(day.date.toString(u"MM-dd"_s));
    }
    return dates;
}

// Put before the rules under test, this gives a country with two regions and a part, XX-A-P,
// inside XX-A. Its four lines count in line numbers: damagedLines() expects the damaged line at 6,
// so a line added here shifts that number.
const QByteArray kHeader = "country XX Testland | Testland\n"
                           "region XX-A Nord | North\n"
                           "region XX-A-P Teil | Part\n"
                           "region XX-B Süd | South\n";

TCountryRules parse(const QByteArray &rules)
{
    return ParseHolidayRules(kHeader + rules, u"test.rules"_s);
}

} // namespace

class TestHolidayRules : public QObject {
    Q_OBJECT
private slots:
    void easterSunday_data();
    void easterSunday();
    void ruleForms_data();
    void ruleForms();
    void substituteNames();
    void damagedLines_data();
    void damagedLines();
    void hostileFileStaysBounded();
    void boundedProblems_data();
    void boundedProblems();
    void namesWithoutControls_data();
    void namesWithoutControls();
    void shippedRegions_data();
    void shippedRegions();
    void shippedFilesHaveNoProblems();
    void closestCodes();
};

void TestHolidayRules::easterSunday_data()
{
    // The values streamed into a row must follow the order and types of these columns; QFETCH then
    // finds them by name. An invalid QDate means "not compared" for the Orthodox date beside a
    // valid Western one, and "must be invalid" when both are invalid.
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("western");
    QTest::addColumn<QDate>("orthodox");
    // Published dates (Western, then Orthodox in the Gregorian calendar).
    QTest::newRow("1990") << 1990 << QDate(1990, 4, 15) << QDate(1990, 4, 15);
    QTest::newRow("2000") << 2000 << QDate(2000, 4, 23) << QDate(2000, 4, 30);
    QTest::newRow("2008 earliest in range") << 2008 << QDate(2008, 3, 23) << QDate(2008, 4, 27);
    QTest::newRow("2010 same day") << 2010 << QDate(2010, 4, 4) << QDate(2010, 4, 4);
    QTest::newRow("2019") << 2019 << QDate(2019, 4, 21) << QDate(2019, 4, 28);
    QTest::newRow("2021") << 2021 << QDate(2021, 4, 4) << QDate(2021, 5, 2);
    QTest::newRow("2024") << 2024 << QDate(2024, 3, 31) << QDate(2024, 5, 5);
    QTest::newRow("2027") << 2027 << QDate(2027, 3, 28) << QDate(2027, 5, 2);
    QTest::newRow("2038 latest in range") << 2038 << QDate(2038, 4, 25) << QDate(2038, 4, 25);
    QTest::newRow("2100") << 2100 << QDate(2100, 3, 28) << QDate(2100, 5, 2);
    QTest::newRow("1818 earliest possible") << 1818 << QDate(1818, 3, 22) << QDate();
    QTest::newRow("1943 latest possible") << 1943 << QDate(1943, 4, 25) << QDate();
    // The Gregorian calendar began in October 1582, after that year's Easter, so both functions
    // must answer with an invalid date.
    QTest::newRow("before the calendar") << 1582 << QDate() << QDate();
}

void TestHolidayRules::easterSunday()
{
    QFETCH(int, year);
    QFETCH(QDate, western);
    QFETCH(QDate, orthodox);
    QCOMPARE(EasterSunday(year), western);
    // True for 2024, with two valid dates, and for 1582, with two invalid ones; false for 1818 and
    // 1943, where the Western date alone is given.
    if (orthodox.isValid() || !western.isValid())
        QCOMPARE(OrthodoxEasterSunday(year), orthodox);
}

void TestHolidayRules::ruleForms_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("region");
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("dates");

    const auto row = [](const char *name, const QByteArray &rules, const QString &region, int year,
                        const QStringList &dates) {
        QTest::newRow(name) << rules << region << year << dates;
    };
    row("fixed day", "public 12-25 = W | C\n", u"XX"_s, 2027, {u"12-25"_s});
    // A day that exists in some years is a valid rule and gives nothing in the others, unlike
    // 02-30, which damagedLines_data() expects as a problem.
    row("29 February only in leap years", "public 02-29 = S | L\n", u"XX"_s, 2027, {});
    row("29 February in a leap year", "public 02-29 = S | L\n", u"XX"_s, 2028, {u"02-29"_s});
    row("one year only", "public 2022-09-19 = T | F\n", u"XX"_s, 2022, {u"09-19"_s});
    row("one year, another year", "public 2022-09-19 = T | F\n", u"XX"_s, 2023, {});
    row("Easter offsets", "public easter-2 = K | G\npublic easter+60 = F | C\n", u"XX"_s, 2027,
        {u"03-26"_s, u"05-27"_s});
    row("Orthodox Easter Monday", "public orthodox+1 = O | O\n", u"XX"_s, 2024, {u"05-06"_s});
    row("first Monday of May", "public 05/mon#1 = M | M\n", u"XX"_s, 2027, {u"05-03"_s});
    row("fourth Thursday of November", "public 11/thu#4 = T | T\n", u"XX"_s, 2027, {u"11-25"_s});
    // The Mondays of May 2027 are 3, 10, 17, 24 and 31, so "last" is the fifth here, not the
    // fourth.
    row("last Monday of May", "public 05/mon#last = S | S\n", u"XX"_s, 2027, {u"05-31"_s});
    // The Fridays of February 2027 are 5, 12, 19 and 26. A fifth would be 5 March, and the rule
    // must give nothing instead of running on into that month.
    row("a fifth Friday that does not exist", "public 02/fri#5 = F | F\n", u"XX"_s, 2027, {});
    // 23 November 2027 is a Tuesday, 23 November 2022 a Wednesday.
    row("Wednesday before 23 November", "public wed<11-23 = B | R\n", u"XX"_s, 2027, {u"11-17"_s});
    // "<" leaves out the day itself, so the rule goes back a whole week to the 16th. ">=" in the
    // next row includes it: 31 October 2026 is itself a Saturday.
    row("Wednesday before a Wednesday", "public wed<11-23 = B | R\n", u"XX"_s, 2022, {u"11-16"_s});
    row("Saturday on or after 31 October", "public sat>=10-31 = A | A\n", u"XX"_s, 2026,
        {u"10-31"_s});
    // The offset counts from the weekday found: Sunday 5 September 2027 plus four days is Thursday
    // the 9th.
    row("first Sunday of September plus four", "public 09/sun#1+4 = J | J\n", u"XX"_s, 2027,
        {u"09-09"_s});
    // "id" gives a rule a name and "@" takes the date of the rule so named, here Sunday the 19th,
    // plus one day.
    row("a reference", "public 09/sun#3 id bettag = B | B\npublic @bettag+1 = M | M\n", u"XX"_s,
        2027, {u"09-19"_s, u"09-20"_s});
    row("from and until", "public 03-08 from 2019 = F | W\n", u"XX"_s, 2018, {});
    row("from and until, started", "public 03-08 from 2019 = F | W\n", u"XX"_s, 2019, {u"03-08"_s});
    // Without "except", 4 May 2020, the first Monday, would stand beside the one-off 8 May.
    row("except", "public 05/mon#1 except 2020 = M | M\npublic 2020-05-08 = V | V\n", u"XX"_s, 2020,
        {u"05-08"_s});
    // 27 April 2025 is a Sunday: the day moves to the Saturday before.
    row("moved from a Sunday", "public 04-27 move sun-1 = K | K\n", u"XX"_s, 2025, {u"04-26"_s});
    // "move" replaces the day, so 27 April is missing from the row above; "substitute" in the rows
    // below keeps the day and adds another. In 2026 the 27th is a Monday, and sun-1 does not
    // apply.
    row("not moved on a weekday", "public 04-27 move sun-1 = K | K\n", u"XX"_s, 2026, {u"04-27"_s});
    // 25 December 2021 is a Saturday, 26 December a Sunday.
    row("next weekdays after Christmas on a Saturday",
        "public 12-25 substitute next-weekday = W | C\n"
        "public 12-26 substitute next-weekday = S | B\n",
        u"XX"_s, 2021, {u"12-25"_s, u"12-26"_s, u"12-27"_s, u"12-28"_s});
    // A substitute skips weekdays that are already holidays. In the row above the two substitutes
    // fall on Monday the 27th and Tuesday the 28th, not both on the 27th. In 2022 the 25th is a
    // Sunday and Monday the 26th is a holiday itself, so the one substitute falls on Tuesday the
    // 27th.
    row("next weekday after Christmas on a Sunday",
        "public 12-25 substitute next-weekday = W | C\n"
        "public 12-26 substitute next-weekday = S | B\n",
        u"XX"_s, 2022, {u"12-25"_s, u"12-26"_s, u"12-27"_s});
    // 1 January 2022 is a Saturday: observed on Friday 31 December 2021.
    row("observed in the year before", "public 01-01 substitute sat-1,sun+1 = N | N\n", u"XX"_s,
        2021, {u"01-01"_s, u"12-31"_s});
    // Each pair names a weekday and a shift. 4 July 2027 is a Sunday, so sun+1 adds 5 July. In the
    // row above the shift crosses the year: the result for 2021 holds New Year's Day 2021 and also
    // the observed day of the rule's date in 2022.
    row("observed on the Monday after", "public 07-04 substitute sat-1,sun+1 = U | I\n", u"XX"_s,
        2027, {u"07-04"_s, u"07-05"_s});
    row("a region holds its region's rules", "public 08-15 in XX-A = M | A\n", u"XX-A-P"_s, 2027,
        {u"08-15"_s});
    row("a part left out", "public 08-15 in XX-A,!XX-A-P = M | A\n", u"XX-A-P"_s, 2027, {});
    row("another region", "public 08-15 in XX-A = M | A\n", u"XX-B"_s, 2027, {});
    row("the country without a region", "public 08-15 in XX-A = M | A\n", u"XX"_s, 2027, {});
    // ComputeHolidays() does return notable days, as substituteNames() shows; datesOf() drops them
    // because isPublic is false.
    row("a named day is not public", "notable 02-14 = V | V\n", u"XX"_s, 2027, {});
    row("before the rules' first year", "data-from 1990\npublic 01-01 = N | N\n", u"XX"_s, 1989,
        {});
    row("in the rules' first year", "data-from 1990\npublic 01-01 = N | N\n", u"XX"_s, 1990,
        {u"01-01"_s});
    // "#" stands here twice: in mon#1 it belongs to the date, later it starts the comment. Cutting
    // the line at the first one would break the rule.
    row("a comment after a rule", "public 05/mon#1 = M | M # first Monday\n", u"XX"_s, 2027,
        {u"05-03"_s});
}

void TestHolidayRules::ruleForms()
{
    QFETCH(QByteArray, rules);
    QFETCH(QString, region);
    QFETCH(int, year);
    QFETCH(QStringList, dates);
    const TCountryRules country = parse(rules);
    // Checked before the dates, because a refused rule could also give no dates, and the rows that
    // expect an empty list would then pass for the wrong reason.
    QVERIFY(country.problems.isEmpty());
    QCOMPARE(datesOf(ComputeHolidays(country, region, year)), dates);
}

void TestHolidayRules::substituteNames()
{
    TCountryRules country = parse("substitute-label (Ersatztag) | (observed)\n"
                                  "public 07-04 substitute sat-1,sun+1 = Unabhängigkeitstag | "
                                  "Independence Day\n"
                                  "notable 02-14 = Valentinstag | Valentine's Day\n");
    QVERIFY(country.problems.isEmpty());
    // Two rules give three entries: 14 February, the observed 3 July and 4 July itself. The
    // indexes below rely on the order by date. name(true) is the English name, name(false) the
    // German one, and the label is added to the substitute's name alone.
    const QList<TComputedHoliday> days = ComputeHolidays(country, u"XX"_s, 2026);
    QCOMPARE(days.size(), 3);
    QCOMPARE(days.at(0).name(false), u"Valentinstag"_s);
    QVERIFY(!days.at(0).isPublic);
    QCOMPARE(days.at(1).date, QDate(2026, 7, 3)); // 4 July 2026 is a Saturday
    QCOMPARE(days.at(1).name(true), u"Independence Day (observed)"_s);
    QCOMPARE(days.at(1).name(false), u"Unabhängigkeitstag (Ersatztag)"_s);
    QVERIFY(days.at(1).substitute);
    QCOMPARE(days.at(2).name(true), u"Independence Day"_s);
}

void TestHolidayRules::damagedLines_data()
{
    // The line comes without its final line end, which damagedLines() adds. The problem is a piece
    // of the German message, so a change to the wording of a message must be made here too.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("problem");
    QTest::newRow("unknown kind") << QByteArray("holiday 01-01 = N | N")
                                  << u"unbekannte Zeilenart"_s;
    QTest::newRow("impossible date")
        << QByteArray("public 02-30 = N | N") << u"unmögliches Datum"_s;
    QTest::newRow("impossible month")
        << QByteArray("public 13/mon#1 = N | N") << u"unmöglicher Monat"_s;
    QTest::newRow("unknown weekday")
        << QByteArray("public 05/mod#1 = N | N") << u"unbekannter Wochentag"_s;
    QTest::newRow("unknown date") << QByteArray("public christmas = N | N")
                                  << u"unbekanntes Datum"_s;
    QTest::newRow("no English name")
        << QByteArray("public 01-01 = Neujahr") << u"fehlen die Namen"_s;
    QTest::newRow("unknown option")
        << QByteArray("public 01-01 on XX-A = N | N") << u"unbekannte Angabe"_s;
    QTest::newRow("option without value")
        << QByteArray("public 01-01 from = N | N") << u"braucht einen Wert"_s;
    QTest::newRow("region of another country")
        << QByteArray("public 01-01 in DE-BY = N | N") << u"keine Region von XX"_s;
    QTest::newRow("unknown region")
        << QByteArray("public 01-01 in XX-Q = N | N") << u"unbekannte Region XX-Q"_s;
    QTest::newRow("ends before it starts")
        << QByteArray("public 01-01 from 2020 until 2019 = N | N") << u"endet, bevor sie beginnt"_s;
    QTest::newRow("offset too far")
        << QByteArray("public easter+999 = N | N") << u"mehr als 400 Tage"_s;
    QTest::newRow("unknown reference")
        << QByteArray("public @nowhere = N | N") << u"keine Regel hat den Namen"_s;
    QTest::newRow("loop of references")
        << QByteArray("public @b id a = N | N\npublic @a id b = N | N")
        << u"eine Schleife von Verweisen"_s;
    QTest::newRow("bad substitute")
        << QByteArray("public 01-01 substitute monday = N | N") << u"erwartet next-weekday"_s;
    // The header already holds a country line, so this is the second. XX must remain the country,
    // because damagedLines() still computes its dates.
    QTest::newRow("second country") << QByteArray("country YY Y | Y") << u"eine zweite Zeile"_s;
}

// A damaged line is named with its file and line; the file's other rules still hold.
void TestHolidayRules::damagedLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, problem);
    const TCountryRules country =
        parse("public 01-01 = Neujahr | New Year's Day\n" + line + "\npublic 12-25 = W | C\n");
    QVERIFY(!country.problems.isEmpty());
    const THolidayRuleProblem &first = country.problems.first();
    QVERIFY2(first.message.contains(problem), qPrintable(first.message));
    QCOMPARE(first.line, 6); // after the four header lines and the first rule
    QVERIFY(first.text().startsWith(u"test.rules, Zeile 6: "_s));
    QCOMPARE(datesOf(ComputeHolidays(country, u"XX"_s, 2027)),
             QStringList({u"01-01"_s, u"12-25"_s}));
}

void TestHolidayRules::hostileFileStaysBounded()
{
    // Too large: read no further, said once.
    const TCountryRules huge = ParseHolidayRules(QByteArray(MaxRulesFileBytes + 1, 'x'), u"h"_s);
    QCOMPARE(huge.problems.size(), 1);
    QVERIFY(!huge.isValid());

    // Many rules: the first MaxRulesPerFile are taken, the rest named.
    QByteArray many = kHeader;
    for (int i = 0; i < MaxRulesPerFile + 10; ++i)
        many += "public 01-01 = N | N\n";
    const TCountryRules country = ParseHolidayRules(many, u"m"_s);
    QCOMPARE(country.rules.size(), MaxRulesPerFile);
    QCOMPARE(country.problems.size(), 1);
    QCOMPARE(country.problems.first().line, 4 + MaxRulesPerFile + 1);

    // References chained as deep as allowed still give a date.
    QByteArray chain = kHeader + "public 01-01 id r0 = N | N\n";
    for (int i = 1; i < MaxReferenceDepth; ++i)
        chain += QByteArray("public @r") + QByteArray::number(i - 1) + "+1 id r" +
                 QByteArray::number(i) + " = N | N\n";
    const TCountryRules chained = ParseHolidayRules(chain, u"c"_s);
    QVERIFY(chained.problems.isEmpty());
    QCOMPARE(ComputeHolidays(chained, u"XX"_s, 2027).size(), MaxReferenceDepth);
}

// A file too large, full of junk or of too many rules keeps the rules it holds before the
// limit and names its problems in a bounded list: the first MaxProblemsPerFile, then one
// line that counts the rest.
void TestHolidayRules::boundedProblems_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rules");
    QTest::addColumn<QStringList>("problems"); // a phrase of each, in order

    const QByteArray rule = "public 01-01 = Neujahr | New Year's Day\n";
    // The limit falls inside the second rule, after a long comment line.
    QByteArray cutInRule = kHeader + rule + "# ";
    cutInRule += QByteArray(MaxRulesFileBytes - 5 - cutInRule.size() - 1, 'x') + '\n';
    cutInRule += "public 12-25 = W | C\n";
    QTest::newRow("larger than the limit, cut in a rule")
        << cutInRule << 1 << QStringList{u"größer als 1 MB; nur ihre ersten 6 Zeilen"_s};

    // A megabyte of junk lines: what is read of it is named in 20 lines and a count.
    const QByteArray junk = "junk\n";
    QByteArray junkFile = kHeader + rule;
    const int junkRead = int((MaxRulesFileBytes - junkFile.size()) / junk.size());
    junkFile += junk.repeated(junkRead + 100);
    QTest::newRow("a megabyte of junk")
        << junkFile << 1
        << QStringList{u"größer als 1 MB; nur ihre ersten %1 Zeilen"_s.arg(5 + junkRead)} +
               QStringList(MaxProblemsPerFile - 1, u"unbekannte Zeilenart \"junk\""_s) +
               QStringList{u"und %1 weitere Zeilen"_s.arg(junkRead - (MaxProblemsPerFile - 1))};

    QTest::newRow("many junk lines")
        << kHeader + junk.repeated(100) + rule << 1
        << QStringList(MaxProblemsPerFile, u"unbekannte Zeilenart \"junk\""_s) +
               QStringList{u"und 80 weitere Zeilen"_s};

    // The rules past the limit are named once; the junk after them still is.
    QTest::newRow("too many rules among junk")
        << kHeader + rule.repeated(MaxRulesPerFile + 2000) + junk.repeated(3) << MaxRulesPerFile
        << QStringList{u"mehr als 5000 Regeln: diese und die folgenden"_s} +
               QStringList(3, u"unbekannte Zeilenart"_s);
}

void TestHolidayRules::boundedProblems()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rules);
    QFETCH(QStringList, problems);
    const TCountryRules country = ParseHolidayRules(content, u"big.rules"_s);
    QVERIFY(country.isValid());
    QCOMPARE(country.rules.size(), rules);
    QStringList messages;
    for (const THolidayRuleProblem &problem : country.problems)
        messages.append(problem.text());
    QCOMPARE(messages.size(), problems.size());
    for (qsizetype i = 0; i < problems.size(); ++i) {
        QVERIFY2(messages.at(i).contains(problems.at(i)), qPrintable(messages.at(i)));
        // A problem of the whole file names no line.
        if (country.problems.at(i).line == 0)
            QCOMPARE(messages.at(i), u"big.rules: "_s + country.problems.at(i).message);
    }
}

// Names lose control characters and the controls of bidirectional text, for every
// consumer: the page, the holidays list, the command line's output.
void TestHolidayRules::namesWithoutControls_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::newRow("zero byte") << u"public 01-01 = Neu\0jahr | New\0 Year"_s << u"Neujahr"_s
                               << u"New Year"_s;
    QTest::newRow("escape sequence") << u"public 01-01 = Neujahr\x1b[2J | \x1b]0;x\x07New Year"_s
                                     << u"Neujahr[2J"_s << u"]0;xNew Year"_s;
    QTest::newRow("right-to-left override")
        << u"public 01-01 = Neu\u202Ejahr | New Year\u202C"_s << u"Neujahr"_s << u"New Year"_s;
    QTest::newRow("isolates and marks")
        << u"public 01-01 = \u2067Neu\u2069jahr\u200F | \u061CNew\u200E Year\u2066"_s
        << u"Neujahr"_s << u"New Year"_s;
    QTest::newRow("C1 control and DEL")
        << u"public 01-01 = Neu\u009Bjahr | New\u007F Year"_s << u"Neujahr"_s << u"New Year"_s;
    QTest::newRow("a control between words leaves one space")
        << u"public 01-01 = Neu \x01 jahr | New Year"_s << u"Neu jahr"_s << u"New Year"_s;
}

void TestHolidayRules::namesWithoutControls()
{
    QFETCH(QString, line);
    QFETCH(QString, german);
    QFETCH(QString, english);
    const TCountryRules country = parse(line.toUtf8() + '\n');
    QVERIFY(country.problems.isEmpty());
    QCOMPARE(country.rules.size(), 1);
    QCOMPARE(country.rules.first().nameDe, german);
    QCOMPARE(country.rules.first().nameEn, english);
    const QList<TComputedHoliday> days = ComputeHolidays(country, u"XX"_s, 2027);
    QCOMPARE(days.size(), 1);
    QCOMPARE(days.first().name(true), english);
}

void TestHolidayRules::shippedRegions_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("dates");
    // The public holidays as the states' and countries' official lists give them.
    const auto row = [](const QString &region, int year, const QStringList &dates) {
        QTest::addRow("%s %d", qPrintable(region), year) << region << year << dates;
    };
    // Nothing before the rules' first year: no German Unity Day in 1989, no Presidents' Day
    // in 1583; Veterans Day on the fourth Monday of October until 1977.
    row(u"DE"_s, 1989, {});
    row(u"DE-BY"_s, 1900, {});
    row(u"PL"_s, 1985, {});
    row(u"US"_s, 1583, {});
    // 27 October 1975 is the fourth Monday, after the 6th, 13th and 20th, and 11 November is
    // missing for that reason.
    row(u"US"_s, 1975,
        {u"01-01"_s, u"02-17"_s, u"05-26"_s, u"07-04"_s, u"09-01"_s, u"10-13"_s, u"10-27"_s,
         u"11-27"_s, u"12-25"_s});
    // Berlin: International Women's Day from 2019.
    row(u"DE-BE"_s, 2018,
        {u"01-01"_s, u"03-30"_s, u"04-02"_s, u"05-01"_s, u"05-10"_s, u"05-21"_s, u"10-03"_s,
         u"12-25"_s, u"12-26"_s});
    row(u"DE-BE"_s, 2019,
        {u"01-01"_s, u"03-08"_s, u"04-19"_s, u"04-22"_s, u"05-01"_s, u"05-30"_s, u"06-10"_s,
         u"10-03"_s, u"12-25"_s, u"12-26"_s});
    // Mecklenburg-Vorpommern: International Women's Day from 2023.
    row(u"DE-MV"_s, 2022,
        {u"01-01"_s, u"04-15"_s, u"04-18"_s, u"05-01"_s, u"05-26"_s, u"06-06"_s, u"10-03"_s,
         u"10-31"_s, u"12-25"_s, u"12-26"_s});
    row(u"DE-MV"_s, 2023,
        {u"01-01"_s, u"03-08"_s, u"04-07"_s, u"04-10"_s, u"05-01"_s, u"05-18"_s, u"05-29"_s,
         u"10-03"_s, u"10-31"_s, u"12-25"_s, u"12-26"_s});
    // Thuringia: World Children's Day from 2019.
    row(u"DE-TH"_s, 2018,
        {u"01-01"_s, u"03-30"_s, u"04-02"_s, u"05-01"_s, u"05-10"_s, u"05-21"_s, u"10-03"_s,
         u"10-31"_s, u"12-25"_s, u"12-26"_s});
    row(u"DE-TH"_s, 2019,
        {u"01-01"_s, u"04-19"_s, u"04-22"_s, u"05-01"_s, u"05-30"_s, u"06-10"_s, u"09-20"_s,
         u"10-03"_s, u"10-31"_s, u"12-25"_s, u"12-26"_s});
    // Saxony: Repentance Day; Hamburg: Reformation Day 2017 only once before 2018.
    row(u"DE-SN"_s, 2027,
        {u"01-01"_s, u"03-26"_s, u"03-29"_s, u"05-01"_s, u"05-06"_s, u"05-17"_s, u"10-03"_s,
         u"10-31"_s, u"11-17"_s, u"12-25"_s, u"12-26"_s});
    row(u"DE-HH"_s, 2017,
        {u"01-01"_s, u"04-14"_s, u"04-17"_s, u"05-01"_s, u"05-25"_s, u"06-05"_s, u"10-03"_s,
         u"10-31"_s, u"12-25"_s, u"12-26"_s});
    row(u"DE-BY"_s, 2027,
        {u"01-01"_s, u"01-06"_s, u"03-26"_s, u"03-29"_s, u"05-01"_s, u"05-06"_s, u"05-17"_s,
         u"05-27"_s, u"08-15"_s, u"10-03"_s, u"11-01"_s, u"12-25"_s, u"12-26"_s});
    // Bavaria in the year of the one-off Reformation Day; Berlin in the one-off 8 May 2020.
    row(u"DE-BY"_s, 2017,
        {u"01-01"_s, u"01-06"_s, u"04-14"_s, u"04-17"_s, u"05-01"_s, u"05-25"_s, u"06-05"_s,
         u"06-15"_s, u"08-15"_s, u"10-03"_s, u"10-31"_s, u"11-01"_s, u"12-25"_s, u"12-26"_s});
    row(u"DE-BE"_s, 2020,
        {u"01-01"_s, u"03-08"_s, u"04-10"_s, u"04-13"_s, u"05-01"_s, u"05-08"_s, u"05-21"_s,
         u"06-01"_s, u"10-03"_s, u"12-25"_s, u"12-26"_s});
    // Vienna in the first year without Good Friday for some churches.
    row(u"AT-9"_s, 2019,
        {u"01-01"_s, u"01-06"_s, u"04-22"_s, u"05-01"_s, u"05-30"_s, u"06-10"_s, u"06-20"_s,
         u"08-15"_s, u"10-26"_s, u"11-01"_s, u"12-08"_s, u"12-25"_s, u"12-26"_s});
    // Zurich has Labour Day and St Stephen's Day; Ticino no Good Friday but its saints' days;
    // Vaud its Monday after the federal day of thanksgiving.
    row(u"CH-ZH"_s, 2027,
        {u"01-01"_s, u"03-26"_s, u"03-29"_s, u"05-01"_s, u"05-06"_s, u"05-17"_s, u"08-01"_s,
         u"12-25"_s, u"12-26"_s});
    row(u"CH-TI"_s, 2027,
        {u"01-01"_s, u"01-06"_s, u"03-19"_s, u"03-29"_s, u"05-01"_s, u"05-06"_s, u"05-17"_s,
         u"05-27"_s, u"06-29"_s, u"08-01"_s, u"08-15"_s, u"11-01"_s, u"12-08"_s, u"12-25"_s,
         u"12-26"_s});
    // The third Sunday of September 2023 is the 17th, so the Monday after it is the 18th.
    row(u"CH-VD"_s, 2023,
        {u"01-01"_s, u"01-02"_s, u"04-07"_s, u"04-10"_s, u"05-18"_s, u"05-29"_s, u"08-01"_s,
         u"09-18"_s, u"12-25"_s});
    // Moselle keeps Good Friday and St Stephen's Day.
    row(u"FR-57"_s, 2027,
        {u"01-01"_s, u"03-26"_s, u"03-29"_s, u"05-01"_s, u"05-06"_s, u"05-08"_s, u"05-17"_s,
         u"07-14"_s, u"08-15"_s, u"11-01"_s, u"11-11"_s, u"12-25"_s, u"12-26"_s});
    // King's Day on a Sunday moves to the Saturday before.
    row(u"NL-NH"_s, 2014,
        {u"01-01"_s, u"04-20"_s, u"04-21"_s, u"04-26"_s, u"05-05"_s, u"05-29"_s, u"06-08"_s,
         u"06-09"_s, u"12-25"_s, u"12-26"_s});
    // Italy's one-off 17 March 2011; Easter Monday on Liberation Day names the day twice.
    row(u"IT-62"_s, 2011,
        {u"01-01"_s, u"01-06"_s, u"03-17"_s, u"04-24"_s, u"04-25"_s, u"04-25"_s, u"05-01"_s,
         u"06-02"_s, u"08-15"_s, u"11-01"_s, u"12-08"_s, u"12-25"_s, u"12-26"_s});
    // Luxembourg's first Europe Day; Poland's Christmas Eve from 2025.
    row(u"LU-LU"_s, 2019,
        {u"01-01"_s, u"04-22"_s, u"05-01"_s, u"05-09"_s, u"05-30"_s, u"06-10"_s, u"06-23"_s,
         u"08-15"_s, u"11-01"_s, u"12-25"_s, u"12-26"_s});
    row(u"PL"_s, 2025,
        {u"01-01"_s, u"01-06"_s, u"04-20"_s, u"04-21"_s, u"05-01"_s, u"05-03"_s, u"06-08"_s,
         u"06-19"_s, u"08-15"_s, u"11-01"_s, u"11-11"_s, u"12-24"_s, u"12-25"_s, u"12-26"_s});
    // The official lists name the days off; the holiday's own day on a weekend is marked too:
    // England 2020 (early May moved to VE Day, Boxing Day on a Saturday), Scotland 2022
    // (New Year and 2 January on a weekend, the Jubilee and the Queen's funeral), the
    // United States 2021 (observed days, New Year's Day 2022 on 31 December).
    row(u"GB-ENG"_s, 2020,
        {u"01-01"_s, u"04-10"_s, u"04-13"_s, u"05-08"_s, u"05-25"_s, u"08-31"_s, u"12-25"_s,
         u"12-26"_s, u"12-28"_s});
    // 1 and 2 January are a Saturday and a Sunday, which makes the 3rd and 4th days off. 25
    // December is a Sunday and Monday the 26th is a holiday already, so the day off moves on to
    // the 27th.
    row(u"GB-SCT"_s, 2022,
        {u"01-01"_s, u"01-02"_s, u"01-03"_s, u"01-04"_s, u"04-15"_s, u"05-02"_s, u"06-02"_s,
         u"06-03"_s, u"08-01"_s, u"09-19"_s, u"11-30"_s, u"12-25"_s, u"12-26"_s, u"12-27"_s});
    // Four dates are observed days: 18 June for Saturday the 19th, 5 July for Sunday the 4th, 24
    // December for Saturday the 25th, and 31 December for Saturday 1 January 2022.
    row(u"US"_s, 2021,
        {u"01-01"_s, u"01-18"_s, u"02-15"_s, u"05-31"_s, u"06-18"_s, u"06-19"_s, u"07-04"_s,
         u"07-05"_s, u"09-06"_s, u"10-11"_s, u"11-11"_s, u"11-25"_s, u"12-24"_s, u"12-25"_s,
         u"12-31"_s});
}

void TestHolidayRules::shippedRegions()
{
    QFETCH(QString, region);
    QFETCH(int, year);
    QFETCH(QStringList, dates);
    // Static, because this slot runs once per row: the registry is built on the first row and
    // shared by the rest.
    static const THolidayRegistry shipped(QStringLiteral(KVP_SOURCE_DATA_DIR "/holidays"));
    // An unknown code has to fail here, since in the rows that expect no dates it could otherwise
    // pass for a match.
    QVERIFY2(shipped.knows(region), qPrintable(region));
    QCOMPARE(datesOf(shipped.holidays(region, year)), dates);
}

void TestHolidayRules::shippedFilesHaveNoProblems()
{
    const THolidayRegistry shipped(QStringLiteral(KVP_SOURCE_DATA_DIR "/holidays"));
    // The texts are collected first, so that a failure shows every problem with its file and line
    // at once.
    QStringList problems;
    for (const THolidayRuleProblem &problem : shipped.problems())
        problems.append(problem.text());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // A registry that found no rules at all could also report no problems, so at least one country
    // must be there.
    QVERIFY(shipped.countries().size() >= 1);
}

void TestHolidayRules::closestCodes()
{
    const THolidayRegistry shipped(QStringLiteral(KVP_SOURCE_DATA_DIR "/holidays"));
    // DE-BX differs from DE-BY by one letter, and the real code must be among the suggestions. For
    // a code that is wrong in its case alone, the right one must come first: startsWith() on a
    // list compares its first element.
    QVERIFY(!shipped.knows(u"DE-BX"_s));
    QVERIFY(shipped.closestCodes(u"DE-BX"_s).contains(u"DE-BY"_s));
    QVERIFY(shipped.closestCodes(u"de-by"_s).startsWith(u"DE-BY"_s));
}

QTEST_GUILESS_MAIN(TestHolidayRules)
#include "tst_holidayrules.moc"
