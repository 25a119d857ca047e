#include "render/holidays.h"
#include "render/monthimage.h"
#include "render/pictureeffect.h"
#include "support/picturefactory.h"
#include "testsupport.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// The geometry of the box style, as the grid computes it, to sample pixels.
struct BoxGeometry {
    int cw, ch, e, x0, y, p;
    QRect cell(int column, int row) const
    {
        return QRect(x0 + column * cw, row - e / 2, cw + 1, ch + e / 2 + e % 2 + e / 2);
    }
};

BoxGeometry boxGeometry(int w, int h)
{
    BoxGeometry g;
    g.cw = int(std::nearbyint(w * 0.9 / 7));
    g.ch = int(std::nearbyint((h - 4) / 8.0));
    g.e = int(std::nearbyint(g.ch / 5.0));
    g.x0 = w / 2 - (7 * g.cw + 1) / 2;
    g.y = g.e;
    g.p = g.ch + g.e;
    return g;
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}

// Counts pixels matching a test inside a rectangle.
int count(const QImage &image, const QRect &rect, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

TMonthImage grid(TCalendarStyle style, QDate month, int w = 700, int h = 320)
{
    TMonthImage image(w, h);
    image.Locale = german();
    image.IncludeMonthName = false;
    image.StartDate = QDateTime(month, QTime(0, 0));
    image.Style = style;
    image.Font.Font.setFamily(u"DejaVu Sans"_s);
    return image;
}

} // namespace

