#include "calendar/calendarsetup.h"
#include "project/album.h"
#include "render/monthpage.h"
#include "render/pagegeometry.h"
#include "support/pdftools.h"
#include "support/picturefactory.h"
#include "support/runprogram.h"
#include "testsupport.h"
#include "thumbs/thumblist.h"

#include <QDir>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

using RunProgram::Language;
using RunProgram::Run;
using RunProgram::runProgram;

using PdfTools::poppler;

int pdfPages(const QString &pdf)
{
    return PdfTools::pages(pdf);
}

QString pdfPageSize(const QString &pdf)
{
    return PdfTools::pageSize(pdf);
}

// The pixel sizes of the pictures in a PDF.
QList<QSize> pdfImageSizes(const QString &pdf)
{
    QList<QSize> sizes;
    const QStringList lines = poppler(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n');
    for (const QString &line : lines) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() > 4 && fields.at(2) == u"image"_s)
            sizes << QSize(fields.at(3).toInt(), fields.at(4).toInt());
    }
    return sizes;
}

// Squares of a 48th of the width, dark and light in turn over a colour gradient: a picture
// in which a shift of two pixels changes much at any size.
QImage tiles(QSize size)
{
    const int tile = std::max(8, size.width() / 48);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int light = ((x / tile + y / tile) % 2) ? 110 : 0;
            image.setPixel(x, y,
                           qRgb(40 + light + 100 * x / size.width(), 60 + light,
                                40 + light + 100 * y / size.height()));
        }
    }
    return image;
}

