#include "printshop/cmykcolours.h"
#include "printshop/cmykpicturequeue.h"
#include "printshop/printshoppdf.h"
#include "support/pdffacts.h"
#include "support/pdftools.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using PdfFacts::TBox;

namespace {

// The tests need this file installed, and it doubles as the expected default profile.
const QString ghostscriptsProfile = u"/usr/share/color/icc/ghostscript/default_cmyk.icc"_s;
const QString ghostscriptsRgbProfile = u"/usr/share/color/icc/ghostscript/srgb.icc"_s;
// Put at the target before an export, so that a refused export can be told from one that wrote or
// truncated the file.
const QByteArray oldContents = "the file as it was before";

// A sheet of trim size + bleed on every side + room for crop marks outside the bleed.
TSheetBoxes sheet(QSizeF trim, double bleed, double marks)
{
    // With a trim of 100 x 100 mm, 2 mm bleed and 5 mm for marks the edge is 7: the sheet is 114 x
    // 114 mm, the bleed box 104 x 104 mm at (5, 5) and the trim box starts at (7, 7).
    const double edge = bleed + marks;
    TSheetBoxes boxes;
    boxes.media = QSizeF(trim.width() + 2 * edge, trim.height() + 2 * edge);
    boxes.bleed = QRectF(marks, marks, trim.width() + 2 * bleed, trim.height() + 2 * bleed);
    boxes.trim = QRectF(QPointF(edge, edge), trim);
    return boxes;
}

QImage rgbPicture()
{
    // Red counts the columns and blue counts down the rows, so no two pixels share a colour. Pixel
    // (20, 30), for example, is red 20, green 600 % 256 = 88 and blue 225.
    QImage picture(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, (x * y) % 256, 255 - y));
    return picture;
}

