// The print shop's sheet around a page, pictures filling their band and running into the
// bleed, papers of any size, and the resolution a picture prints at.
#include "calendar/pictureresolution.h"
#include "render/pagegeometry.h"
#include "render/papersizes.h"
#include "render/sheetlayout.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestPrintShopLayout : public QObject {
    Q_OBJECT
private slots:
    void sheet_data()
    {
        QTest::addColumn<QSizeF>("trim");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<double>("binding");
        QTest::addColumn<QSizeF>("sheet");
        QTest::addColumn<QRectF>("bleedBox");
        QTest::addColumn<QRectF>("trimBox");
        QTest::addColumn<QRectF>("page");
        // The marks' room is 8 mm beyond the bleed on every side.
        QTest::newRow("A4, 3 mm") << QSizeF(210, 297) << 3.0 << false << 0.0 << QSizeF(216, 303)
                                  << QRectF(0, 0, 216, 303) << QRectF(3, 3, 210, 297)
                                  << QRectF(3, 3, 210, 297);
        QTest::newRow("A3 landscape, marks")
            << QSizeF(420, 297) << 3.0 << true << 0.0 << QSizeF(442, 319) << QRectF(8, 8, 426, 303)
            << QRectF(11, 11, 420, 297) << QRectF(11, 11, 420, 297);
        QTest::newRow("square, no bleed, binding")
            << QSizeF(300, 300) << 0.0 << false << 12.5 << QSizeF(300, 300)
            << QRectF(0, 0, 300, 300) << QRectF(0, 0, 300, 300) << QRectF(0, 12.5, 300, 287.5);
    }
    void sheet()
    {
        QFETCH(QSizeF, trim);
        QFETCH(double, bleed);
        QFETCH(bool, marks);
        QFETCH(double, binding);
        const TSheetFormat format{trim, bleed, marks, binding};
        QCOMPARE(SheetFormatProblem(format), QString());
        const TSheetLayout layout = LayoutSheet(format, 300);
        QTEST(layout.sheet, "sheet");
        QTEST(layout.bleed, "bleedBox");
        QTEST(layout.trim, "trimBox");
        QTEST(layout.page, "page");
        // In pixels at 300 dpi: the page from the trim's corner (below the binding), and
        // the bleed it may paint into; none above a binding.
        QFETCH(QRectF, page);
        QCOMPARE(layout.pagePx.topLeft(),
                 QPoint(MmToPixels(page.left(), 300), MmToPixels(page.top(), 300)));
        const int bleedPx = MmToPixels(page.left(), 300) - MmToPixels(page.left() - bleed, 300);
        QCOMPARE(layout.bleedPx.left(), bleedPx);
        QCOMPARE(layout.bleedPx.top(), binding > 0 ? 0 : bleedPx);
    }

    void sheetProblems_data()
    {
        QTest::addColumn<QSizeF>("trim");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<double>("binding");
        QTest::addColumn<QString>("says");
        QTest::newRow("too small") << QSizeF(49.9, 100) << 3.0 << 0.0 << u"50 mm"_s;
        QTest::newRow("too large") << QSizeF(300, 2001) << 3.0 << 0.0 << u"2 m"_s;
        QTest::newRow("negative bleed") << QSizeF(210, 297) << -1.0 << 0.0 << u"20 mm"_s;
        QTest::newRow("bleed too large") << QSizeF(210, 297) << 25.0 << 0.0 << u"20 mm"_s;
        QTest::newRow("binding leaves no room")
            << QSizeF(210, 297) << 3.0 << 250.0 << u"mindestens 50 mm"_s;
        QTest::newRow("not a number") << QSizeF(qQNaN(), 297) << 3.0 << 0.0 << u"50 mm"_s;
    }
    void sheetProblems()
    {
        QFETCH(QSizeF, trim);
        QFETCH(double, bleed);
        QFETCH(double, binding);
        QFETCH(QString, says);
        const QString problem = SheetFormatProblem(TSheetFormat{trim, bleed, false, binding});
        QVERIFY2(problem.contains(says), qPrintable(problem));
    }

    void paperNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QSizeF>("millimetres");
        QTest::newRow("A3") << u"a3"_s << true << QSizeF(297, 420);
        QTest::newRow("Letter") << u"Letter"_s << true << QSizeF(215.9, 279.4);
        QTest::newRow("square") << u"300x300mm"_s << true << QSizeF(300, 300);
        QTest::newRow("panorama, spaces, sign") << u"594 × 210 mm"_s << true << QSizeF(594, 210);
        QTest::newRow("decimals") << u"216.5x303"_s << true << QSizeF(216.5, 303);
        QTest::newRow("unknown name") << u"A9x"_s << false << QSizeF();
        QTest::newRow("one side") << u"300mm"_s << false << QSizeF();
    }
    void paperNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        const std::optional<QPageSize> paper = ParsePaperSize(text);
        QCOMPARE(paper.has_value(), known);
        if (!known)
            return;
        QFETCH(QSizeF, millimetres);
        const QSizeF mm = PaperMillimetres(*paper, false);
        QVERIFY(qAbs(mm.width() - millimetres.width()) < 0.1);
        QVERIFY(qAbs(mm.height() - millimetres.height()) < 0.1);
        QCOMPARE(PaperMillimetres(*paper, true), mm.transposed());
    }

    // Filling, the picture covers the band and is cut to its proportions around its centre.
    void fillBand()
    {
        const TRectL band{0, 100, 3000, 1100}; // 3000 x 1000
        const TPicturePlacement wide =
            PlacePicture(band, 3000, QSize(4000, 1000), QSizeF(300, 300), 1.0, false, true);
        QCOMPARE(wide.dest, QRect(0, 100, 3000, 1000));
        // 4000 x 1000 at 1 page pixel each: 3000 of its width show, 500 cut on each side.
        QCOMPARE(wide.source, QRectF(500, 0, 3000, 1000));
        const TPicturePlacement tall =
            PlacePicture(band, 3000, QSize(1200, 1200), QSizeF(300, 300), 1.0, false, true);
        // Scaled by 2.5 to the band's width: 400 picture pixels of its height show.
        QCOMPARE(tall.source, QRectF(0, 400, 1200, 400));
        // Without filling the whole picture shows, where PictureRect puts it.
        const TPicturePlacement whole =
            PlacePicture(band, 3000, QSize(1200, 1200), QSizeF(300, 300), 1.0, false, false);
        QCOMPARE(whole.source, QRectF(0, 0, 1200, 1200));
        QCOMPARE(whole.dest,
                 PictureRect(band, 3000, QSize(1200, 1200), QSizeF(300, 300), 1.0, false));
    }

    void bleed_data()
    {
        QTest::addColumn<QRect>("dest");
        QTest::addColumn<QRectF>("source");
        QTest::addColumn<QRect>("extended");
        QTest::addColumn<QRectF>("shown");
        // Paper 1000 x 1000, bleed 30 on every side, picture 2000 x 1000.
        // A band across the top, the picture cut at its sides at scale 1: the bleed shows
        // 30 more pixels of it at the left, right and top... but there are none above, so
        // it is enlarged around the centre of what showed: (500, 250) <-> (1000, 250).
        QTest::newRow("top band, nothing above")
            << QRect(0, 0, 1000, 500) << QRectF(500, 0, 1000, 500) << QRect(-30, -30, 1060, 530)
            << QRectF(1000 - 530 / (280.0 / 250), 0, 1060 / (280.0 / 250), 530 / (280.0 / 250));
        // Cut at the sides only and reaching the left and right edges in the middle of the
        // page: more of the picture at the same scale.
        QTest::newRow("sides, same scale")
            << QRect(0, 300, 1000, 400) << QRectF(500, 300, 1000, 400) << QRect(-30, 300, 1060, 400)
            << QRectF(470, 300, 1060, 400);
        // Inside the page on every side: nothing changes.
        QTest::newRow("inside") << QRect(100, 100, 800, 400) << QRectF(0, 0, 2000, 1000)
                                << QRect(100, 100, 800, 400) << QRectF(0, 0, 2000, 1000);
        // Half a pixel short of the bottom edge still reaches it (tolerance 2).
        QTest::newRow("bottom, within tolerance")
            << QRect(0, 499, 1000, 499) << QRectF(500, 0, 1000, 499) << QRect(-30, 499, 1060, 531)
            << QRectF();
    }
    void bleed()
    {
        QFETCH(QRect, dest);
        QFETCH(QRectF, source);
        QFETCH(QRect, extended);
        QFETCH(QRectF, shown);
        const TPicturePlacement placed =
            ExtendIntoBleed(TPicturePlacement{dest, source}, QSize(2000, 1000),
                            QRect(0, 0, 1000, 1000), QMargins(30, 30, 30, 30), 2);
        QCOMPARE(placed.dest, extended);
        // Never stretched: the same scale both ways.
        QVERIFY(qAbs(placed.dest.width() / placed.source.width() -
                     placed.dest.height() / placed.source.height()) < 1e-9);
        // Never more than the picture has.
        QVERIFY(QRectF(0, 0, 2000, 1000).contains(placed.source));
        if (!shown.isNull()) {
            QVERIFY2(qAbs(placed.source.left() - shown.left()) < 1e-6 &&
                         qAbs(placed.source.top() - shown.top()) < 1e-6 &&
                         qAbs(placed.source.width() - shown.width()) < 1e-6 &&
                         qAbs(placed.source.height() - shown.height()) < 1e-6,
                     qPrintable(u"%1 %2 %3 %4"_s.arg(placed.source.left())
                                    .arg(placed.source.top())
                                    .arg(placed.source.width())
                                    .arg(placed.source.height())));
        }
    }

    // A 1600 x 1200 picture in the default layout (no margins, no frame, picture band 60 %
    // of the page, 5 % of the width free on each side): the band's width decides, so it
    // prints 90 % of the paper's width wide: on A4 1600 / (189 mm / 25.4) = 215.0 dpi, on
    // A3 1600 / (267.3 mm / 25.4) = 152.0 dpi.
    void printedResolution_data()
    {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<double>("dpi");
        QTest::newRow("A4") << QSizeF(210, 297) << 1600 / (210 * 0.9 / 25.4);
        QTest::newRow("A3") << QSizeF(297, 420) << 1600 / (297 * 0.9 / 25.4);
        // Landscape A4: the band is 60 % of 210 mm = 126 mm high; 1200 pixels over it.
        QTest::newRow("A4 landscape") << QSizeF(297, 210) << 1200 / (210 * 0.6 / 25.4);
    }
    void printedResolution()
    {
        QFETCH(QSizeF, page);
        QFETCH(double, dpi);
        const TAlbum album;
        const double printed = PrintedPictureDpi(album, QSize(1600, 1200), page);
        QVERIFY2(qAbs(printed - dpi) < 0.5, qPrintable(QString::number(printed)));

        const QList<TLowResolution> low =
            LowResolutionMotives(album, {QSize(1600, 1200), QSize(), QSize(6000, 4500)}, page, 200);
        QCOMPARE(low.size(), dpi < 200 ? 1 : 0);
        if (!low.isEmpty()) {
            QCOMPARE(low.first().index, 0);
            QCOMPARE(low.first().dpi, int(std::floor(printed)));
        }
    }

    void noPictureNoResolution()
    {
        TAlbum album;
        album.Elements[IndexOfType(album.Elements, teImage)].Checked = false;
        QCOMPARE(PrintedPictureDpi(album, QSize(1600, 1200), QSizeF(297, 420)), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestPrintShopLayout)
#include "tst_printshoplayout.moc"