// The mean difference per colour channel between the page in `area` and `expected`.
double meanDifference(const QImage &page, const QRect &area, const QImage &expected)
{
    qint64 sum = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb a = page.pixel(area.left() + x, area.top() + y);
            const QRgb b = expected.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
        }
    }
    return double(sum) / (3.0 * area.width() * area.height());
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            QSKIP("poppler-utils are missing (the test script installs them)");
        QVERIFY(m_dir.isValid());
        const QString pictures = m_dir.filePath(u"Bilder"_s);
        QDir().mkpath(pictures);
        QStringList images;
        for (int i = 0; i < 3; ++i) {
            const QString path = pictures + u"/motiv%1.jpg"_s.arg(i);
            QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(400, 300), path, "jpeg"));
            images << path;
        }
        images.insert(1, pictures + u"/verschwunden.jpg"_s); // no longer exists
        {
            // The first motive's title lives in its folder's library.
            TThumbList library;
            library.OpenFolder(pictures, false);
            QTRY_VERIFY_WITH_TIMEOUT(!library.Scanning(), 30000);
            TThumb *first = library.Thumbs(library.IndexOf(u"motiv0.jpg"_s));
            QVERIFY(first);
            first->Title = u"Leuchtturm"_s;
            library.UpdateThumb(*first);
        }
        TAlbum album;
        album.Name = u"Testkalender"_s;
        album.Images = images;
        album.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        album.UseHolidays = true;
        album.AdText = u"www.kelvo-pictarium.de"_s;
        album.IndexTitle = u"Deckblatt des Kalenders"_s;
        album.FileName = m_dir.filePath(u"kalender.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);
    }

    void pdfOfAllPages()
    {
        const QString pdf = m_dir.filePath(u"alle.pdf"_s);
        // The pages' month names are those of a German program.
        const Run run = runProgram({u"--export-pdf"_s, pdf, u"--end"_s, u"motives"_s, project()},
                                   nullptr, Language::German);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // The vanished picture keeps its month: a page without picture, named on stderr.
        QCOMPARE(pdfPages(pdf), 4);
        QVERIFY(run.errors.contains(u"verschwunden.jpg"_s));
        QCOMPARE(pdfPageSize(pdf), u"595 x 842"_s);
        const QString text = poppler(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(text.contains(u"Testkalender"_s));
        QVERIFY(text.contains(u"März 2026"_s));
        QVERIFY(text.contains(u"April 2026"_s));
        QVERIFY(text.contains(u"Mai 2026"_s));
        QVERIFY(text.contains(u"Leuchtturm"_s));
        QVERIFY(text.contains(u"www.kelvo-pictarium.de"_s));
        QVERIFY(poppler(u"pdfinfo"_s, {pdf}).contains(u"Kelvo Pictarium - Testkalender"_s));
    }

    // Exporting only reads: a library holding a record of a vanished picture keeps it, and
    // a folder without a library gets none.
    void exportChangesNoFolder()
    {
        const QString pictures = m_dir.filePath(u"Bilder"_s);
        const QString gone = pictures + u"/weg.jpg"_s;
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(40, 30), gone, "jpeg"));
        {
            TThumbList library; // records "weg.jpg", which then vanishes
            library.OpenFolder(pictures, false);
            QTRY_VERIFY_WITH_TIMEOUT(!library.Scanning(), 30000);
        }
        QVERIFY(QFile::remove(gone));
        const QString library = pictures + u"/Thumbs.Lib"_s;
        const QByteArray before = readAll(library);
        const QString other = m_dir.filePath(u"Andere"_s);
        QVERIFY(QDir().mkpath(other));
        QVERIFY(
            PictureFactory::writeQt(PictureFactory::gradient(40, 30), other + u"/x.jpg"_s, "jpeg"));
        TAlbum album;
        album.Images = {pictures + u"/motiv0.jpg"_s, other + u"/x.jpg"_s};
        album.FileName = m_dir.filePath(u"lesen.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);

        const QString pdf = m_dir.filePath(u"lesen.pdf"_s);
        const Run run =
            runProgram({u"--export-pdf"_s, pdf, u"--end"_s, u"motives"_s, album.FileName});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(poppler(u"pdftotext"_s, {pdf, u"-"_s}).contains(u"Leuchtturm"_s));
        QCOMPARE(readAll(library), before);
        QVERIFY(QDir(other).entryList({u"Thumbs.*"_s}, QDir::Files).isEmpty());
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("one month")
            << QStringList{u"--month"_s, u"1"_s} << 1 << u"595 x 842"_s << u"April 2026"_s;
        QTest::newRow("landscape A5") << QStringList{u"--paper"_s, u"A5"_s, u"--landscape"_s} << 4
                                      << u"595 x 420"_s << u"März 2026"_s;
        QTest::newRow("front page first")
            << QStringList{u"--front-page"_s, u"--paper"_s, u"letter"_s} << 5 << u"612 x 792"_s
            << u"Deckblatt des Kalenders"_s;
    }
    void options()
    {
        QFETCH(QStringList, options);
        QFETCH(int, pages);
        QFETCH(QString, size);
        QFETCH(QString, text);
        const QString pdf = m_dir.filePath(u"optionen.pdf"_s);
        // The pages' month names are those of a German program.
        const Run run = runProgram(QStringList{u"--export-pdf"_s, pdf, u"--dpi"_s, u"100"_s} +
                                       options + QStringList{project()},
                                   nullptr, Language::German);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(pdfPages(pdf), pages);
        QCOMPARE(pdfPageSize(pdf), size);
        QVERIFY(poppler(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s})
                    .contains(text));
    }

    void pngPages()
    {
        const QString folder = m_dir.filePath(u"png"_s);
        const Run run = runProgram({u"--export-png"_s, folder, u"--dpi"_s, u"50"_s, project()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QImage first(folder + u"/page-01.png"_s);
        QCOMPARE(first.size(), QSize(413, 585)); // A4 at 50 dpi
        QVERIFY(QFile::exists(folder + u"/page-04.png"_s));
        QVERIFY(!QFile::exists(folder + u"/page-05.png"_s));
        // The picture band shows the motive: the page's middle is not blank paper; the
        // month of the vanished picture keeps its page with an empty band.
        QVERIFY(first.pixel(206, 250) != qRgb(255, 255, 255));
        QCOMPARE(QImage(folder + u"/page-02.png"_s).pixel(206, 250), qRgb(255, 255, 255));
    }

    // Calendar files, week numbers and moon phases from the command line: a readable file's
    // events and the marks change the page; a missing file is named on standard error and
    // the pages are made all the same.
    void gridMarksFromTheCommandLine()
    {
        const QString ics = m_dir.filePath(u"familie.ics"_s);
        QVERIFY(writeAll(ics, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
                              "UID:1\r\nSUMMARY:Oma\r\nDTSTART;VALUE=DATE:19470305\r\n"
                              "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        const auto page = [&](const QString &name, const QStringList &options) {
            const QString folder = m_dir.filePath(name);
            const Run run = runProgram(
                QStringList{u"--export-png"_s, folder, u"--dpi"_s, u"50"_s, u"--month"_s, u"0"_s} +
                options + QStringList{project()});
            return std::make_pair(run, QImage(folder + u"/page-01.png"_s));
        };
        const auto [plainRun, plain] = page(u"plain"_s, {});
        QCOMPARE(plainRun.exitCode, 0);
        for (const QStringList &options :
             {QStringList{u"--ics"_s, ics}, QStringList{u"--week-numbers"_s},
              QStringList{u"--moon"_s}}) {
            const auto [run, marked] = page(options.first().mid(2), options);
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
            QVERIFY2(marked != plain, qPrintable(options.join(u' ')));
        }
        const QString missing = m_dir.filePath(u"fehlt.ics"_s);
        const auto [run, same] = page(u"missing"_s, {u"--ics"_s, missing});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(u"fehlt.ics"_s), qPrintable(run.errors));
        QCOMPARE(same, plain);
    }

    // Calendar files as calendar programs write them: a rule finer than daily shows once on
    // each day it occurs, a start the rule does not produce is an occurrence all the same,
    // an event that is left out is named, and files named on the command line show also
    // where the project shows no holidays.
    void calendarFilesOnThePage_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QByteArray>("twin"); // the same days as single events
        QTest::addColumn<bool>("useHolidays");
        QTest::addColumn<QString>("said");
        QTest::newRow("hourly rule")
            << QByteArray("DTSTART:20260310T220000\r\nRRULE:FREQ=HOURLY;COUNT=4\r\n")
            << QByteArray("DTSTART;VALUE=DATE:20260310\r\nDTEND;VALUE=DATE:20260312\r\n") << true
            << QString();
        QTest::newRow("start outside the rule")
            << QByteArray("DTSTART;VALUE=DATE:20260312\r\nRRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=2\r\n")
            << QByteArray("DTSTART;VALUE=DATE:20260312\r\nRDATE;VALUE=DATE:20260316\r\n") << true
            << QString();
        QTest::newRow("project without holidays")
            << QByteArray("DTSTART;VALUE=DATE:20260312\r\n")
            << QByteArray("DTSTART;VALUE=DATE:20260312\r\n") << false << u"shows no holidays"_s;
        QTest::newRow("rule that cannot be read")
            << QByteArray("DTSTART;VALUE=DATE:20260312\r\nRRULE:FREQ=SOMETIMES\r\n") << QByteArray()
            << true << u"Events not shown: 1 unreadable"_s;
        // A line the reader does not take (a zero byte) costs its event, not the file.
        QTest::newRow("zero byte in another event")
            << QByteArray("DTSTART;VALUE=DATE:20260312\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
                          "SUMMARY:Kaputt\0\r\nDTSTART;VALUE=DATE:20260313\r\n",
                          101)
            << QByteArray("DTSTART;VALUE=DATE:20260312\r\n") << true
            << u"Events not shown: 1 unreadable"_s;
    }
    void calendarFilesOnThePage()
    {
        QFETCH(QByteArray, event);
        QFETCH(QByteArray, twin);
        QFETCH(bool, useHolidays);
        QFETCH(QString, said);
        TAlbum album;
        album.FileName = project();
        album.LoadFromFile(german());
        album.FileName = m_dir.filePath(u"feiertage.alx"_s);
        album.UseHolidays = useHolidays;
        album.HolidayRegion.clear();
        QVERIFY(album.SaveToFile(german(), true).ok);
        const auto page = [&](const QString &name, const QByteArray &lines) {
            QStringList options;
            if (!lines.isNull()) {
                const QString ics = m_dir.filePath(name + u".ics"_s);
                writeAll(ics, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" +
                                  name.toLatin1() + "\r\nSUMMARY:Chor\r\n" + lines +
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n");
                options = {u"--ics"_s, ics};
            }
            const QString folder = m_dir.filePath(name);
            QDir(folder).removeRecursively();
            const Run run = runProgram(
                QStringList{u"--export-png"_s, folder, u"--dpi"_s, u"50"_s, u"--month"_s, u"0"_s} +
                options + QStringList{album.FileName});
            return std::make_pair(run, QImage(folder + u"/page-01.png"_s));
        };
        const auto [plainRun, plain] = page(u"ohne"_s, QByteArray());
        const auto [run, shown] = page(u"termin"_s, event);
        const auto [twinRun, expected] = page(u"zwilling"_s, twin);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, expected);
        QCOMPARE(shown != plain, !twin.isNull());
        if (said.isEmpty())
            QVERIFY2(!run.errors.contains(u"Events not shown"_s), qPrintable(run.errors));
        else
            QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
    }

    // Motives past the period's end are named before the export; the pages are the
    // period's.
    // A name that holds a terminal's escape sequence is named with it escaped: it cannot
    // clear the screen or colour what follows.
    void namesReachTheTerminalEscaped()
    {
        const Run run = runProgram({u"--scan"_s, m_dir.filePath(u"weg\x1b[2J\u009bbilder"_s)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(u"weg\\x1B[2J\\u009Bbilder"_s), qPrintable(run.errors));
        QVERIFY(!run.errors.contains(QChar(0x1b)));
        QVERIFY(!run.errors.contains(QChar(0x9b)));
    }

    void motivesWithoutPageAreNamed()
    {
        TAlbum album;
        album.FileName = project();
        album.LoadFromFile(german());
        album.FileName = m_dir.filePath(u"oktober.alx"_s);
        album.StartDate = QDateTime(QDate(2026, 10, 1), QTime(0, 0));
        QVERIFY(album.SaveToFile(german(), true).ok);
        const QString pdf = m_dir.filePath(u"oktober.pdf"_s);
        const Run run = runProgram({u"--export-pdf"_s, pdf, u"--dpi"_s, u"50"_s, album.FileName});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(pdfPages(pdf), 3);
        QVERIFY2(run.errors.contains(u"4. motiv2.jpg: no page in the period"_s),
                 qPrintable(run.errors));
    }

    // The band shows the whole picture in its place, whether the page needs fewer pixels
    // than the picture has (the JPEG then decodes at the smallest M/8 that still covers
    // the band, and the PDF holds those pixels) or more (decoded whole, never enlarged
    // before the page scales it). Compared with the full picture scaled smoothly into the
    // same rectangle; the texts come from the picture's own header.
    void pictureBandShowsThePicture_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("decoded"); // the pixels the page is drawn from (in the PDF)
        // A5 at 100 dpi shows 1600 pixels in about 500: 3/8 (600) is the smallest to cover.
        QTest::newRow("reduced, PDF") << u"pdf"_s << QSize(1600, 1200) << QSize(600, 450);
        QTest::newRow("reduced, PNG") << u"png"_s << QSize(1600, 1200) << QSize(600, 450);
        QTest::newRow("smaller than its band, PDF")
            << u"pdf"_s << QSize(240, 180) << QSize(240, 180);
        QTest::newRow("smaller than its band, PNG")
            << u"png"_s << QSize(240, 180) << QSize(240, 180);
    }
    void pictureBandShowsThePicture()
    {
        QFETCH(QString, format);
        QFETCH(QSize, picture);
        QFETCH(QSize, decoded);
        constexpr int dpi = 100;
        const QString file = m_dir.filePath(u"kacheln-%1.jpg"_s.arg(picture.width()));
        QVERIFY(PictureFactory::writeQt(tiles(picture), file, "jpeg", 95));
        PictureFactory::Metadata meta;
        meta.headline = u"Kachelmuster"_s;
        QVERIFY(PictureFactory::writeMetadata(file, meta));
        TAlbum album;
        album.Images = {file};
        album.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        album.FileName = m_dir.filePath(u"kacheln.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);

        const QString output = m_dir.filePath(u"kacheln."_s + format);
        const Run run =
            runProgram({u"--export-"_s + format, output, u"--dpi"_s, QString::number(dpi),
                        u"--paper"_s, u"A5"_s, u"--month"_s, u"0"_s, album.FileName});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QImage page;
        if (format == u"pdf"_s) {
            const QString raster = m_dir.filePath(u"kacheln-seite"_s);
            poppler(u"pdftoppm"_s,
                    {u"-r"_s, QString::number(4 * dpi), u"-singlefile"_s, output, raster});
            // Rendered finer and averaged down: poppler places pictures to half a pixel.
            page = QImage(raster + u".ppm"_s);
            page = page.scaled(page.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QVERIFY(pdfImageSizes(output).contains(decoded));
            QVERIFY(poppler(u"pdftotext"_s, {output, u"-"_s}).contains(meta.headline));
        } else {
            page = QImage(output + u"/page-01.png"_s);
        }
        QVERIFY(!page.isNull());
        page = page.convertToFormat(QImage::Format_RGB32);

        // Where the page lays the picture out.
        TMonthPage layout;
        const QList<TMotive> motives = LoadMotives(album);
        SetupMonthDisplay(layout, album, motives, 0, album.StartDate.date(), album.PeriodEnd);
        const QSize paper =
            QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF())
                .fullRectPixels(dpi)
                .size();
        const TPaintTarget target{nullptr, false, {}, paper, QSizeF(dpi, dpi)};
        const TPageGeometry g = LayoutPage(layout.Elements, layout.Borders, layout.FrameType, paper,
                                           false, {}, target.lineWidth());
        const QRect band = PictureRect(g.bands[IndexOfType(layout.Elements, teImage)], g.wref,
                                       picture, target.dpi, g.scale, layout.FitImage);
        // The rows are what they say: 3/8 covers the band and 2/8 would not; the small
        // picture is shown larger than it is.
        if (decoded != picture)
            QVERIFY(band.width() <= decoded.width() && band.width() > picture.width() * 2 / 8);
        else
            QVERIFY(band.width() > picture.width());

        const QImage expected =
            QImage(file).scaled(band.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Measured: 4.6 (PDF) and 2.6 (PNG) reduced, 3.3 and 0 whole; two pixels off, 20 or
        // more, so the comparison also sees where the picture lies.
        const double difference = meanDifference(page, band, expected);
        QVERIFY2(difference < 8, qPrintable(QString::number(difference)));
        for (const QPoint &off : {QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)})
            QVERIFY(meanDifference(page, band.translated(off), expected) > 16);
    }

    // A file name holding a tab or a line break cannot forge fields or lines of the
    // scan's output.
    void scanOutputEscapesNames()
    {
        const QString folder = m_dir.filePath(u"Scan"_s);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(folder + u"/a\tb\n2\t1\tforged.wav"_s, "RIFF"));
        QVERIFY(writeAll(folder + u"/back\\slash.mp3"_s, "ID3"));
        QString output;
        const Run run = runProgram({u"--scan"_s, folder}, &output);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.contains(u"0\t2\ta\\tb\\n2\\t1\\tforged.wav\t0x0\t"_s) ||
                lines.contains(u"1\t2\ta\\tb\\n2\\t1\\tforged.wav\t0x0\t"_s));
        for (const QString &line : lines)
            QCOMPARE(line.count(u'\t'), 4);
        QVERIFY(output.contains(u"back\\\\slash.mp3"_s));
    }

    // A page of 2 x 2 m at 1200 dpi: the PDF's month grid is drawn at a resolution its
    // picture can hold and said so, the PNG page is refused before it is allocated.
    void hugePages_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("PDF") << u"--export-pdf"_s << 0 << u"The month grids are drawn at 300 dpi"_s;
        QTest::newRow("PNG") << u"--export-png"_s << 1 << u"choose at most --dpi 294"_s;
    }
    void hugePages()
    {
        QFETCH(QString, format);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        const QString output =
            m_dir.filePath(u"riesig"_s + (format.endsWith(u"pdf"_s) ? u".pdf"_s : QString()));
        const Run run = runProgram({format, output, u"--paper"_s, u"2000x2000mm"_s, u"--dpi"_s,
                                    u"1200"_s, u"--month"_s, u"0"_s, project()});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        if (exitCode != 0)
            return;
        // The grid is there: the band's width at 300 dpi, less its margin.
        bool grid = false;
        for (const QSize &size : pdfImageSizes(output))
            grid = grid || size.width() > 20000;
        QVERIFY(grid);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing project")
            << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"/nowhere/none.alx"_s} << 1;
        QTest::newRow("unwritable output")
            << QStringList{u"--export-pdf"_s, u"/nowhere/x.pdf"_s, u"PROJECT"_s} << 1;
        QTest::newRow("bad paper")
            << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"--paper"_s, u"B7"_s, u"PROJECT"_s} << 2;
        QTest::newRow("bad dpi") << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"--dpi"_s, u"0"_s,
                                                u"PROJECT"_s}
                                 << 2;
        QTest::newRow("month beyond motives")
            << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"--month"_s, u"9"_s, u"PROJECT"_s} << 2;
        QTest::newRow("no project named") << QStringList{u"--export-pdf"_s, u"x.pdf"_s} << 2;
        QTest::newRow("not a project")
            << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"NOTES"_s} << 1;
        QTest::newRow("unknown region")
            << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"--region"_s, u"DE-BX"_s, u"PROJECT"_s}
            << 2;
        // A negative bleed or binding is refused, not taken for none; a huge one is named
        // short.
        QTest::newRow("negative bleed")
            << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"--bleed"_s, u"-3"_s, u"PROJECT"_s} << 2;
        QTest::newRow("negative binding")
            << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"--binding"_s, u"-5"_s, u"PROJECT"_s}
            << 2;
        QTest::newRow("huge bleed")
            << QStringList{u"--export-pdf"_s, u"x.pdf"_s, u"--bleed"_s, u"1e308"_s, u"PROJECT"_s}
            << 2;
        QTest::newRow("holidays without a year") << QStringList{u"--holidays"_s, u"DE-BY"_s} << 2;
        QTest::newRow("holidays, years the wrong way round")
            << QStringList{u"--holidays"_s, u"DE-BY"_s, u"2028"_s, u"2027"_s} << 2;
        QTest::newRow("holidays of an unknown region")
            << QStringList{u"--holidays"_s, u"DE-BX"_s, u"2027"_s} << 2;
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const QString notes = m_dir.filePath(u"notes.alx"_s);
        QVERIFY(writeAll(notes, "Einkaufsliste\nMilch\nBrot\n"));
        arguments.replaceInStrings(u"PROJECT"_s, project());
        arguments.replaceInStrings(u"NOTES"_s, notes);
        const Run run = runProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.errors.trimmed().isEmpty());
        for (const QString &line : run.errors.split(u'\n'))
            QVERIFY2(line.size() < 300, qPrintable(line.left(300)));
        if (arguments.contains(notes))
            QVERIFY2(run.errors.contains(u"is not a calendar project"_s), qPrintable(run.errors));
        // An unknown region is named with the known codes nearest to it.
        if (arguments.contains(u"DE-BX"_s))
            QVERIFY2(run.errors.contains(u"DE-BY"_s), qPrintable(run.errors));
    }

    // Bavaria's public holidays of 2027 as lines of the holidays file; --all adds the
    // named days that are no day off.
    void holidaysOfARegion()
    {
        QString output;
        // The holidays' names are those of the program's language.
        Run run = runProgram({u"--holidays"_s, u"de-by"_s, u"2027"_s}, &output, Language::German);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.first(), u"01/01/2027;Neujahr"_s);
        QVERIFY(lines.contains(u"08/15/2027;Mariä Himmelfahrt"_s));
        QCOMPARE(lines.last(), u"12/26/2027;2. Weihnachtstag"_s);

        QString all;
        run = runProgram({u"--holidays"_s, u"DE-BY"_s, u"2027"_s, u"2028"_s, u"--all"_s}, &all,
                         Language::German);
        QCOMPARE(run.exitCode, 0);
        const QStringList allLines = all.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(allLines.size() > 26);
        QVERIFY(allLines.contains(u"08/15/2028;Mariä Himmelfahrt"_s));
    }

    // Every message of the command line is in the program's language: German when no
    // language file is chosen under German regional settings, English when the English
    // one is; the other language's text is nowhere.
    void messagesSpeakTheProgramsLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("blurred picture")
            << QStringList{u"--export-pdf"_s, u"OUT/unscharf.pdf"_s, u"--dpi"_s,
                           u"36"_s,           u"--month"_s,          u"0"_s,
                           u"PROJECT"_s}
            << u"dpi auf A4, weniger als 200 dpi: Es wird unscharf gedruckt."_s
            << u"dpi on A4, below 200 dpi: it will print blurred."_s;
        QTest::newRow("missing output folder")
            << QStringList{u"--export-pdf"_s, u"OUT/fehlt/x.pdf"_s, u"PROJECT"_s}
            << u"Der Export nach \"OUT/fehlt/x.pdf\" ist fehlgeschlagen: "_s
            << u"Cannot export to \"OUT/fehlt/x.pdf\": "_s;
        QTest::newRow("output folder that cannot be made")
            << QStringList{u"--export-png"_s, u"OUT/datei/seiten"_s, u"PROJECT"_s}
            << u"Der Ordner \"OUT/datei/seiten\" kann nicht angelegt werden."_s
            << u"The folder \"OUT/datei/seiten\" cannot be made."_s;
        // The progress line starts its line again (a carriage return, not its escape).
        QTest::newRow("scan report") << QStringList{u"--scan"_s, u"OUT/kaputt"_s}
                                     << u"\rEinlesen: 100%"_s << u"\rScanning: 100%"_s;
        QTest::newRow("scan of a missing folder") << QStringList{u"--scan"_s, u"OUT/fehlt"_s}
                                                  << u"Der Ordner \"OUT/fehlt\" existiert nicht."_s
                                                  << u"The folder \"OUT/fehlt\" does not exist."_s;
        QTest::newRow("option out of range")
            << QStringList{u"--export-pdf"_s, u"OUT/x.pdf"_s, u"--dpi"_s, u"0"_s, u"PROJECT"_s}
            << u"Die Auflösung muss eine Zahl von 36 bis 1200 sein."_s
            << u"The resolution must be a number from 36 to 1200."_s;
        QTest::newRow("help") << QStringList{u"--help"_s}
                              << u"Export: Auflösung in Punkten pro Zoll (Vorgabe 300)."_s
                              << u"Export: resolution in dots per inch (default 300)."_s;
    }
    void messagesSpeakTheProgramsLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, german);
        QFETCH(QString, english);
        const QString out = m_dir.filePath(u"Sprachen"_s);
        QVERIFY(QDir().mkpath(out + u"/kaputt"_s));
        QVERIFY(writeAll(out + u"/kaputt/bild.jpg"_s, "kein Bild"));
        QVERIFY(writeAll(out + u"/datei"_s, "eine Datei, kein Ordner"));
        arguments.replaceInStrings(u"PROJECT"_s, project());
        arguments.replaceInStrings(u"OUT"_s, out);
        german.replace(u"OUT"_s, out);
        english.replace(u"OUT"_s, out);
        for (const Language language : {Language::German, Language::English}) {
            QString output;
            const Run run = runProgram(arguments, &output, language);
            QVERIFY(run.exitCode >= 0);
            const QString said = output + run.errors;
            const bool inGerman = language == Language::German;
            QVERIFY2(said.contains(inGerman ? german : english), qPrintable(said));
            QVERIFY2(!said.contains(inGerman ? english : german), qPrintable(said));
        }
    }

private:
    QString project() const { return m_dir.filePath(u"kalender.alx"_s); }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
