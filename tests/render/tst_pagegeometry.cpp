/*
 * Checks the arithmetic behind a calendar page against worked numbers: where paper, margins, frame
 * and bands fall, how large a picture prints, how pages share a front page grid, and how many
 * pages a period gives. LayoutPage is run both at the printer's full resolution and scaled down to
 * a control, so both uses are held to the same rules. Qt Test calls each slot ending in _data
 * first and then runs its partner once per row. The slots share no state, as each builds its own
 * album.
 */
#include "calendar/calendarsetup.h"
#include "project/album.h"
#include "render/frontpage.h"
#include "render/pagegeometry.h"

#include <QTest>

class TestPageGeometry : public QObject {
    Q_OBJECT

private slots:
    // A 400 x 300 control and an A4 printer of 4960 x 7016 pixels.
    void screenPaperRectangle()
    {
        const TAlbum album;
        const TPageGeometry g =
            LayoutPage(album.Elements, TPageMargins{}, 0, QSize(4960, 7016), true, QSize(400, 300));
        QVERIFY(g.valid);
        // One pixel of the control stays unused each way, leaving 399 x 299. The smaller ratio
        // wins: 299 / 7016 = 0.0426 against 399 / 4960 = 0.0804, so the height decides and the
        // width becomes 4960 * 0.0426 = 211.
        QCOMPARE(g.scale, 299.0 / 7016);
        QCOMPARE(g.paper.width(), 211);
        QCOMPARE(g.paper.height(), 299);
        QCOMPARE(g.paper.Left, 399 / 2 - 211 / 2);
        QCOMPARE(g.paper.Top, 0);
        // Margins of 0 % still leave one pixel on screen.
        QCOMPARE(g.area.Left, g.paper.Left + 1);
        QCOMPARE(g.area.Right, g.paper.Right - 1);
        QCOMPARE(g.area.Top, 1);
    }

    // The preview is the printout scaled: with wide side margins the reference width (and
    // with it the picture's and the description's width) keeps the paper's proportions.
    void previewAndPaperShareTheReferenceWidth()
    {
        const TAlbum album;
        const TPageMargins margins{10, 20, 25, 5};
        const QSize paper(4960, 7016);
        const TPageGeometry onPaper = LayoutPage(album.Elements, margins, 0, paper, false);
        const TPageGeometry onScreen =
            LayoutPage(album.Elements, margins, 0, paper, true, QSize(701, 1001));
        // Left and right margins are percentages of the paper width: 20 % of 4960 is 992 and 25 %
        // is 1240, which leaves 2728.
        QCOMPARE(onPaper.wref, 4960 - 992 - 1240);
        // Screen values are whole pixels, so two of them are allowed as rounding error, converted
        // to paper pixels. Here the scale is 700 / 4960 = 0.141, which makes the tolerance about
        // 14.
        QVERIFY(std::abs(onScreen.wref / onScreen.scale - onPaper.wref) <= 2 / onScreen.scale);
    }

