#include "project/album.h"
#include "support/picturefactory.h"
#include "testsupport.h"
#include "thumbs/thumblist.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;
namespace PF = PictureFactory;

namespace {

struct Run {
    int exitCode = -1; // -1: crashed, killed or did not end in time
    QString output;
    QString errors;
};

// Runs the program; with `addressSpace`, under that limit of address space.
Run runProgram(const QStringList &arguments, qint64 addressSpace = 0)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    if (addressSpace > 0) {
        process.setChildProcessModifier([addressSpace] {
            const rlimit limit{rlim_t(addressSpace), rlim_t(addressSpace)};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    process.start(QStringLiteral(KVP_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A file of that raw name, which no QString path can give.
bool writeRawName(const QString &folder, const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

} // namespace

class TestScanFiles : public QObject {
    Q_OBJECT

private slots:
    // A picture folder holding a link to a device, a link to a FIFO and a sparse 4 GB
    // "picture" besides a good picture: the scan ends within a 1 GB address space, names
    // the three as not read, and the good picture gets its thumbnail.
    void hostileFilesAreSkipped()
    {
        if (qEnvironmentVariableIsSet("KVP_SANITIZE"))
            QSKIP("the address sanitizer cannot run under an address-space limit");
        QTemporaryDir dir;
        const QString folder = dir.path();
        QVERIFY(PF::writeQt(PF::gradient(640, 480), folder + u"/good.jpg"_s, "jpeg"));
        QVERIFY(QFile::link(u"/dev/zero"_s, folder + u"/zero.jpg"_s));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + u"/pipe"_s).constData(), 0600), 0);
        QVERIFY(QFile::link(folder + u"/pipe"_s, folder + u"/fifo.jpg"_s));
        {
            QFile sparse(folder + u"/sparse.jpg"_s);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.write(readAll(folder + u"/good.jpg"_s)) > 0);
            QVERIFY(sparse.resize(4LL << 30));
        }

        const Run run = runProgram({u"--scan"_s, folder}, 1LL << 30);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(run.output.contains(u"\tgood.jpg\t640x480\t"_s), qPrintable(run.output));
        const QStringList notRead =
            run.errors.split(u'\n').filter(QRegularExpression(u"\\.jpg \\("_s));
        for (const QString &name : {u"zero.jpg"_s, u"fifo.jpg"_s, u"sparse.jpg"_s})
            QVERIFY2(!notRead.filter(name).isEmpty(), qPrintable(run.errors));
        QVERIFY2(notRead.filter(u"good.jpg"_s).isEmpty(), qPrintable(run.errors));

        TThumbList library;
        library.OpenFolder(folder, false, nullptr, false);
        TThumb *good = library.Thumbs(library.IndexOf(u"good.jpg"_s));
        QVERIFY(good);
        library.LoadThumbnail(*good);
        QCOMPARE(good->Image.size(), QSize(80, 60));
    }

    // A picture whose name is not valid UTF-8 cannot be shown or printed; the scan and
    // the export name it on standard error, its raw bytes escaped.
    void unreachableNamesAreReported_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("scan") << QStringList{u"--scan"_s, u"FOLDER"_s};
        QTest::newRow("export") << QStringList{u"--export-pdf"_s, u"OUT"_s, u"--month"_s, u"0"_s,
                                               u"--dpi"_s,        u"72"_s,  u"PROJECT"_s};
    }
    void unreachableNamesAreReported()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Bilder"_s);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(PF::writeQt(PF::gradient(64, 48), folder + u"/good.jpg"_s, "jpeg"));
        const QByteArray bytes = readAll(folder + u"/good.jpg"_s);
        const QList<QByteArray> rawNames{"caf\xE9.jpg", "\xFF\xFE-x.png", "notes-\xE9.txt"};
        // QDir cannot remove them.
        const auto removeRawNames = qScopeGuard([&] {
            for (const QByteArray &name : rawNames)
                ::unlink((QFile::encodeName(folder) + '/' + name).constData());
        });
        for (const QByteArray &name : rawNames)
            QVERIFY(writeRawName(folder, name, name.endsWith(".txt") ? "no picture" : bytes));
        TAlbum album;
        album.Images = {folder + u"/good.jpg"_s};
        album.StartDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        album.FileName = dir.filePath(u"kalender.alx"_s);
        QVERIFY(album.SaveToFile(german(), true).ok);
        arguments.replaceInStrings(u"FOLDER"_s, folder);
        arguments.replaceInStrings(u"PROJECT"_s, album.FileName);
        arguments.replaceInStrings(u"OUT"_s, dir.filePath(u"out.pdf"_s));

        const Run run = runProgram(arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"\ncaf\\xE9.jpg\n"_s), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"\n\\xFF\\xFE-x.png"_s), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"notes-"_s), qPrintable(run.errors));
    }
};

QTEST_MAIN(TestScanFiles)
#include "tst_scanfiles.moc"
