#include "project/album.h"
#include "support/pdftools.h"
#include "support/picturefactory.h"
#include "testsupport.h"
#include "thumbs/thumblist.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

struct Run {
    int exitCode = -1;
    QString errors;
};

Run runProgram(const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"de_DE.UTF-8"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KVP_PROGRAM), arguments);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromLocal8Bit(process.readAllStandardError())};
}

using PdfTools::poppler;

int pdfPages(const QString &pdf)
{
    return PdfTools::pages(pdf);
}

QString pdfPageSize(const QString &pdf)
{
    return PdfTools::pageSize(pdf);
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
        const Run run = runProgram({u"--export-pdf"_s, pdf, u"--end"_s, u"motives"_s, project()});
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
        const Run run = runProgram(QStringList{u"--export-pdf"_s, pdf, u"--dpi"_s, u"100"_s} +
                                   options + QStringList{project()});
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
        if (arguments.contains(notes))
            QVERIFY2(run.errors.contains(u"is not a calendar project"_s), qPrintable(run.errors));
    }

private:
    QString project() const { return m_dir.filePath(u"kalender.alx"_s); }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