    // Values outside the int range are clamped, never converted undefined.
    void roundingClampsToTheIntRange()
    {
        QCOMPARE(RoundHalfEven(1e300), std::numeric_limits<int>::max());
        QCOMPARE(Trunc(-1e300), std::numeric_limits<int>::min());
        // NaN compares false with both limits, so clamping by comparison alone would let it
        // through to the conversion.
        QCOMPARE(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
        // A tie goes to the even neighbour, so 2.5 gives 2 and not 3.
        QCOMPARE(RoundHalfEven(2.5), 2);
        QCOMPARE(Trunc(-2.7), -2);
    }

    void emptyClientDrawsNothing()
    {
        const TAlbum album;
        // A width of 1 has nothing left once the unused pixel is taken off, so the result must be
        // marked invalid whatever the height.
        QVERIFY(!LayoutPage(album.Elements, {}, 0, QSize(4960, 7016), true, QSize(1, 300)).valid);
    }

    void printerBandsAndMargins_data()
    {
        // QFETCH finds a column by this name and checks its type, so a change here must be
        // repeated in printerBandsAndMargins.
        QTest::addColumn<int>("frameType");
        QTest::addColumn<int>("havail");
        QTest::addColumn<int>("areaLeft");
        // Top and bottom margins together are 15 % of 7016 = 1052.4, giving a height of 5964. That
        // is one more than the 6665 - 702 = 5963 between the separately rounded frame edges, so
        // the one can't be derived from the other.
        QTest::newRow("no frame") << 0 << 7016 - 1052 << 25;
        QTest::newRow("single line") << 1 << 7016 - 1052 - 4 << 25;
        QTest::newRow("double line") << 2 << 7016 - 1052 - 8 << 27;
    }
    void printerBandsAndMargins()
    {
        QFETCH(int, frameType);
        QFETCH(int, havail);
        QFETCH(int, areaLeft);
        const TAlbum album;
        const TPageMargins margins{10, 0.5, 0.5, 5}; // top, left, right, bottom
        const TPageGeometry g =
            LayoutPage(album.Elements, margins, frameType, QSize(4960, 7016), false);
        QCOMPARE(g.scale, 1.0);
        QCOMPARE(g.frame.Left, 25); // Round(4960 * 0.5 / 100) = Round(24.8)
        QCOMPARE(g.frame.Top, 702); // Round(701.6)
        QCOMPARE(g.frame.Right, 4960 - 25);
        QCOMPARE(g.frame.Bottom, 7016 - 351); // Round(350.8)
        QCOMPARE(g.wref, 4960 - 50);
        QCOMPARE(g.havail, havail);
        QCOMPARE(g.area.Left, areaLeft);
        // Bands follow each other; the picture takes 60 % of the shared height.
        QCOMPARE(g.bands[0].Top, g.area.Top);
        for (int i = 1; i < ElementCount; ++i)
            QCOMPARE(g.bands[i].Top, g.bands[i - 1].Bottom);
        // Band heights are cut off, not rounded: without a frame 5964 * 0.14 = 834.96 gives 834.
        QCOMPARE(g.bands[2].height(), Trunc(havail * 0.6));
        QCOMPARE(g.bands[5].height(), Trunc(havail * 0.14));
    }

    void hiddenElementKeepsItsBand()
    {
        TAlbum album;
        const TPageGeometry shown = LayoutPage(album.Elements, {}, 0, QSize(2480, 3508), false);
        // Unchecking an element must not move its neighbours, so the whole set of bands is
        // compared and not just this one.
        album.Elements[1].Checked = false;
        const TPageGeometry hidden = LayoutPage(album.Elements, {}, 0, QSize(2480, 3508), false);
        QCOMPARE(hidden.bands, shown.bands);
    }

    void pictureSizes_data()
    {
        QTest::addColumn<int>("bandHeight");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<QSize>("printed");
        // 960 x 720 at 96 pixels per inch on a 600 dpi printer: 10 x 7.5 inches.
        QTest::newRow("natural size") << 6000 << QSize(960, 720) << false << QSize(6000, 4500);
        // The natural height of 4500 is cut to 3001 and the width follows the proportions: 3001 *
        // 960 / 720 = 4001.
        QTest::newRow("band too low") << 3001 << QSize(960, 720) << false << QSize(4001, 3001);
        // Fitting stretches to the band width less 5 % of the reference width each side.
        QTest::newRow("fit small picture") << 6000 << QSize(96, 48) << true << QSize(6300, 3150);
        // The band width alone would allow 6300 x 3150, but the height of 2000 is the tighter
        // limit.
        QTest::newRow("fit then band height") << 2000 << QSize(96, 48) << true << QSize(4000, 2000);
        // Without fitting, a picture is still shrunk to the free width: 4000 pixels would print
        // 25000 wide, so 6300 remain and the height becomes 1575.
        QTest::newRow("wider than the band")
            << 6000 << QSize(4000, 1000) << false << QSize(6300, 1575);
    }
    void pictureSizes()
    {
        QFETCH(int, bandHeight);
        QFETCH(QSize, picture);
        QFETCH(bool, fit);
        QFETCH(QSize, printed);
        const TRectL band{0, 100, 7000, 100 + bandHeight};
        const QRect dest = PictureRect(band, 7000, picture, QSizeF(600, 600), 1.0, fit);
        QCOMPARE(dest.size(), printed);
        // Each half is cut off before subtracting, which can differ by a pixel from halving the
        // difference. For the 1575 high picture the top is 100 + 3000 - 787 = 2313, not 100 + 4425
        // / 2 = 2312.
        QCOMPARE(dest.left(), 350 + 6300 / 2 - printed.width() / 2);
        QCOMPARE(dest.top(), 100 + bandHeight / 2 - printed.height() / 2);
    }

    void frontPageGrid_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSize>("grid");
        QTest::newRow("12 portrait") << 12 << false << QSize(3, 4);
        QTest::newRow("12 landscape") << 12 << true << QSize(4, 3);
        // Thirteen pages need 3 x 5 = 15 cells, two of them empty; landscape swaps columns and
        // rows.
        QTest::newRow("13 portrait") << 13 << false << QSize(3, 5);
        QTest::newRow("13 landscape") << 13 << true << QSize(5, 3);
        QTest::newRow("7 portrait") << 7 << false << QSize(2, 4);
        QTest::newRow("none") << 0 << false << QSize(0, 0);
    }
    void frontPageGrid()
    {
        QFETCH(int, pages);
        QFETCH(bool, landscape);
        QFETCH(QSize, grid);
        QCOMPARE(TFrontPage::Grid(pages, landscape), grid);
    }