class TestMonthImage : public QObject {
    Q_OBJECT

private slots:
    void firstColumn_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("column");
        // February 2026 begins on a Sunday.
        QTest::newRow("sunday, weeks from monday") << QDate(2026, 2, 1) << 1 << 6;
        QTest::newRow("sunday, weeks from sunday") << QDate(2026, 2, 1) << 0 << 0;
        QTest::newRow("thursday, monday") << QDate(2026, 1, 1) << 1 << 3;
        QTest::newRow("thursday, sunday") << QDate(2026, 1, 1) << 0 << 4;
        QTest::newRow("monday, monday") << QDate(2026, 6, 1) << 1 << 0;
    }
    void firstColumn()
    {
        QFETCH(QDate, first);
        QFETCH(int, firstDay);
        QFETCH(int, column);
        QCOMPARE(TMonthImage::FirstColumn(first, firstDay), column);
    }

    void darken()
    {
        QCOMPARE(TMonthImage::Darken(Qt::white, 10), QColor(230, 230, 230));
        QCOMPARE(TMonthImage::Darken(QColor(100, 50, 7), 0), QColor(100, 50, 7));
        QCOMPARE(TMonthImage::Darken(QColor(100, 50, 7), 50), QColor(50, 25, 4));
    }

    // The bisection keeps its last probe: the measurement matches the target or lies
    // one point above it.
    void fitFontSizeKeepsLastProbe()
    {
        QImage device(10, 10, QImage::Format_RGB32);
        QFont font(u"DejaVu Sans"_s);
        const auto height = [&](const QFont &f) { return QFontMetrics(f, &device).height(); };
        const int size = TMonthImage::FitFontSize(font, 40, height);
        QCOMPARE(font.pointSize(), size);
        QFont below = font;
        below.setPointSize(size - 1);
        QVERIFY(height(below) <= 40);
        QFont above = font;
        above.setPointSize(size + 1);
        QVERIFY(height(above) > 40);
    }

    void boxHeaderIsShadedAndFramed()
    {
        TMonthImage image = grid(csBlock, QDate(2026, 2, 1));
        image.DrawMonth();
        const BoxGeometry g = boxGeometry(700, 320);
        for (int c = 0; c < 7; ++c) {
            const QRect cell = g.cell(c, g.y);
            QCOMPARE(image.Image().pixel(cell.left() + 3, cell.top() + 2), qRgb(230, 230, 230));
            QCOMPARE(image.Image().pixel(cell.left(), cell.center().y()), qRgb(0, 0, 0));
        }
        // Day cells are framed but not shaded: February 2, a Monday, opens the second row.
        const QRect day = g.cell(0, g.y + g.p - 1 + g.p - 1);
        QCOMPARE(image.Image().pixel(day.left() + 3, day.bottom() - 2), qRgb(255, 255, 255));
        QCOMPARE(image.Image().pixel(day.left(), day.center().y()), qRgb(0, 0, 0));
    }

    void sundaysAndHolidaysAreRed()
    {
        // March 2026: the 1st is a Sunday (column 6), the 5th a Thursday made a holiday.
        const THolyArray holidays{{QDate(2026, 3, 5), u"Feiertag"_s}};
        for (const TCalendarStyle style : {csClassic, csBlock}) {
            TMonthImage image = grid(style, QDate(2026, 3, 1));
            image.Holidays = &holidays;
            image.DrawMonth();
            const QImage &bitmap = image.Image();
            QVERIFY(count(bitmap, bitmap.rect(), isRed) > 0);
            if (style != csBlock)
                continue;
            const BoxGeometry g = boxGeometry(700, 320);
            const int firstRow = g.y + g.p - 1;
            QVERIFY(count(bitmap, g.cell(6, firstRow), isRed) > 0); // the 1st, Sunday
            const int secondRow = firstRow + g.p - 1;
            QVERIFY(count(bitmap, g.cell(3, secondRow), isRed) > 0); // the 5th, holiday
            QCOMPARE(count(bitmap, g.cell(2, secondRow), isRed), 0); // the 4th
            // The holiday's name is written in its cell, below the number.
            const QRect nameArea = g.cell(3, secondRow).adjusted(1, g.ch / 2, -1, -1);
            QVERIFY(count(bitmap, nameArea, [](QRgb c) { return qGray(c) < 128; }) > 0);
        }
    }

    void classicShowsNoHolidayNames()
    {
        const THolyArray holidays{{QDate(2026, 3, 5), u"Feiertag"_s}};
        TMonthImage with = grid(csClassic, QDate(2026, 3, 1));
        with.Holidays = &holidays;
        with.SundayRed = false;
        with.DrawMonth();
        TMonthImage without = grid(csClassic, QDate(2026, 3, 1));
        without.SundayRed = false;
        without.DrawMonth();
        // Only the colour of the 5th differs: no name is written anywhere.
        QRect differing;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 700; ++x)
                if (with.Image().pixel(x, y) != without.Image().pixel(x, y))
                    differing |= QRect(x, y, 1, 1);
        // The grid's font is fitted to a ninth of the height (about 34 pixels here): a
        // name such as "Feiertag" would be far wider than one number.
        QVERIFY(!differing.isEmpty());
        QVERIFY(differing.width() <= 40);
        QVERIFY(differing.height() <= 40);
    }

    void startDayLeavesEarlierCellsEmpty()
    {
        TMonthImage image = grid(csBlock, QDate(2026, 2, 1));
        image.StartDay = 15;
        image.DrawMonth();
        const BoxGeometry g = boxGeometry(700, 320);
        const int firstRow = g.y + g.p - 1;
        // The 1st (Sunday, column 6, first row) is neither framed nor numbered.
        const QRect first = g.cell(6, firstRow);
        QCOMPARE(count(image.Image(), first.adjusted(1, 1, -1, -2),
                       [](QRgb c) { return c != qRgb(255, 255, 255); }),
                 0);
        // The 15th is a Sunday as well and keeps its column, three rows further down.
        const QRect fifteenth = g.cell(6, firstRow + 2 * (g.p - 1));
        QCOMPARE(image.Image().pixel(fifteenth.right(), fifteenth.center().y()), qRgb(0, 0, 0));
    }

    // With many holidays the line style starts a second list column right of the first.
    void lineStyleSecondHolidayColumn()
    {
        THolyArray holidays;
        for (int d = 1; d <= 12; ++d)
            holidays.append(THoliday{QDate(2026, 7, d), u"Ein Feiertag"_s});
        TMonthImage image = grid(csLine, QDate(2026, 7, 1), 1400, 260);
        image.Holidays = &holidays;
        image.DrawMonth();
        const QImage &bitmap = image.Image();
        // Text columns of the lower part, where the list stands.
        QList<int> inkColumns;
        for (int x = 0; x < bitmap.width(); ++x)
            if (count(bitmap, QRect(x, 110, 1, 150), [](QRgb c) { return qGray(c) < 160; }) > 0)
                inkColumns << x;
        QVERIFY(!inkColumns.isEmpty());
        int gaps = 0;
        for (int i = 1; i < inkColumns.size(); ++i)
            gaps += inkColumns[i] - inkColumns[i - 1] > 15 ? 1 : 0;
        QVERIFY2(gaps >= 1, "the holiday list has one column only");
    }

    void lineStyleWeekdaysAreBlack()
    {
        TMonthImage image = grid(csLine, QDate(2026, 7, 1), 1400, 120);
        image.Font.Color = 0x00FF0000; // blue
        image.SundayRed = false;
        image.DrawMonth();
        const QImage &bitmap = image.Image();
        const int half = bitmap.height() / 3;
        const auto blue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 80; };
        QVERIFY(count(bitmap, QRect(0, 0, 1400, half), blue) > 0);      // numbers
        QCOMPARE(count(bitmap, QRect(0, half + 6, 1400, 40), blue), 0); // day names
    }

    void holidaysFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QDate>>("dates");
        QTest::newRow("month first in any locale")
            << QByteArray("12/24/2008;X\r\n") << QStringList{u"X"_s}
            << QList<QDate>{QDate(2008, 12, 24)};
        QTest::newRow("switch to month first")
            << QByteArray("24.12.2008;A\r\n12/31/2008;B\r\n01.01.2009;C\r\n")
            << QStringList{u"A"_s, u"B"_s}
            << QList<QDate>{QDate(2008, 12, 24), QDate(2008, 12, 31)};
        QTest::newRow("no name") << QByteArray("24.12.2008\r\n") << QStringList{u"./."_s}
                                 << QList<QDate>{QDate(2008, 12, 24)};
        QTest::newRow("third field ignored")
            << QByteArray("24.12.2008;A;B\n\n") << QStringList{u"A"_s}
            << QList<QDate>{QDate(2008, 12, 24)};
        QTest::newRow("unreadable date skipped")
            << QByteArray("Weihnachten;A\r\n1.1.2009;Neujahr\r\n") << QStringList{u"Neujahr"_s}
            << QList<QDate>{QDate(2009, 1, 1)};
        QTest::newRow("long name cut")
            << QByteArray("24.12.2008;") + QByteArray(300, 'n') + "\r\n"
            << QStringList{QString(255, u'n')} << QList<QDate>{QDate(2008, 12, 24)};
    }
    void holidaysFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QFETCH(QList<QDate>, dates);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"holidays.txt"_s);
        QVERIFY(writeAll(path, file));
        THolyArray table{{QDate(2000, 1, 1), u"old"_s}};
        QVERIFY(LoadHolidays(path, german(), table));
        QStringList readNames;
        QList<QDate> readDates;
        for (const THoliday &h : table) {
            readNames << h.Name;
            readDates << h.Date;
        }
        QCOMPARE(readNames, names);
        QCOMPARE(readDates, dates);
    }

    void missingHolidaysFileKeepsTable()
    {
        THolyArray table{{QDate(2000, 1, 1), u"old"_s}};
        QVERIFY(!LoadHolidays(u"/nonexistent/holidays.txt"_s, german(), table));
        QCOMPARE(table.size(), 1);
    }

    void shippedHolidaysReadInAnyLocale()
    {
        for (const QLocale &locale : {german(), english()}) {
            THolyArray table;
            QVERIFY(
                LoadHolidays(QStringLiteral(KVP_SOURCE_DATA_DIR "/holidays.txt"), locale, table));
            QCOMPARE(table.size(), 45);
            QCOMPARE(table.first().Date, QDate(2026, 1, 1));
            QCOMPARE(table.at(2).Name, u"Ostermontag"_s);
            QCOMPARE(table.at(2).Date, QDate(2026, 4, 6));
        }
    }

    void pictureEffects()
    {
        QTemporaryDir frames;
        const auto mask = [&](const QString &name, const QImage &image) {
            QVERIFY(PictureFactory::writeQt(image, frames.filePath(name + u".JPG"_s), "jpeg", 100));
        };
        QImage black(60, 40, QImage::Format_RGB32);
        black.fill(Qt::black);
        QImage white(60, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        QImage border = black;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (x < 8 || x >= 52 || y < 6 || y >= 34)
                    border.setPixel(x, y, qRgb(255, 255, 255));
        mask(u"Schwarz"_s, black);
        mask(u"Weiss"_s, white);
        mask(u"Rand"_s, border);

        const QImage picture = PictureFactory::gradient(300, 200, QColor(20, 40, 60));
        TPictureEffect effect(frames.path() + u'/');
        QImage unchanged = picture;
        effect.Apply(unchanged, u"Schwarz"_s);
        QCOMPARE(unchanged, picture);
        QImage missing = picture;
        effect.Apply(missing, u"Gibt es nicht"_s);
        QCOMPARE(missing, picture);
        QImage whitened = picture;
        ApplyPictureEffect(whitened, u"Weiss"_s, frames.path() + u'/');
        QCOMPARE(whitened.pixel(150, 100), qRgb(255, 255, 255));
        QCOMPARE(whitened.pixel(3, 3), qRgb(255, 255, 255));
        QImage framed = picture;
        effect.Apply(framed, u"Rand"_s);
        QCOMPARE(framed.pixel(2, 100), qRgb(255, 255, 255));
        QCOMPARE(framed.pixel(150, 100), picture.pixel(150, 100));
        // A name reaching out of the frames folder finds no mask.
        QVERIFY(effect.MaskFile(u"../Rand"_s).isEmpty());
    }
};

QTEST_MAIN(TestMonthImage)
#include "tst_monthimage.moc"