// Qt's PDF of what `draw` paints on pages of the sheet's size at 300 dpi.
QByteArray sheetPdf(QSizeF sheetMillimetres,
                    const std::function<void(QPdfWriter &, QPainter &)> &draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One painter unit is now 1/300 inch, which the callers rely on when they turn millimetres
    // into coordinates. It has to be set before the painter starts.
    writer.setResolution(300);
    // ExactMatch keeps Qt from replacing the asked size with a standard paper size close to it.
    writer.setPageSize(
        QPageSize(sheetMillimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    // Without margins the painter's origin is the sheet's corner, so a position drawn is a
    // position on the sheet.
    writer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    QPainter painter(&writer);
    draw(writer, painter);
    // Ending the painter writes the rest of the PDF into the buffer; returning before that would
    // hand over an unfinished file.
    painter.end();
    return bytes;
}

// What the lead's rendering hands over: Qt's PDF of pages drawn on the whole sheet, each with
// an RGB picture, a black square 100 mm from the sheet's left edge and 20 mm from its top,
// a word in DejaVu Sans and a line in Liberation Serif.
QByteArray qtPdf(QSizeF sheetMillimetres, int pages)
{
    return sheetPdf(sheetMillimetres, [pages](QPdfWriter &writer, QPainter &painter) {
        // 25.4 mm make an inch of 300 units, so 100 mm become about 1181.1 units.
        const auto pixels = [](double millimetres) { return millimetres * 300 / 25.4; };
        const QImage picture = rgbPicture();
        for (int page = 1; page <= pages; ++page) {
            // The painter already stands on the first page; a new page before it would leave an
            // empty one in front.
            if (page > 1)
                writer.newPage();
            // The 240 x 160 pixels fill 60 x 40 mm, the same 3:2 shape, so the picture is not
            // distorted.
            painter.drawImage(QRectF(pixels(10), pixels(40), pixels(60), pixels(40)), picture);
            painter.fillRect(QRectF(pixels(100), pixels(20), pixels(10), pixels(10)), Qt::black);
            // Two different families are used so that the PDF/X test finds at least two fonts to
            // check for embedding.
            QFont sans(u"DejaVu Sans"_s);
            sans.setPointSizeF(14);
            painter.setFont(sans);
            painter.drawText(QPointF(pixels(30), pixels(30)), u"Page%1"_s.arg(page));
            QFont serif(u"Liberation Serif"_s);
            serif.setPointSizeF(12);
            painter.setFont(serif);
            painter.drawText(QPointF(pixels(30), pixels(100)), u"Januar Februar"_s);
        }
    });
}

// The top-left corner of the black square every page has 100 mm from the sheet's left edge
// and 20 mm from its top, in pixels of 1/20 point from the page's top-left corner as poppler
// renders it; (-1, -1) when the square is not there.
QPoint squareCorner(const QString &pdf, int page)
{
    // At 20 pixels to the point, 100 mm are 5669.3 pixels and 20 mm are 1133.9, so the corner lies
    // about 49 pixels right and 54 down inside the 100 x 100 window cut out here. The square is 10
    // mm wide and fills the window from there to its right and bottom edges.
    const QPoint origin(5620, 1080); // a little above and left of (100 mm, 20 mm)
    QTemporaryDir folder;
    const QString prefix = folder.filePath(u"page"_s);
    // 1440 dpi over 72 points to the inch gives the 20 pixels per point. Rendering just the small
    // window keeps such a resolution affordable, and singlefile leaves the page number out of the
    // file name read below.
    PdfTools::poppler(u"pdftoppm"_s,
                      {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), u"-r"_s,
                       u"1440"_s, u"-x"_s, QString::number(origin.x()), u"-y"_s,
                       QString::number(origin.y()), u"-W"_s, u"100"_s, u"-H"_s, u"100"_s,
                       u"-gray"_s, u"-singlefile"_s, pdf, prefix});
    // When poppler wrote no file the image is null with a size of zero, the loops do not run and
    // the corner counts as missing.
    const QImage region(prefix + u".pgm"_s);
    int top = -1;
    int left = -1;
    for (int y = 0; y < region.height(); ++y) {
        for (int x = 0; x < region.width(); ++x) {
            // An edge pixel that is more than half white is not taken for part of the square.
            if (qGray(region.pixel(x, y)) >= 128)
                continue;
            // Rows are walked downwards, so the first dark row is the top; the left edge is the
            // smallest column over the dark pixels of the window.
            top = top < 0 ? y : top;
            left = left < 0 ? x : std::min(left, x);
        }
    }
    return top < 0 ? QPoint(-1, -1) : origin + QPoint(left, top);
}

// The square where the pages of both files have it, and where it was drawn.
void verifySquareStays(const QString &drawn, const QString &made, int pages)
{
    // Comes to (5669, 1134) in the pixels squareCorner counts.
    const QPoint asked(qRound(100 * 72 / 25.4 * 20), qRound(20 * 72 / 25.4 * 20));
    for (int page = 1; page <= pages; ++page) {
        const QPoint was = squareCorner(drawn, page);
        const QPoint is = squareCorner(made, page);
        // Two pixels, a tenth of a point, are allowed for rounding while drawing. A missing square
        // gives (-1, -1), thousands of pixels away, and fails here too.
        QVERIFY2((was - asked).manhattanLength() <= 2,
                 qPrintable(u"drawn at %1,%2"_s.arg(was.x()).arg(was.y())));
        // The exported file is measured against Qt's file rather than the ideal place, so the
        // export itself may shift the drawing by one pixel at most.
        QVERIFY2((is - was).manhattanLength() <= 1,
                 qPrintable(u"page %1 moved from %2,%3 to %4,%5"_s.arg(page)
                                .arg(was.x())
                                .arg(was.y())
                                .arg(is.x())
                                .arg(is.y())));
    }
}

bool near(double a, double b)
{
    // A hundredth of a point absorbs the rounding of the four-decimal expected values and of the
    // numbers stored in the PDF; 3 mm, for instance, are 8.50394 pt against the 8.5039 in the
    // tables.
    return std::abs(a - b) <= 0.01;
}

QString boxText(const TBox &box)
{
    // Keeps the order a PDF rectangle has: left, bottom, right, top.
    return u"[%1 %2 %3 %4]"_s.arg(box.left).arg(box.bottom).arg(box.right).arg(box.top);
}

// The page's boxes: the sheet as asked with its top-left corner at Qt's page's top-left
// corner, the bleed and trim boxes inset as asked from the sheet's corner.
void verifyBoxes(const PdfFacts::TPageBoxes &page, double sheetLeft, double sheetTop,
                 QSizeF mediaPoints, QSizeF bleedPoints, QSizeF trimPoints, double bleedInset,
                 double trimInset)
{
    // A failed check returns from this helper but not from the test, so callers ask
    // currentTestFailed afterwards to avoid one failure per page.
    QVERIFY2(page.media.present && page.bleed.present && page.trim.present,
             "MediaBox, BleedBox and TrimBox on the page itself");
    QVERIFY2(!page.art.present, "a PDF/X page has a TrimBox or an ArtBox, not both");
    QVERIFY2(!page.crop.present, "no CropBox that would hide the bleed");
    QVERIFY2(near(page.media.left, sheetLeft) && near(page.media.top, sheetTop),
             qPrintable(boxText(page.media)));
    QVERIFY2(near(page.media.width(), mediaPoints.width()) &&
                 near(page.media.height(), mediaPoints.height()),
             qPrintable(boxText(page.media)));
    // PDF's vertical axis points up, so the inset from the top is the sheet's top minus the box's
    // top. Together with the width and height checked next, this fixes the right and bottom edges
    // as well.
    QVERIFY2(near(page.bleed.left - page.media.left, bleedInset) &&
                 near(page.media.top - page.bleed.top, bleedInset),
             qPrintable(boxText(page.bleed)));
    QVERIFY2(near(page.bleed.width(), bleedPoints.width()) &&
                 near(page.bleed.height(), bleedPoints.height()),
             qPrintable(boxText(page.bleed)));
    QVERIFY2(near(page.trim.left - page.media.left, trimInset) &&
                 near(page.media.top - page.trim.top, trimInset),
             qPrintable(boxText(page.trim)));
    QVERIFY2(near(page.trim.width(), trimPoints.width()) &&
                 near(page.trim.height(), trimPoints.height()),
             qPrintable(boxText(page.trim)));
}

QByteArray contents(const QString &file)
{
    return TestSupport::readAll(file);
}

} // namespace