    void pageCount_data()
    {
        QTest::addColumn<int>("motives");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("pages");
        QTest::newRow("1 March, December")
            << 15 << QDate(2026, 3, 1) << int(TPeriodEnd::December) << 10;
        QTest::newRow("1 March, one year")
            << 15 << QDate(2026, 3, 1) << int(TPeriodEnd::OneYear) << 12;
        // Starting on the 2nd, the year runs to 1 March of the next year and so touches a
        // thirteenth month.
        QTest::newRow("2 March, one year")
            << 15 << QDate(2026, 3, 2) << int(TPeriodEnd::OneYear) << 13;
        // The period would allow twelve pages, but there are only five motives, and the smaller
        // number counts.
        QTest::newRow("15 January, December")
            << 5 << QDate(2026, 1, 15) << int(TPeriodEnd::December) << 5;
        QTest::newRow("after motives")
            << 17 << QDate(2026, 6, 1) << int(TPeriodEnd::AfterMotives) << 17;
    }
    void pageCount()
    {
        QFETCH(int, motives);
        QFETCH(QDate, start);
        QFETCH(int, end);
        QFETCH(int, pages);
        QCOMPARE(PageCount(motives, start, TPeriodEnd(end)), pages);
    }

    // One year from 15 March: the first page starts on the 15th, the thirteenth ends on the 14th.
    void setupOfOneYearPeriod()
    {
        TAlbum album;
        album.StartDate = QDateTime(QDate(2026, 3, 15), QTime(0, 0));
        album.Weekday1Monday = false;
        // Differs from every motive's path, so the picture check below proves that the path comes
        // from the motive.
        album.Images = {QStringLiteral("/p/a.jpg")};
        QList<TMotive> motives;
        for (int i = 0; i < 13; ++i)
            motives.append(TMotive{QStringLiteral("/p/%1.jpg").arg(i),
                                   QStringLiteral("T%1").arg(i),
                                   {QStringLiteral("eins"), QStringLiteral("zwei")}});
        TMonthPage page;
        SetupMonthDisplay(page, album, motives, 0, QDate(2026, 3, 15), TPeriodEnd::OneYear);
        QCOMPARE(page.StartDay, 15);
        // 0 stands for no limit: this page runs to the end of its month.
        QCOMPARE(page.EndDay, 0);
        QCOMPARE(page.MonthImage.FirstDayOfWeek, 0);
        QCOMPARE(page.Elements[IndexOfType(page.Elements, teImageTitle)].Text,
                 QStringLiteral("T0"));
        // Every line gets a line break, the last one too.
        QCOMPARE(page.Elements[IndexOfType(page.Elements, teImageDescr)].Text,
                 QStringLiteral("eins\r\nzwei\r\n"));
        QCOMPARE(page.Elements[IndexOfType(page.Elements, teImage)].Text,
                 QStringLiteral("/p/0.jpg"));
        // The page is reused on purpose: the StartDay of 15 left by the first call must be reset
        // to 0.
        SetupMonthDisplay(page, album, motives, 12, QDate(2027, 3, 15), TPeriodEnd::OneYear);
        QCOMPARE(page.StartDay, 0);
        QCOMPARE(page.EndDay, 14);
        QCOMPARE(page.MonthImage.StartDate.date(), QDate(2027, 3, 15));
    }
};

QTEST_GUILESS_MAIN(TestPageGeometry)
#include "tst_pagegeometry.moc"
