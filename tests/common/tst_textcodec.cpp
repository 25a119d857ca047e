/*
 * Checks how raw bytes become text and back, and how integers, dates and decimals are read from
 * text under different locales. Most tests come in pairs: a function ending in _data fills a
 * table, and Qt Test runs its partner once per row, fetching columns by name, so the names and
 * types on both sides must agree. The tests share no state, so their order does not matter.
 * Rejected input has its own rows beside the accepted ones.
 */
#include "common/regionalformat.h"
#include "common/textcodec.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void decode_data()
    {
        // The rows wrap their literals in QByteArray because a bare C string would be stored as a
        // QString and no longer match this column's type.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Urlaub") << u"Urlaub"_s;
        // The literal is split after \xdf because a hex escape takes in as many hex digits as
        // follow: joined up, the letter e would become part of the escape.
        QTest::newRow("windows-1252") << QByteArray("Gr\xfc\xdf"
                                                    "e \x80 \x85")
                                      << u"Grüße € …"_s;
        // Windows-1252 assigns no character to 0x81; it decodes to the code point of the same
        // number, so the byte is not lost.
        QTest::newRow("undefined byte") << QByteArray("\x81") << QString(QChar(0x81));
        QTest::newRow("utf-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                             "e \xe6\x9d\xb1")
                               << u"Grüße 東"_s;
        // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte (0x80 to 0xBF),
        // so both bytes are read as Windows-1252.
        QTest::newRow("broken utf-8 is 1252") << QByteArray("\xc3\x28") << u"Ã("_s;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(TextCodec::decode(bytes), text);
    }

    void encodeChoosesWindows1252WhenEverythingFits()
    {
        QCOMPARE(TextCodec::encode(u"Grüße € “x”"_s), QByteArray("Gr\xfc\xdf"
                                                                 "e \x80 \x93x\x94"));
        // Windows-1252 has ó but neither Ł nor ź; one character that does not fit turns the whole
        // text to UTF-8.
        QCOMPARE(TextCodec::encode(u"Łódź"_s), u"Łódź"_s.toUtf8());
    }

    void everyWindows1252ByteRoundTrips()
    {
        QByteArray all;
        // The counter is an int because a char could never reach 256. Zero is left out, while the
        // unassigned bytes such as 0x81 are included and must survive too.
        for (int b = 1; b < 256; ++b)
            all += char(b);
        const QString text = TextCodec::fromWindows1252(all);
        QByteArray back;
        QVERIFY(TextCodec::toWindows1252(text, &back));
        QCOMPARE(back, all);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint32>("value");
        QTest::newRow("decimal") << u"42"_s << true << 42;
        QTest::newRow("negative") << u"-16777208"_s << true << -16777208;
        QTest::newRow("0x") << u"0x1A"_s << true << 26;
        QTest::newRow("dollar") << u"$ff"_s << true << 255;
        // Hex digits fill the 32 bits as they stand, so $FFFFFFFF is -1 in two's complement; the
        // next row needs 33 bits and is refused.
        QTest::newRow("32 bits") << u"$FFFFFFFF"_s << true << -1;
        QTest::newRow("too wide") << u"$1FFFFFFFF"_s << false << 0;
        QTest::newRow("out of range") << u"4294967296"_s << false << 0;
        QTest::newRow("bare prefix") << u"0x"_s << false << 0;
        QTest::newRow("text") << u"abc"_s << false << 0;
        QTest::newRow("decimal point") << u"1.5"_s << false << 0;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint32, value);
        qint32 parsed = 0;
        QCOMPARE(RegionalFormat::parseInteger(text, &parsed), valid);
        // The 0 in the rows of refused texts is only a filler and is not compared.
        if (valid)
            QCOMPARE(parsed, value);
    }

    void shortDateFormatsHaveFourDigitYears_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("format");
        QTest::newRow("german") << QLocale(QLocale::German, QLocale::Germany) << u"dd.MM.yyyy"_s;
        QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << u"M/d/yyyy"_s;
        QTest::newRow("british") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 << u"dd/MM/yyyy"_s;
    }
    void shortDateFormatsHaveFourDigitYears()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, format);
        QCOMPARE(RegionalFormat::shortDateFormat(locale), format);
        // Day and month are both below 13, so swapping them would show up as 3 April. The year
        // would not reveal a two-digit format, since 87 reads as 1987 again; the comparison of the
        // format above catches that.
        QCOMPARE(RegionalFormat::parseDate(RegionalFormat::formatDate(QDate(1987, 3, 4), locale),
                                           locale),
                 QDate(1987, 3, 4));
    }

    // A file from other regional settings keeps its dates: the user's form first, then
    // the common forms; two-digit years are 2000 to 2079 or 1980 to 1999.
    void datesInAnyCommonForm_data()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale c = QLocale::c();
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("german, own form") << german << u"01.03.2024"_s << QDate(2024, 3, 1);
        QTest::newRow("german, no zeros") << german << u"1.3.2024"_s << QDate(2024, 3, 1);
        // The dots decide for day first even under an English locale: this is 1 March, not 3
        // January. With slashes, the month comes first under the German locale too.
        QTest::newRow("german file, english") << english << u"01.03.2024"_s << QDate(2024, 3, 1);
        QTest::newRow("german file, C") << c << u"01.03.2024"_s << QDate(2024, 3, 1);
        QTest::newRow("english file, german") << german << u"3/1/2024"_s << QDate(2024, 3, 1);
        QTest::newRow("iso, german") << german << u"2024-03-01"_s << QDate(2024, 3, 1);
        QTest::newRow("two digits, 2024") << english << u"01.03.24"_s << QDate(2024, 3, 1);
        // This row and the next sit on either side of the century boundary: 79 gives 2079, 80
        // gives 1980.
        QTest::newRow("two digits, 2079") << german << u"01.03.79"_s << QDate(2079, 3, 1);
        QTest::newRow("two digits, 1980") << german << u"01.03.80"_s << QDate(1980, 3, 1);
        QTest::newRow("american two digits") << german << u"3/1/99"_s << QDate(1999, 3, 1);
        QTest::newRow("spaces around") << german << u" 01.03.2024 "_s << QDate(2024, 3, 1);
        QTest::newRow("no date") << german << u"morgen"_s << QDate();
        // An impossible day yields a null date and does not roll over into March.
        QTest::newRow("no such day") << german << u"31.02.2024"_s << QDate();
        QTest::newRow("empty") << english << QString() << QDate();
    }
    void datesInAnyCommonForm()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(RegionalFormat::parseDate(text, locale), date);
    }

    // Decimals with either separator; a group separator never reads as one.
    void decimalsWithEitherSeparator_data()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("german, own") << german << u"2,5"_s << true << 2.5;
        // The point is the German group separator, yet the text reads as 1.125 and not as 1125.
        QTest::newRow("german, point") << german << u"1.125"_s << true << 1.125;
        QTest::newRow("english, own") << english << u"0.125"_s << true << 0.125;
        QTest::newRow("english, comma") << english << u"0,125"_s << true << 0.125;
        QTest::newRow("C, comma") << QLocale::c() << u"2,5"_s << true << 2.5;
        QTest::newRow("whole number") << english << u"10"_s << true << 10.0;
        QTest::newRow("negative") << german << u"-0,5"_s << true << -0.5;
        QTest::newRow("both separators") << english << u"1,000.5"_s << false << 0.0;
        QTest::newRow("german groups") << german << u"1.000,5"_s << false << 0.0;
        QTest::newRow("text") << german << u"zehn"_s << false << 0.0;
    }
    void decimalsWithEitherSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        // No row expects -1, so it shows whether the parser wrote a result: after a refused text
        // it must still be there.
        double parsed = -1;
        QCOMPARE(RegionalFormat::parseDecimal(text, locale, &parsed), valid);
        QCOMPARE(parsed, valid ? value : -1.0);
    }
};

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