class TestPrintShopPdf : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is shared by the tests; cleanup empties it but keeps
    // the folder itself.
    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }

    // A file at the target that a failed export must leave alone.
    QString existingTarget(const QString &name) const
    {
        // The target must exist beforehand, otherwise a refused export that deletes or replaces it
        // would go unnoticed.
        const QString target = path(name);
        TestSupport::writeAll(target, oldContents);
        return target;
    }

    // Every file of the test folder, but the given ones: what a failed export left behind.
    QStringList leftOver(const QStringList &expected) const
    {
        // Hidden files are listed too, so a temporary file with a leading dot is not overlooked.
        QStringList files = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden);
        // The listing gives bare names while callers pass full paths, hence fileName. An expected
        // file that does not exist does no harm here.
        for (const QString &file : expected)
            files.removeAll(QFileInfo(file).fileName());
        return files;
    }

private slots:
    void initTestCase()
    {
        // Runs once before the tests; a failure here stops the run early instead of letting each
        // export fail for want of a folder or a profile.
        QVERIFY(m_folder.isValid());
        QVERIFY2(QFileInfo(ghostscriptsProfile).isFile(), "Ghostscript's CMYK profile");
    }

    void cleanup()
    {
        // Runs after each test and each data row, failed ones included, so leftOver never reports
        // files of an earlier row.
        for (const QString &file : QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(file));
    }

    // Expected points worked out by hand: millimetres * 72 / 25.4.
    void boxesMatchTheAskedSheet_data()
    {
        // The first three columns go through sheet(), the rest are literals in points. They are
        // not computed from the same helper, so a mistake in sheet() shows up as well.
        QTest::addColumn<QSizeF>("trim");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<double>("marks");
        QTest::addColumn<QSizeF>("mediaPoints");
        QTest::addColumn<QSizeF>("bleedPoints");
        QTest::addColumn<QSizeF>("trimPoints");
        QTest::addColumn<double>("bleedInset");
        QTest::addColumn<double>("trimInset");
        // 216 x 303 mm; Qt's page is 612 x 859 pt.
        QTest::newRow("A4, 3 mm bleed")
            << QSizeF(210, 297) << 3.0 << 0.0 << QSizeF(612.2835, 858.8976)
            << QSizeF(612.2835, 858.8976) << QSizeF(595.2756, 841.8898) << 0.0 << 8.5039;
        // 303 x 426 mm; Qt's page is 859 x 1208 pt.
        QTest::newRow("A3, 3 mm bleed")
            << QSizeF(297, 420) << 3.0 << 0.0 << QSizeF(858.8976, 1207.5591)
            << QSizeF(858.8976, 1207.5591) << QSizeF(841.8898, 1190.5512) << 0.0 << 8.5039;
        // 236 x 323 mm, bleed box 216 x 303 mm 10 mm in, trim 13 mm in.
        QTest::newRow("A4, 3 mm bleed, 10 mm for crop marks")
            << QSizeF(210, 297) << 3.0 << 10.0 << QSizeF(668.9764, 915.5906)
            << QSizeF(612.2835, 858.8976) << QSizeF(595.2756, 841.8898) << 28.3465 << 36.8504;
        // 310 x 310 mm.
        QTest::newRow("square 30 cm, 5 mm bleed")
            << QSizeF(300, 300) << 5.0 << 0.0 << QSizeF(878.7402, 878.7402)
            << QSizeF(878.7402, 878.7402) << QSizeF(850.3937, 850.3937) << 0.0 << 14.1732;
        // 313 x 226 mm, bleed box 301 x 214 mm 6 mm in, trim 8 mm in.
        QTest::newRow("A4 landscape, 2 mm bleed, 6 mm for crop marks")
            << QSizeF(297, 210) << 2.0 << 6.0 << QSizeF(887.2441, 640.6299)
            << QSizeF(853.2283, 606.6142) << QSizeF(841.8898, 595.2756) << 17.0079 << 22.6772;
    }

    void boxesMatchTheAskedSheet()
    {
        QFETCH(QSizeF, trim);
        QFETCH(double, bleed);
        QFETCH(double, marks);
        QFETCH(QSizeF, mediaPoints);
        QFETCH(QSizeF, bleedPoints);
        QFETCH(QSizeF, trimPoints);
        QFETCH(double, bleedInset);
        QFETCH(double, trimInset);
        const TSheetBoxes boxes = sheet(trim, bleed, marks);
        // Two pages, so that boxes set on the first page alone would be caught.
        const QByteArray drawn = qtPdf(boxes.media, 2);
        const QString input = path(u"qt.pdf"_s);
        QVERIFY(TestSupport::writeAll(input, drawn));
        // Qt's page, rounded to whole points, as poppler reads it.
        const QStringList qtPage = PdfTools::pageSize(input).split(u" x "_s);
        QCOMPARE(qtPage.size(), 2);
        // The asked sheet hangs from the top edge of Qt's rounded page. With a page of 859 pt and
        // a sheet of 858.8976 pt the media box therefore ends at 859 and starts at 0.1024 instead
        // of 0.
        const double qtHeight = qtPage.at(1).toDouble();

        const QString output = path(u"shop.pdf"_s);
        const TPrintShopResult result = WritePrintShopPdf(drawn, boxes, {}, output);
        QVERIFY2(result.ok, qPrintable(result.error));
        const PdfFacts::TPdfFacts facts = PdfFacts::Read(output);
        QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
        QCOMPARE(facts.pages.size(), 2);
        for (const PdfFacts::TPageBoxes &page : facts.pages) {
            verifyBoxes(page, 0, qtHeight, mediaPoints, bleedPoints, trimPoints, bleedInset,
                        trimInset);
            // The checks in verifyBoxes leave only that helper, so the test has to stop itself.
            if (QTest::currentTestFailed())
                return;
        }
        // Without the PDF/X option no colours are converted, so finding RGB is the expected result
        // here.
        QVERIFY2(!facts.deviceRgbUses.isEmpty(), "the plain print-shop PDF keeps its RGB");
        // The drawing stays where it was on the sheet.
        verifySquareStays(input, output, 2);
    }

    void pdfxOutputIsPrintReady()
    {
        const TSheetBoxes boxes = sheet(QSizeF(148, 210), 3, 0); // A5: 154 x 216 mm sheet
        const QByteArray drawn = qtPdf(boxes.media, 3);
        const QString input = path(u"qt.pdf"_s);
        QVERIFY(TestSupport::writeAll(input, drawn));
        // Establishes the starting point: RGB colours and at least two fonts are in the input, so
        // their absence or presence in the output says something about the export.
        const PdfFacts::TPdfFacts before = PdfFacts::ReadBytes(drawn);
        QVERIFY2(before.error.isEmpty(), qPrintable(before.error));
        QVERIFY2(!before.deviceRgbUses.isEmpty(), "Qt's PDF is in RGB");
        QVERIFY2(before.fonts.size() >= 2, qPrintable(before.fonts.join(u", "_s)));

        TPrintShopOptions options;
        options.pdfx = true;
        options.title = u"Küstenkalender 2027"_s;
        // Here the export succeeds, so it has to replace a file that is already there.
        const QString output = existingTarget(u"shop.pdf"_s);
        const TPrintShopResult result = WritePrintShopPdf(drawn, boxes, options, output);
        QVERIFY2(result.ok, qPrintable(result.error));

        const PdfFacts::TPdfFacts facts = PdfFacts::Read(output);
        QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
        QCOMPARE(facts.version, u"1.3"_s);
        QCOMPARE(facts.pdfxVersion, u"PDF/X-3:2002"_s);
        QCOMPARE(facts.title, options.title);
        QCOMPARE(facts.trapped, u"False"_s);
        QVERIFY(facts.creationDate && facts.modDate);
        QCOMPARE(facts.outputIntents.size(), 1);
        const PdfFacts::TOutputIntent &intent = facts.outputIntents.front();
        QCOMPARE(intent.subtype, u"GTS_PDFX"_s);
        QCOMPARE(intent.conditionIdentifier, u"CGATS TR 001"_s);
        QCOMPARE(intent.registry, u"http://www.color.org"_s);
        // Four components mark the embedded profile as one for CMYK.
        QCOMPARE(intent.components, 4);
        QVERIFY2(intent.profile == contents(ghostscriptsProfile), "the profile embedded whole");
        // Checked before the list of unembedded fonts, which would also be empty if the fonts had
        // vanished.
        QVERIFY2(facts.fonts.size() >= 2, qPrintable(facts.fonts.join(u", "_s)));
        QVERIFY2(facts.unembeddedFonts.isEmpty(), qPrintable(facts.unembeddedFonts.join(u", "_s)));
        QVERIFY2(facts.deviceRgbUses.isEmpty(), qPrintable(facts.deviceRgbUses.join(u"; "_s)));
        QCOMPARE(facts.pages.size(), 3);
        // 154 x 216 mm; trim 148 x 210 mm 3 mm in.
        for (const PdfFacts::TPageBoxes &page : facts.pages) {
            // The page's own left and top are passed in, so only sizes and insets are compared
            // here; the place of the drawing is covered by verifySquareStays below.
            verifyBoxes(page, page.media.left, page.media.top, QSizeF(436.5354, 612.2835),
                        QSizeF(436.5354, 612.2835), QSizeF(419.5276, 595.2756), 0, 8.5039);
            if (QTest::currentTestFailed())
                return;
        }

        // What the outside tools see: the PDF/X subtype, CMYK pictures at their resolution,
        // and every page's drawing where it was on the sheet (Qt's page of 612 pt is not the
        // sheet's 612.28 pt: a sheet anchored at the bottom would move it by 5 pixels).
        QCOMPARE(PdfTools::infoField(output, u"PDF subtype"_s), u"PDF/X-3:2002"_s);
        // The first two lines of the listing are the column names and a row of dashes, so mid(2)
        // leaves one line per picture.
        const QStringList images = PdfTools::poppler(u"pdfimages"_s, {u"-list"_s, output})
                                       .split(u'\n', Qt::SkipEmptyParts)
                                       .mid(2);
        QCOMPARE(images.size(), 3);
        for (const QString &image : images) {
            // Columns 3 to 5 are width, height and colour. Using value() gives an empty string for
            // a short line, which fails the comparison instead of reading past the list.
            const QStringList fields = image.simplified().split(u' ');
            QCOMPARE(fields.value(3), u"240"_s);
            QCOMPARE(fields.value(4), u"160"_s);
            QCOMPARE(fields.value(5), u"cmyk"_s);
        }
        verifySquareStays(input, output, 3);
    }

    // The colours go to the chosen profile's CMYK, and the output intent embeds that profile
    // under a condition of its own (it names no registered one).
    void pdfxUsesTheChosenProfile()
    {
        // A copy under another name, so the export has to work with a path outside the system's
        // profile folder.
        const QString press = path(u"Press.icc"_s);
        QVERIFY(QFile::copy(u"/usr/share/color/icc/ghostscript/ps_cmyk.icc"_s, press));
        QCOMPARE(CmykProfileProblem(press), QString());
        const TSheetBoxes boxes = sheet(QSizeF(100, 100), 2, 0);
        // Both exports start from the same bytes and differ in the profile alone, so a difference
        // between the pictures must come from it.
        const QByteArray drawn = qtPdf(boxes.media, 1);
        TPrintShopOptions options;
        options.pdfx = true;
        options.title = u"Profiles"_s;
        const QString standard = path(u"standard.pdf"_s);
        TPrintShopResult result = WritePrintShopPdf(drawn, boxes, options, standard);
        QVERIFY2(result.ok, qPrintable(result.error));
        options.cmykProfile = press;
        const QString own = path(u"own.pdf"_s);
        result = WritePrintShopPdf(drawn, boxes, options, own);
        QVERIFY2(result.ok, qPrintable(result.error));

        const PdfFacts::TPdfFacts withStandard = PdfFacts::Read(standard);
        const PdfFacts::TPdfFacts withOwn = PdfFacts::Read(own);
        QCOMPARE(withOwn.outputIntents.size(), 1);
        const PdfFacts::TOutputIntent &intent = withOwn.outputIntents.front();
        // Compared byte for byte, so a profile that was rewritten or replaced by the default one
        // fails.
        QVERIFY2(intent.profile == contents(press), "the chosen profile embedded whole");
        QCOMPARE(intent.conditionIdentifier, u"Custom"_s);
        QVERIFY(!intent.condition.isEmpty());
        QCOMPARE(withStandard.images.size(), 1);
        QCOMPARE(withOwn.images.size(), 1);
        const PdfFacts::TImage &a = withStandard.images.front();
        const PdfFacts::TImage &b = withOwn.images.front();
        QCOMPARE(a.colorSpace, u"DeviceCMYK"_s);
        QCOMPARE(b.colorSpace, u"DeviceCMYK"_s);
        QCOMPARE(QSize(b.width, b.height), QSize(240, 160));
        // A new output intent over unchanged pixels would pass the checks above; the digests show
        // that the pixels were converted with the chosen profile.
        QVERIFY2(a.digest != b.digest, "the picture's CMYK differs between the profiles");
    }

    void badProfileWritesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("phrase"); // of the German message (no language file)
        QTest::newRow("missing") << u"missing"_s << u"gibt es nicht"_s;
        QTest::newRow("unreadable") << u"unreadable"_s << u"kann nicht gelesen werden"_s;
        QTest::newRow("no ICC profile") << u"text"_s << u"kein ICC-Farbprofil"_s;
        QTest::newRow("RGB profile") << u"rgb"_s << u"kein CMYK-Profil"_s;
        QTest::newRow("CMYK input profile") << u"scanner"_s << u"keine Druckbedingung"_s;
        // Named for what they are, and a FIFO is not waited on for a writer.
        QTest::newRow("folder") << u"folder"_s << u"ist ein Ordner"_s;
        QTest::newRow("FIFO") << u"fifo"_s << u"ist eine Pipe (FIFO)"_s;
        QTest::newRow("device") << u"device"_s << u"ist ein Gerät"_s;
    }

    void badProfileWritesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, phrase);
        QString profile = path(u"profile.icc"_s);
        // cleanup() removes plain files only.
        const auto removeSpecial = qScopeGuard([&] {
            if (kind == u"folder"_s)
                QDir().rmdir(profile);
            else if (kind == u"fifo"_s)
                ::unlink(QFile::encodeName(profile).constData());
        });
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkdir(profile));
        } else if (kind == u"fifo"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(profile).constData(), 0600), 0);
        } else if (kind == u"device"_s) {
            profile = u"/dev/null"_s;
        } else if (kind == u"unreadable"_s) {
            QFile::copy(ghostscriptsProfile, profile);
            QFile(profile).setPermissions(QFileDevice::WriteOwner);
            if (QFile file(profile); file.open(QIODevice::ReadOnly))
                QSKIP("The test runs with rights that read any file");
        } else if (kind == u"text"_s) {
            QVERIFY(TestSupport::writeAll(profile, QByteArray(400, 'x')));
        } else if (kind == u"rgb"_s) {
            QVERIFY(QFile::copy(ghostscriptsRgbProfile, profile));
        } else if (kind == u"scanner"_s) {
            // Ghostscript's CMYK profile with its class changed to an input device's.
            QByteArray icc = contents(ghostscriptsProfile);
            icc.replace(12, 4, "scnr");
            QVERIFY(TestSupport::writeAll(profile, icc));
        }
        const QString target = existingTarget(u"shop.pdf"_s);
        const QString problem = CmykProfileProblem(profile);
        QVERIFY2(problem.contains(phrase), qPrintable(problem));
        QVERIFY2(problem.contains(QDir::toNativeSeparators(profile)), qPrintable(problem));

        TPrintShopOptions options;
        options.pdfx = true;
        options.cmykProfile = profile;
        const TPrintShopResult result = WritePrintShopPdf(
            qtPdf(QSizeF(216, 303), 1), sheet(QSizeF(210, 297), 3, 0), options, target);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, problem);
        QCOMPARE(contents(target), oldContents);
        QCOMPARE(leftOver({target, profile}), QStringList());
    }

    void ghostscriptsProfileIsTheDefault()
    {
        // No profile is configured in this test; the default must be the very path the other tests
        // compare against, and an empty problem text means it is usable.
        QCOMPARE(DefaultCmykProfile(), ghostscriptsProfile);
        QCOMPARE(CmykProfileProblem(ghostscriptsProfile), QString());
    }

    void impossibleBoxesAreRefused_data()
    {
        QTest::addColumn<QRectF>("bleed");
        QTest::addColumn<QRectF>("trim");
        QTest::addColumn<bool>("pdfx");
        // The rows share a sheet of 216 x 303 mm. Here the trim ends at 3 + 230 = 233 mm, past the
        // right edge.
        QTest::newRow("trim beyond the sheet")
            << QRectF(0, 0, 216, 303) << QRectF(3, 3, 230, 297) << false;
        // Both boxes lie within the sheet, but the trim starts at 0 mm and the bleed at 3, so the
        // cut would leave the bleed on the left.
        QTest::newRow("trim beyond the bleed")
            << QRectF(3, 3, 210, 297) << QRectF(0, 3, 210, 297) << false;
        QTest::newRow("bleed beyond the sheet")
            << QRectF(-1, 0, 216, 303) << QRectF(3, 3, 210, 297) << false;
        QTest::newRow("trim without height")
            << QRectF(0, 0, 216, 303) << QRectF(3, 3, 210, 0) << false;
        // 3 + 310 = 313 mm is below the sheet's end at 303; the check must hold with the PDF/X
        // option as well.
        QTest::newRow("PDF/X, trim beyond the sheet")
            << QRectF(0, 0, 216, 303) << QRectF(3, 3, 210, 310) << true;
    }

    void impossibleBoxesAreRefused()
    {
        QFETCH(QRectF, bleed);
        QFETCH(QRectF, trim);
        QFETCH(bool, pdfx);
        // Filled in directly, because sheet() derives the boxes from one another and would not
        // give such contradictions for sensible input.
        const TSheetBoxes boxes{QSizeF(216, 303), bleed, trim};
        const QString target = existingTarget(u"shop.pdf"_s);
        TPrintShopOptions options;
        options.pdfx = pdfx;
        const TPrintShopResult result =
            WritePrintShopPdf(qtPdf(boxes.media, 1), boxes, options, target);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(u"Endformat"_s), qPrintable(result.error));
        QCOMPARE(contents(target), oldContents);
        QCOMPARE(leftOver({target}), QStringList());
    }

    // The pages Qt drew must be the asked sheet (Qt's rounding aside): stretching boxes over
    // another size would misplace the cut.
    void pagesOfAnotherSizeAreRefused()
    {
        // The boxes ask for 216 x 303 mm while the page drawn below is the bare 210 x 297 mm, a
        // difference far beyond rounding.
        const TSheetBoxes boxes = sheet(QSizeF(210, 297), 3, 0);
        const QString target = existingTarget(u"shop.pdf"_s);
        const TPrintShopResult result =
            WritePrintShopPdf(qtPdf(QSizeF(210, 297), 1), boxes, {}, target);
        QVERIFY(!result.ok);
        // The message names the asked sheet in points with two decimals: 216 mm are 612.2835 pt
        // and 303 mm are 858.8976 pt.
        QVERIFY2(result.error.contains(u"612.28 x 858.90"_s), qPrintable(result.error));
        QCOMPARE(contents(target), oldContents);
    }

    // What PDF/X-3 has no place for is refused with the page and the reason, and nothing is
    // written: the drawing of the second page has it.
    void whatPdfXForbidsIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("half transparent") << 0 << u"transparency"_s;
        QTest::newRow("gradient") << 1 << u"pattern"_s;
        QTest::newRow("picture with transparency") << 2 << u"transparent picture"_s;
    }

    void whatPdfXForbidsIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        const TSheetBoxes boxes = sheet(QSizeF(148, 210), 3, 0);
        const QByteArray drawn =
            sheetPdf(boxes.media, [kind](QPdfWriter &writer, QPainter &painter) {
                // An opaque area that PDF/X accepts, so the first page gives no ground for refusal
                // and the message has to point to the second.
                painter.fillRect(QRect(100, 100, 400, 400), Qt::darkBlue);
                writer.newPage();
                const QRect area(300, 300, 600, 600);
                if (kind == 0) {
                    painter.setOpacity(0.5);
                    painter.fillRect(area, Qt::red);
                } else if (kind == 1) {
                    QLinearGradient gradient(area.topLeft(), area.bottomRight());
                    gradient.setColorAt(0, Qt::red);
                    gradient.setColorAt(1, Qt::blue);
                    painter.fillRect(area, gradient);
                } else {
                    QImage see(60, 60, QImage::Format_ARGB32);
                    // An alpha of 100 out of 255 makes the whole picture partly transparent,
                    // although it is painted at full opacity.
                    see.fill(qRgba(0, 120, 200, 100));
                    painter.drawImage(area, see);
                }
            });
        TPrintShopOptions options;
        options.pdfx = true;
        const QString target = existingTarget(u"shop.pdf"_s);
        const TPrintShopResult result = WritePrintShopPdf(drawn, boxes, options, target);
        QVERIFY(!result.ok);
        // The space after the number keeps "Seite 20" and the like from matching.
        QVERIFY2(result.error.contains(u"Seite 2 "_s), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        QCOMPARE(contents(target), oldContents);
        QCOMPARE(leftOver({target}), QStringList());
    }

    // A picture converted while the pages are drawn: the page holds a stand-in, the file the
    // picture in CMYK at its own size, in the place the picture itself takes.
    void standInsGetTheirPictures()
    {
        const TSheetBoxes boxes = sheet(QSizeF(148, 210), 3, 0);
        const QImage picture = rgbPicture();
        const QRectF place(200, 500, 900, 600);
        // Its size differs from the photo's, which is how the two are told apart in the finished
        // file further down.
        QImage graphic(40, 10, QImage::Format_RGB32);
        graphic.fill(Qt::white);
        graphic.setPixel(3, 3, qRgb(0, 0, 0));
        // The same layout serves both exports: with a queue the painter gets what standIn returns,
        // without one the pictures themselves.
        const auto draw = [&](TCmykPictureQueue *queue) {
            return sheetPdf(boxes.media, [&](QPdfWriter &, QPainter &painter) {
                painter.drawImage(place, queue ? queue->standIn(picture, TCmykPictureKind::Photo)
                                               : picture);
                // The month's grid is a graphic: lossless, its greys in black ink.
                painter.drawImage(QRectF(200, 1300, 400, 100),
                                  queue ? queue->standIn(graphic, TCmykPictureKind::Graphic)
                                        : graphic);
            });
        };
        TPrintShopOptions options;
        options.pdfx = true;
        TCmykPictureQueue queue(std::make_shared<const TCmykColours>(ghostscriptsProfile));
        const QString viaQueue = path(u"queue.pdf"_s);
        // The argument draw(&queue) runs before the export starts, so both pictures are in the
        // queue by then. The same queue must be passed along for the export to find them.
        const TPrintShopResult queued =
            WritePrintShopPdf(draw(&queue), boxes, options, viaQueue, &queue);
        QVERIFY2(queued.ok, qPrintable(queued.error));
        const QString decoded = path(u"decoded.pdf"_s);
        // The reference without a queue: the export has to take the RGB pictures out of Qt's PDF
        // and convert them itself.
        const TPrintShopResult direct = WritePrintShopPdf(draw(nullptr), boxes, options, decoded);
        QVERIFY2(direct.ok, qPrintable(direct.error));

        const PdfFacts::TPdfFacts facts = PdfFacts::Read(viaQueue);
        QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
        QCOMPARE(facts.images.size(), 2);
        QStringList filters;
        for (const PdfFacts::TImage &image : facts.images) {
            QCOMPARE(image.colorSpace, u"DeviceCMYK"_s);
            const QSize size(image.width, image.height);
            QVERIFY(size == picture.size() || size == graphic.size());
            filters << (size == picture.size() ? u"photo "_s : u"graphic "_s) + image.filter;
        }
        // The order in which the pictures appear in the file is not fixed, so the list is sorted.
        filters.sort();
        // DCTDecode is JPEG and FlateDecode is lossless, so the photo may lose detail while the
        // graphic must not.
        QCOMPARE(filters, (QStringList{u"graphic FlateDecode"_s, u"photo DCTDecode"_s}));
        QCOMPARE(facts.deviceRgbUses, QStringList());
        // Rendered, both files show the same picture in the same place (the decoded one went
        // through Qt's JPEG once more).
        const auto render = [](const QString &pdf) {
            // The file itself is given as output prefix, so the rendering of queue.pdf becomes
            // queue.pdf.png and the two renderings do not overwrite each other.
            PdfTools::poppler(u"pdftoppm"_s,
                              {u"-r"_s, u"40"_s, u"-singlefile"_s, u"-png"_s, pdf, pdf});
            return QImage(pdf + u".png"_s).convertToFormat(QImage::Format_RGB32);
        };
        const QImage a = render(viaQueue);
        const QImage b = render(decoded);
        QVERIFY(!a.isNull());
        // The loop below reads both images at the same coordinates, which needs equal sizes.
        QCOMPARE(a.size(), b.size());
        // Edges and the fine pattern differ by a JPEG's noise; on average they agree.
        qint64 difference = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                              std::abs(qBlue(p) - qBlue(q));
            }
        // The mean difference per channel on the scale of 0 to 255; three channels for each pixel.
        const double mean = double(difference) / (3.0 * a.width() * a.height());
        QVERIFY2(mean < 2, qPrintable(QString::number(mean)));
        // And the picture is there: its middle is not the white page.
        const QRgb middle =
            a.pixel(int((place.center().x()) * 40 / 300), int((place.center().y()) * 40 / 300));
        // The middle of the place is (650, 800) at 300 dpi, which is pixel (86, 106) at 40 dpi.
        // Without this check two files that both lack the picture would agree perfectly.
        QVERIFY2(qGray(middle) < 240, qPrintable(QColor(middle).name()));
    }

    // A large picture goes through the table of every colour; it must give exactly what
    // LittleCMS gives for each pixel on its own.
    void coloursOfPicturesAndDrawing()
    {
        const TCmykColours colours(ghostscriptsProfile);
        QVERIFY(colours.ok());
        QImage rows(4096, 4, QImage::Format_RGB32);
        // A fixed start value gives the same pixels in every run, so a failure can be repeated.
        quint32 seed = 7;
        for (int y = 0; y < rows.height(); ++y)
            for (int x = 0; x < rows.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The upper 24 bits of the seed become the colour. The first step gives
                // 1025555898, which shifted by 8 is 0x3d20bd, or red 61, green 32 and blue 189.
                rows.setPixel(x, y, 0xff000000u | (seed >> 8));
            }
        // One byte for each of four inks: 4096 x 4 pixels need 65536 bytes.
        const std::size_t size = std::size_t(rows.width()) * std::size_t(rows.height()) * 4;
        std::vector<uchar> direct(size);
        std::vector<uchar> table(size);
        // The two calls differ in the last argument, 1 here and 48 million below, which stands for
        // a small and a large job over the same pixels. The results have to match byte for byte.
        colours.convert(rows.constBits(), rows.bytesPerLine(), rows.width(), rows.height(),
                        direct.data(), 1);
        colours.convert(rows.constBits(), rows.bytesPerLine(), rows.width(), rows.height(),
                        table.data(), qint64(8000) * 6000);
        QVERIFY(direct == table);
        // The drawing's greys print in black ink alone: black in full, white with none, a
        // middle grey in between; a colour takes the other inks.
        using TInk = std::array<double, 4>;
        // The inks come in the order cyan, magenta, yellow, black, from 0 for none to 1 for full.
        QCOMPARE(colours.colour(0, 0, 0), (TInk{0, 0, 0, 1}));
        QCOMPARE(colours.colour(1, 1, 1), (TInk{0, 0, 0, 0}));
        const TInk grey = colours.colour(0.5, 0.5, 0.5);
        // Compared with exactly zero, since even a trace of a coloured ink would break the rule of
        // black ink alone.
        QVERIFY(grey[0] == 0 && grey[1] == 0 && grey[2] == 0);
        QVERIFY2(grey[3] > 0.3 && grey[3] < 0.9, qPrintable(QString::number(grey[3])));
        const TInk lighter = colours.colour(0.8, 0.8, 0.8);
        // A lighter grey takes less black, but still some.
        QVERIFY(lighter[3] > 0 && lighter[3] < grey[3]);
        const TInk red = colours.colour(0.8, 0.1, 0.1);
        // Red is printed from magenta and yellow, at index 1 and 2.
        QVERIFY(red[1] > 0.5 && red[2] > 0.5);
        // A graphic's pixels alike: black, white and grey in black ink, red in the others.
        QImage graphic(4, 1, QImage::Format_RGB32);
        // The last pixel is the red from above in bytes: 204 / 255 is 0.8 and 26 / 255 is about
        // 0.1.
        const QList<QRgb> pixels{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128),
                                 qRgb(204, 26, 26)};
        for (int x = 0; x < 4; ++x)
            graphic.setPixel(x, 0, pixels.at(x));
        uchar ink[16] = {};
        colours.convertGraphic(graphic.constBits(), graphic.bytesPerLine(), 4, 1, ink);
        const auto inks = [&ink](int x) {
            return QList<int>{ink[x * 4], ink[x * 4 + 1], ink[x * 4 + 2], ink[x * 4 + 3]};
        };
        QCOMPARE(inks(0), (QList<int>{0, 0, 0, 255}));
        QCOMPARE(inks(1), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(inks(2).mid(0, 3), (QList<int>{0, 0, 0}));
        // The grey pixel must get the same black as a drawn grey of 128 / 255, rounded to a byte,
        // so a graphic and the drawing beside it match on paper.
        QCOMPARE(inks(2).at(3),
                 int(std::lround(colours.colour(128 / 255.0, 128 / 255.0, 128 / 255.0)[3] * 255)));
        QVERIFY(inks(3).at(1) > 128 && inks(3).at(2) > 128);
    }

    void damagedInputWritesNothing_data()
    {
        QTest::addColumn<bool>("pdfx");
        QTest::newRow("print-shop PDF") << false;
        QTest::newRow("PDF/X") << true;
    }

    void damagedInputWritesNothing()
    {
        QFETCH(bool, pdfx);
        const QString target = existingTarget(u"shop.pdf"_s);
        TPrintShopOptions options;
        options.pdfx = pdfx;
        // The header looks like a PDF but no objects follow, so the failure comes from reading the
        // document and not from the boxes, which are valid.
        const TPrintShopResult result = WritePrintShopPdf(
            "%PDF-1.4\nnot really a PDF", sheet(QSizeF(210, 297), 3, 0), options, target);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(u"kann nicht bearbeitet werden"_s),
                 qPrintable(result.error));
        QCOMPARE(contents(target), oldContents);
        QCOMPARE(leftOver({target}), QStringList());
    }
};

// Drawing text with QFont needs a GUI application object, which the guiless variant of this macro
// would not create.
QTEST_MAIN(TestPrintShopPdf)
#include "tst_printshoppdf.moc"
