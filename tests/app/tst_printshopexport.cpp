// The export for a print shop from the command line: the boxes of every page, the picture
// running into the bleed, crop marks, the binding strip, PDF/X-3, pictures that will print
// blurred, and choices that cannot be made.
#include "project/album.h"
#include "support/pdffacts.h"
#include "support/pdftools.h"
#include "support/picturefactory.h"
#include "support/runprogram.h"
#include "testsupport.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

using RunProgram::Run;
using RunProgram::runProgram;

constexpr double kPointsPerMm = 72 / 25.4;

bool near(double a, double b)
{
    return std::abs(a - b) < 0.02;
}

// Whether a pixel is paper: white or nearly.
bool white(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

} // namespace

class TestPrintShopExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A project of `motives` pages whose pictures are `picture` pixels of a dark pattern.
    QString project(const QString &name, QSize picture, int motives,
                    const std::function<void(TAlbum &)> &change = {})
    {
        const QString file =
            m_dir.filePath(u"%1-%2x%3.jpg"_s.arg(name).arg(picture.width()).arg(picture.height()));
        if (!QFileInfo::exists(file) &&
            !PictureFactory::writeQt(
                PictureFactory::gradient(picture.width(), picture.height(), QColor(30, 60, 140)),
                file, "jpeg"))
            return {};
        TAlbum album;
        album.Name = name;
        for (int i = 0; i < motives; ++i)
            album.Images << file;
        album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        album.PeriodEnd = TPeriodEnd::AfterMotives;
        if (change)
            change(album);
        album.FileName = m_dir.filePath(name + u".alx"_s);
        return album.SaveToFile(german(), true).ok ? album.FileName : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            QSKIP("poppler-utils are missing (the test script installs them)");
    }

    // The sheet's boxes on every page, read from the page dictionaries, in the millimetres
    // asked for: the media box around everything, the trim box the paper, the bleed box the
    // trim grown by the bleed, and room for the marks around it.
    void boxes_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<QSizeF>("trim"); // mm, as the page stands
        QTest::newRow("A4, 3 mm") << u"A4"_s << false << 3.0 << false << QSizeF(210, 297);
        QTest::newRow("A3 landscape, marks") << u"A3"_s << true << 3.0 << true << QSizeF(420, 297);
        QTest::newRow("square, 5 mm, marks")
            << u"300x300mm"_s << false << 5.0 << true << QSizeF(300, 300);
        QTest::newRow("panorama, no bleed")
            << u"594x210mm"_s << false << 0.0 << false << QSizeF(594, 210);
        QTest::newRow("letter landscape, 2.5 mm")
            << u"Letter"_s << true << 2.5 << false << QSizeF(279.4, 215.9);
    }
    void boxes()
    {
        QFETCH(QString, paper);
        QFETCH(bool, landscape);
        QFETCH(double, bleed);
        QFETCH(bool, marks);
        QFETCH(QSizeF, trim);
        const QString alx = project(u"kisten"_s, QSize(300, 200), 2);
        QVERIFY(!alx.isEmpty());
        const QString pdf = m_dir.filePath(u"kisten.pdf"_s);
        QStringList arguments{u"--export-pdf"_s, pdf,   u"--dpi"_s,   u"72"_s,
                              u"--paper"_s,      paper, u"--bleed"_s, QString::number(bleed),
                              u"--front-page"_s, alx};
        if (landscape)
            arguments << u"--landscape"_s;
        if (marks)
            arguments << u"--crop-marks"_s;
        const Run run = runProgram(arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        const PdfFacts::TPdfFacts facts = PdfFacts::Read(pdf);
        QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
        QCOMPARE(facts.pages.size(), 3);                // the front page and two months
        const double outside = bleed + (marks ? 8 : 0); // the marks' room is 8 mm
        for (const PdfFacts::TPageBoxes &page : facts.pages) {
            QVERIFY(page.media.present && page.trim.present && page.bleed.present);
            QVERIFY(near(page.media.width(), (trim.width() + 2 * outside) * kPointsPerMm));
            QVERIFY(near(page.media.height(), (trim.height() + 2 * outside) * kPointsPerMm));
            QVERIFY(near(page.trim.width(), trim.width() * kPointsPerMm));
            QVERIFY(near(page.trim.height(), trim.height() * kPointsPerMm));
            QVERIFY(near(page.trim.left - page.media.left, outside * kPointsPerMm));
            QVERIFY(near(page.media.top - page.trim.top, outside * kPointsPerMm));
            QVERIFY(near(page.bleed.width(), (trim.width() + 2 * bleed) * kPointsPerMm));
            QVERIFY(near(page.bleed.height(), (trim.height() + 2 * bleed) * kPointsPerMm));
            QVERIFY(near(page.trim.left - page.bleed.left, bleed * kPointsPerMm));
            QVERIFY(near(page.bleed.top - page.trim.top, bleed * kPointsPerMm));
        }
    }

    // A picture that fills its band with no side margins runs into the bleed: the columns of
    // the bleed beside the band are picture. With margins nothing reaches the edge and the
    // bleed stays white. The crop marks lie in the corners outside the bleed.
    void pictureIntoTheBleed_data()
    {
        QTest::addColumn<double>("sideMargin"); // percent
        QTest::addColumn<bool>("pictureInBleed");
        QTest::newRow("no margins") << 0.0 << true;
        QTest::newRow("margins") << 10.0 << false;
    }
    void pictureIntoTheBleed()
    {
        QFETCH(double, sideMargin);
        QFETCH(bool, pictureInBleed);
        const QString alx = project(u"randlos"_s, QSize(1200, 900), 1, [&](TAlbum &album) {
            album.FillImages = true;
            album.BorderLeft = album.BorderRight = sideMargin;
        });
        QVERIFY(!alx.isEmpty());
        const QString folder = m_dir.filePath(u"randlos-%1"_s.arg(sideMargin));
        const Run run = runProgram({u"--export-png"_s, folder, u"--dpi"_s, u"100"_s, u"--paper"_s,
                                    u"A4"_s, u"--bleed"_s, u"3"_s, u"--crop-marks"_s, alx});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QImage sheet =
            QImage(folder + u"/page-01.png"_s).convertToFormat(QImage::Format_RGB32);
        // (210 + 2 * 11) mm at 100 dpi; the trim 11 mm in, the bleed 3 mm around it.
        QCOMPARE(sheet.size(), QSize(qRound(232 / 25.4 * 100), qRound(319 / 25.4 * 100)));
        const auto px = [](double mm) { return qRound(mm / 25.4 * 100); };
        const int bleedLeft = px(8), trimLeft = px(11), trimRight = px(221);
        // The band covers 60 % of the page's height: count the picture's rows in a column
        // of the left bleed, the right bleed, and just inside the trim.
        const auto pictureRows = [&](int x) {
            int rows = 0;
            for (int y = px(11); y < px(308); ++y)
                rows += white(sheet.pixel(x, y)) ? 0 : 1;
            return rows;
        };
        const int pageRows = px(297);
        for (const int x : {bleedLeft + 2, trimRight + px(2)}) {
            const int rows = pictureRows(x);
            if (pictureInBleed)
                QVERIFY2(rows > pageRows * 0.55 && rows < pageRows * 0.65,
                         qPrintable(QString::number(rows)));
            else
                QCOMPARE(rows, 0);
        }
        if (pictureInBleed)
            QVERIFY(pictureRows(trimLeft + 2) > pageRows * 0.55);
        // Crop marks: on the trim's lines, from 2 to 7 mm outside the bleed; the corner
        // itself, inside the marks' room, stays white.
        // A quarter point is a third of a pixel here: the line shows in one of three.
        const auto ink = [&](int x, int y) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (!white(sheet.pixel(x + dx, y + dy)))
                        return true;
            return false;
        };
        QVERIFY(ink(trimLeft, px(11 - 3 - 4.5)));
        QVERIFY(ink(px(11 - 3 - 4.5), px(11)));
        QVERIFY(ink(trimRight, px(308 + 3 + 4.5)));
        QVERIFY(white(sheet.pixel(px(2), px(2))));
        QVERIFY(white(sheet.pixel(px(11 - 3 - 4.5), px(11 - 3 - 4.5))));
    }

    // The binding's strip at the top of the page stays free: the title begins below it.
    void bindingStrip()
    {
        const QString alx = project(u"bindung"_s, QSize(300, 200), 1,
                                    [](TAlbum &album) { album.Name = u"Kalendertitel"_s; });
        QVERIFY(!alx.isEmpty());
        const auto firstInkRow = [&](const QStringList &more) {
            const QString folder = m_dir.filePath(u"bindung%1"_s.arg(more.size()));
            const Run run = runProgram(QStringList{u"--export-png"_s, folder, u"--dpi"_s, u"100"_s,
                                                   u"--paper"_s, u"A4"_s, alx} +
                                       more);
            if (run.exitCode != 0)
                return -1;
            const QImage page = QImage(folder + u"/page-01.png"_s);
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (!white(page.pixel(x, y)))
                        return y;
            return -1;
        };
        const int without = firstInkRow({});
        const int with = firstInkRow({u"--binding"_s, u"20"_s});
        QVERIFY(without >= 0 && with >= 0);
        // 20 mm at 100 dpi are 79 pixels; the page below is shorter, so its title a little
        // lower within it.
        QVERIFY2(with >= 79 && with - without >= 75, qPrintable(u"%1 %2"_s.arg(without).arg(with)));
    }

    // PDF/X-3 as the file itself says: the version keys, the output intent with its CMYK
    // profile, every font embedded, nothing left in DeviceRGB, and the boxes still right.
    void pdfx()
    {
        const QString alx = project(u"pdfx"_s, QSize(600, 400), 2, [](TAlbum &album) {
            album.UseHolidays = true;
            album.Name = u"Druckerei"_s;
        });
        QVERIFY(!alx.isEmpty());
        const QString pdf = m_dir.filePath(u"pdfx.pdf"_s);
        const Run run = runProgram({u"--export-pdf"_s, pdf, u"--dpi"_s, u"150"_s, u"--paper"_s,
                                    u"A4"_s, u"--pdfx"_s, u"--crop-marks"_s, alx});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const PdfFacts::TPdfFacts facts = PdfFacts::Read(pdf);
        QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
        QCOMPARE(facts.pdfxVersion, u"PDF/X-3:2002"_s);
        QCOMPARE(facts.version, u"1.3"_s);
        QCOMPARE(facts.outputIntents.size(), 1);
        QCOMPARE(facts.outputIntents.first().subtype, u"GTS_PDFX"_s);
        QCOMPARE(facts.outputIntents.first().components, 4);
        QVERIFY(!facts.outputIntents.first().profile.isEmpty());
        QVERIFY(!facts.fonts.isEmpty());
        QCOMPARE(facts.unembeddedFonts, QStringList());
        QCOMPARE(facts.deviceRgbUses, QStringList());
        QCOMPARE(facts.pages.size(), 2);
        for (const PdfFacts::TPageBoxes &page : facts.pages) {
            QVERIFY(near(page.trim.width(), 210 * kPointsPerMm));
            QVERIFY(near(page.bleed.height(), 303 * kPointsPerMm));
            QVERIFY(near(page.media.width(), 232 * kPointsPerMm));
        }
        // poppler sees the pictures in CMYK.
        QVERIFY(PdfTools::poppler(u"pdfimages"_s, {u"-list"_s, pdf}).contains(u"cmyk"_s));
    }

    // The PDF/X's pictures keep their colours: rendered by poppler and by Ghostscript, each
    // patch of a picture in colours a press can print reads back close to the plain PDF's.
    // (Inverted CMYK, or RGB values taken for CMYK, would be off by a hundred and more.)
    void pdfxKeepsColours()
    {
        if (QStandardPaths::findExecutable(u"gs"_s).isEmpty())
            QSKIP("Ghostscript is missing (the test script installs it)");
        const QList<QColor> patches{QColor(200, 80, 60),   QColor(80, 160, 90),
                                    QColor(70, 100, 170),  QColor(220, 200, 80),
                                    QColor(230, 180, 150), QColor(128, 128, 128)};
        QImage picture(600, 100, QImage::Format_RGB32);
        for (int i = 0; i < patches.size(); ++i)
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    picture.setPixel(i * 100 + x, y, patches.at(i).rgb());
        const QString file = m_dir.filePath(u"farben.jpg"_s);
        QVERIFY(PictureFactory::writeQt(picture, file, "jpeg", 95));
        TAlbum album;
        album.Images = {file};
        album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        album.PeriodEnd = TPeriodEnd::AfterMotives;
        album.FitImages = true;
        album.FileName = m_dir.filePath(u"farben.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);
        const auto exportAs = [&](const QString &name, const QStringList &more) {
            const QString pdf = m_dir.filePath(name);
            const Run run =
                runProgram(QStringList{u"--export-pdf"_s, pdf, u"--dpi"_s, u"100"_s, u"--paper"_s,
                                       u"A5"_s, u"--landscape"_s, u"--bleed"_s, u"3"_s} +
                           more + QStringList{album.FileName});
            return run.exitCode == 0 ? pdf : QString();
        };
        const QString plain = exportAs(u"farben.pdf"_s, {});
        const QString pdfx = exportAs(u"farben-x.pdf"_s, {u"--pdfx"_s});
        QVERIFY(!plain.isEmpty() && !pdfx.isEmpty());
        const auto poppler = [&](const QString &pdf) {
            PdfTools::poppler(u"pdftoppm"_s, {u"-r"_s, u"50"_s, u"-singlefile"_s, u"-png"_s, pdf,
                                              pdf + u"-poppler"_s});
            return QImage(pdf + u"-poppler.png"_s).convertToFormat(QImage::Format_RGB32);
        };
        const auto ghostscript = [&](const QString &pdf) {
            QProcess gs;
            gs.start(u"gs"_s, {u"-q"_s, u"-dSAFER"_s, u"-dBATCH"_s, u"-dNOPAUSE"_s,
                               u"-sDEVICE=png16m"_s, u"-r50"_s, u"-dUseTrimBox=false"_s,
                               u"-sOutputFile="_s + pdf + u"-gs.png"_s, pdf});
            gs.waitForFinished(120000);
            return QImage(pdf + u"-gs.png"_s).convertToFormat(QImage::Format_RGB32);
        };
        const QImage reference = poppler(plain);
        QVERIFY(!reference.isNull());
        // The picture band: find each patch's colour in the plain page, then read the same
        // place in the others.
        QList<QPoint> places;
        for (const QColor &patch : patches) {
            // The middle of the pixels of that colour.
            qint64 sx = 0, sy = 0, n = 0;
            for (int y = 0; y < reference.height(); ++y)
                for (int x = 0; x < reference.width(); ++x) {
                    const QColor c = reference.pixelColor(x, y);
                    if (std::abs(c.red() - patch.red()) + std::abs(c.green() - patch.green()) +
                            std::abs(c.blue() - patch.blue()) <
                        12) {
                        sx += x;
                        sy += y;
                        ++n;
                    }
                }
            QVERIFY2(n > 100, qPrintable(patch.name()));
            places << QPoint(int(sx / n), int(sy / n));
        }
        for (const QImage &converted : {poppler(pdfx), ghostscript(pdfx)}) {
            // Ghostscript rounds the page to whole pixels its own way.
            QVERIFY(std::abs(converted.width() - reference.width()) <= 1 &&
                    std::abs(converted.height() - reference.height()) <= 1);
            for (int i = 0; i < patches.size(); ++i) {
                const QColor a = reference.pixelColor(places.at(i));
                const QColor b = converted.pixelColor(places.at(i));
                const int off =
                    std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.blue() - b.blue())});
                QVERIFY2(off < 40, qPrintable(u"%1 became %2"_s.arg(a.name(), b.name())));
            }
        }
    }

    // CMYK TIFFs, as scanners and print shops write them, under PDF/X: one of 8 bits a
    // sample goes through Qt's reader and is printed in CMYK; one no reader here decodes
    // (16 bits a sample) is named, without libtiff's own complaint on standard error, and the
    // export fails rather than give the print shop a page without its picture.
    void cmykTiffs_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("readable");
        QTest::newRow("8-bit CMYK") << 8 << true;
        QTest::newRow("16-bit CMYK") << 16 << false;
    }
    void cmykTiffs()
    {
        QFETCH(int, bits);
        QFETCH(bool, readable);
        const QString file = m_dir.filePath(u"cmyk%1.tif"_s.arg(bits));
        QVERIFY(writeAll(file, PictureFactory::tiffCmyk(
                                   PictureFactory::gradient(300, 200, QColor(30, 60, 140)), bits)));
        TAlbum album;
        album.Images = {file};
        album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        album.PeriodEnd = TPeriodEnd::AfterMotives;
        album.FileName = m_dir.filePath(u"cmyk%1.alx"_s.arg(bits));
        QVERIFY(album.SaveToFile(german(), true).ok);
        const QString pdf = m_dir.filePath(u"cmyk%1.pdf"_s.arg(bits));
        const Run run =
            runProgram({u"--export-pdf"_s, pdf, u"--dpi"_s, u"72"_s, u"--pdfx"_s, album.FileName});
        QVERIFY2(!run.errors.contains(u"Sorry"_s) && !run.errors.contains(u"foo:"_s),
                 qPrintable(run.errors));
        if (readable) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
            QVERIFY2(!run.errors.contains(u"cannot be read"_s), qPrintable(run.errors));
            const PdfFacts::TPdfFacts facts = PdfFacts::Read(pdf);
            QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
            // The picture has its file's shape (3:2), the month grid another.
            const auto picture = std::find_if(
                facts.images.begin(), facts.images.end(),
                [](const PdfFacts::TImage &image) { return image.width * 2 == image.height * 3; });
            QVERIFY2(picture != facts.images.end(), "the picture is on the page");
            QCOMPARE(picture->colorSpace, u"DeviceCMYK"_s);
            return;
        }
        QVERIFY2(run.errors.contains(u"cannot be read; their pages have no picture: "_s +
                                     QDir::toNativeSeparators(file)),
                 qPrintable(run.errors));
        QVERIFY2(run.exitCode != 0, qPrintable(run.errors));
    }

    // Pictures that will print blurred are named on standard error: 1600 x 1200 pixels
    // over 90 % of the paper's width are 1600 / (267.3 mm / 25.4) = 152 dpi on A3, and
    // 215 dpi on A4, above the 200 a photo needs.
    void blurredPictures()
    {
        const QString alx = project(u"unscharf"_s, QSize(1600, 1200), 1);
        QVERIFY(!alx.isEmpty());
        const Run a3 = runProgram({u"--export-pdf"_s, m_dir.filePath(u"a3.pdf"_s), u"--dpi"_s,
                                   u"50"_s, u"--paper"_s, u"A3"_s, alx});
        QVERIFY2(a3.exitCode == 0, qPrintable(a3.errors));
        QVERIFY2(a3.errors.contains(u"unscharf-1600x1200.jpg: 151 dpi on A3"_s) ||
                     a3.errors.contains(u"unscharf-1600x1200.jpg: 152 dpi on A3"_s),
                 qPrintable(a3.errors));
        const Run a4 = runProgram({u"--export-pdf"_s, m_dir.filePath(u"a4.pdf"_s), u"--dpi"_s,
                                   u"50"_s, u"--paper"_s, u"A4"_s, alx});
        QVERIFY2(a4.exitCode == 0, qPrintable(a4.errors));
        QVERIFY2(!a4.errors.contains(u"dpi on"_s), qPrintable(a4.errors));
        // A higher minimum names it on A4 as well.
        const Run strict = runProgram({u"--export-pdf"_s, m_dir.filePath(u"a4.pdf"_s), u"--dpi"_s,
                                       u"50"_s, u"--min-dpi"_s, u"300"_s, alx});
        QVERIFY2(strict.errors.contains(u"dpi on A4"_s), qPrintable(strict.errors));
    }

    // What cannot be made is refused before any work, with a message; an existing file
    // stays as it was.
    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("paper below 50 mm")
            << QStringList{u"--paper"_s, u"40x100mm"_s} << u"50 mm"_s;
        QTest::newRow("paper above 2 m") << QStringList{u"--paper"_s, u"300x2500mm"_s} << u"2 m"_s;
        QTest::newRow("bleed too large") << QStringList{u"--bleed"_s, u"25"_s} << u"20 mm"_s;
        QTest::newRow("binding leaves no room")
            << QStringList{u"--binding"_s, u"260"_s} << u"50 mm"_s;
        QTest::newRow("bleed not a number") << QStringList{u"--bleed"_s, u"drei"_s} << u"--bleed"_s;
        QTest::newRow("missing profile")
            << QStringList{u"--pdfx"_s, u"--profile"_s, u"/nowhere/fogra39.icc"_s}
            << u"fogra39.icc"_s;
        QTest::newRow("not a profile")
            << QStringList{u"--pdfx"_s, u"--profile"_s, u"NOTPROFILE"_s} << u"kein.icc"_s;
        QTest::newRow("an RGB profile")
            << QStringList{u"--pdfx"_s, u"--profile"_s, u"RGBPROFILE"_s} << u"CMYK"_s;
        // Named for what they are; the FIFO is refused without waiting for a writer.
        QTest::newRow("a folder as profile")
            << QStringList{u"--pdfx"_s, u"--profile"_s, u"FOLDERPROFILE"_s} << u"ist ein Ordner"_s;
        QTest::newRow("a FIFO as profile")
            << QStringList{u"--pdfx"_s, u"--profile"_s, u"FIFOPROFILE"_s}
            << u"ist eine Pipe (FIFO)"_s;
        QTest::newRow("a device as profile")
            << QStringList{u"--pdfx"_s, u"--profile"_s, u"/dev/zero"_s} << u"ist ein Gerät"_s;
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const QString notProfile = m_dir.filePath(u"kein.icc"_s);
        QVERIFY(writeAll(notProfile, "Dies ist kein Farbprofil, nur Text."));
        const QString rgb = u"/usr/share/color/icc/ghostscript/srgb.icc"_s;
        if (arguments.contains(u"RGBPROFILE"_s) && !QFileInfo::exists(rgb))
            QSKIP("Ghostscript's profiles are missing");
        const QString fifo = m_dir.filePath(u"profil.fifo"_s);
        if (arguments.contains(u"FIFOPROFILE"_s) && !QFileInfo::exists(fifo))
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        arguments.replaceInStrings(u"NOTPROFILE"_s, notProfile);
        arguments.replaceInStrings(u"RGBPROFILE"_s, rgb);
        arguments.replaceInStrings(u"FOLDERPROFILE"_s, m_dir.path());
        arguments.replaceInStrings(u"FIFOPROFILE"_s, fifo);
        const QString alx = project(u"abgelehnt"_s, QSize(300, 200), 1);
        const QString pdf = m_dir.filePath(u"abgelehnt.pdf"_s);
        QVERIFY(writeAll(pdf, "the old file"));
        const Run run =
            runProgram(QStringList{u"--export-pdf"_s, pdf} + arguments + QStringList{alx}, nullptr,
                       RunProgram::Language::German);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains(says), qPrintable(run.errors));
        QCOMPARE(readAll(pdf), QByteArray("the old file"));
    }
};

QTEST_GUILESS_MAIN(TestPrintShopExport)
#include "tst_printshopexport.moc"
