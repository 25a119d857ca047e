/*
 * Checks what the page previews paint by rendering them off screen and comparing their geometry
 * and pixels. The month and front page widgets are never shown: grab() makes them paint into a
 * pixmap, and the geometry read afterwards belongs to that paint. One test leaves out the widget
 * and lets the page paint straight onto an image. The paper tests compare the size read from a
 * QPrinter, and the fallback without one, with the shape of the sheet in the preview.
 */
#include "calendar/calendarsetup.h"
#include "project/album.h"
#include "support/picturefactory.h"
#include "widgets/indexdisplay.h"
#include "widgets/monthdisplay.h"
#include "widgets/papersize.h"
#include "widgets/programprinter.h"

#include <QPainter>
#include <QPrinter>

#include <QFrame>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test builds its own album, page, widgets and printer, so the slots share no state and their
// order does not matter.
class TestPreviews : public QObject {
    Q_OBJECT

private slots:
    void monthPreviewMarksTheSelectedBand()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(u"p.jpg"_s);
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(640, 480), picture, "jpeg"));
        TAlbum album;
        album.Name = u"Vorschau"_s;
        album.Images = {picture};
        TMonthDisplay display;
        display.resize(400, 300);
        SetupMonthDisplay(display.Page(), album, {TMotive{picture, u"Titel"_s, {}}}, 0,
                          QDate(2026, 5, 1), TPeriodEnd::December);
        // Must be set before the grab, because painting is what puts the edge lines on the
        // selected band.
        display.Page().ActiveArea = teImage;
        const QImage shot = display.grab().toImage();

        const TPageGeometry &g = display.Geometry();
        QVERIFY(g.valid);
        QCOMPARE(g.paper.height(), 299);
        const TRectL &band = g.bands[IndexOfType(album.Elements, teImage)];
        // isVisible() would be false here, as the display itself is never shown; isVisibleTo()
        // asks only whether the line is hidden within its parent.
        QVERIFY(display.TopLine()->isVisibleTo(&display));
        QCOMPARE(TMonthDisplay::EdgeY(display.TopLine()), band.Top);
        QCOMPARE(display.TopLine()->x(), band.Left);
        QCOMPARE(display.TopLine()->width(), band.width());
        // Bottom is exclusive: a band with Top 100 and Bottom 150 ends in row 149, where the lower
        // line lies.
        QCOMPARE(TMonthDisplay::EdgeY(display.BottomLine()), band.Bottom - 1);
        // Outside the paper the control's own background shows; the picture is drawn.
        const QColor middle = shot.pixelColor(200, (band.Top + band.Bottom) / 2);
        QVERIFY(middle != QColor(Qt::white));
    }

    // A picture that cannot be decoded leaves its band empty; the other bands are drawn.
    void undecodablePictureLeavesOnlyItsBandEmpty()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath(u"kaputt.jpg"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file opens like a JPEG but goes on as plain text, so it exists and can be read, yet
        // yields no picture.
        file.write("\xFF\xD8\xFF\xE0 this is no picture");
        file.close();
        TAlbum album;
        album.Name = u"Titel"_s;
        TMonthPage page;
        SetupMonthDisplay(page, album, {TMotive{broken, u"Bildtitel"_s, {}}}, 0, QDate(2026, 5, 1),
                          TPeriodEnd::December);
        // A4 at the 75 dpi passed to Paint: 210 mm / 25.4 * 75 is about 620 pixels, 297 mm about
        // 877. The white fill matters, since the test counts dark pixels.
        QImage sheet(620, 877, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        const TPageGeometry g =
            page.Paint(TPaintTarget{&painter, false, {}, sheet.size(), QSizeF(75, 75)});
        painter.end();
        // Counts the pixels darker than mid grey in a band, with Right and Bottom exclusive, so
        // that neighbouring bands don't share a row.
        const auto inked = [&](const TRectL &band) {
            int n = 0;
            for (int y = band.Top; y < band.Bottom; ++y)
                for (int x = band.Left; x < band.Right; ++x)
                    n += qGray(sheet.pixel(x, y)) < 128 ? 1 : 0;
            return n;
        };
        QCOMPARE(inked(g.bands[IndexOfType(page.Elements, teImage)]), 0);
        QVERIFY(inked(g.bands[IndexOfType(page.Elements, teTitle)]) > 0);
        QVERIFY(inked(g.bands[IndexOfType(page.Elements, teImageTitle)]) > 0);
        QVERIFY(inked(g.bands[IndexOfType(page.Elements, teMonthDisplay)]) > 0);
    }

    void paperOfAPrinter()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        const TPaperInfo paper = ReadPaperSize(&printer);
        QCOMPARE(paper.dpi, QSizeF(300, 300));
        QVERIFY(paper.landscape);
        // The expected size is the printable area in device pixels, not the full sheet, and it
        // follows the orientation set above.
        QCOMPARE(paper.size, printer.pageRect(QPrinter::DevicePixel).size().toSize());
        QVERIFY(paper.size.width() > paper.size.height());
        const TPaperInfo none = ReadPaperSize(nullptr);
        // Without a printer the size is A4 in portrait at 300 dpi: 210 mm / 25.4 * 300 is about
        // 2480, 297 mm about 3508.
        QCOMPARE(none.size, QSize(2480, 3508));
        QVERIFY(!none.landscape);
    }

    // The previews take the paper of the program's printer, built only when a preview is
    // painted; without a printer they show A4 in portrait.
    void previewsShowThePrintersPaper()
    {
        TProgramPrinter printer;
        TMonthDisplay month;
        TIndexDisplay front;
        // Square, so that the paper's orientation alone decides whether width or height limits the
        // sheet.
        for (QWidget *display : {static_cast<QWidget *>(&month), static_cast<QWidget *>(&front)})
            display->resize(400, 400);
        month.grab();
        QVERIFY(month.Geometry().paper.height() > month.Geometry().paper.width());

        month.SetPrinter(&printer);
        front.SetPrinter(&printer);
        QVERIFY(!printer.Built());
        printer.Printer()->setPageOrientation(QPageLayout::Landscape);
        // Comes after the new orientation and before the next grab, which has to paint with the
        // changed paper.
        printer.PaperChanged();
        month.grab();
        QVERIFY(printer.Built());
        const TPageGeometry &g = month.Geometry();
        QVERIFY(g.paper.width() > g.paper.height());
        const QSize sheet = printer.Paper().size;
        // The tolerance absorbs rounding to whole pixels: on a sheet of about 400 by 283, one
        // pixel of height shifts the ratio by 0.005.
        QVERIFY(std::abs(double(g.paper.width()) / g.paper.height() -
                         double(sheet.width()) / sheet.height()) < 0.01);

        // The front page lays out its motives for landscape paper: more columns than rows.
        const QImage shot = front.grab().toImage();
        int paperLeft = 0;
        // Walks along the middle row to the first white pixel; the bound is tested first, so
        // column 400 is never read. An A4 sheet in portrait would be about 283 wide and start near
        // column 58.
        while (paperLeft < 400 && shot.pixelColor(paperLeft, 200) != QColor(Qt::white))
            ++paperLeft;
        QVERIFY(paperLeft < 10); // the landscape sheet spans the width of the square control
    }

    void frontPreviewWithoutMotivesDrawsTitle()
    {
        TIndexDisplay display;
        display.resize(300, 400);
        TFont title{QFont(u"DejaVu Sans"_s, 20), clBlack};
        display.Page().Title = u"Deckblatt"_s;
        // The page keeps a pointer to the font, so `title` has to live until the grab is done.
        display.Page().TitleFont = &title;
        display.Page().ImageCount = 12;
        const QImage shot = display.grab().toImage();
        // Some dark title pixels in the top twentieth of the paper.
        int dark = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 300; ++x)
                dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        QVERIFY(dark > 10);
    }
};

// Supplies the QApplication that widgets and fonts need, then runs the private slots.
QTEST_MAIN(TestPreviews)
#include "tst_previews.moc"
