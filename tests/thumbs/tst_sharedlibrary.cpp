// One folder's library used by two processes at once: this test writing titles as the
// motive dialog does, and the program's --scan rescanning the folder over and over while
// the pictures change under it.

#include "support/picturefactory.h"
#include "testsupport.h"
#include "thumbs/librarytexts.h"
#include "thumbs/motivetexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

class TestSharedLibrary : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = m_dir->filePath(u"Pictures"_s);
        QVERIFY(QDir().mkpath(m_folder));
        for (int i = 0; i < kPictures; ++i)
            QVERIFY(PictureFactory::writeQt(
                PictureFactory::gradient(64, 48, QColor(40 * i, 90, 20)), picture(i), "JPEG"));
        // The scans keep their own data (libraries of folders they cannot write) here.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"XDG_DATA_HOME"_s, m_dir->filePath(u"data"_s));
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QCOMPARE(scanOnce().exitCode, 0);
    }

    // Every title and description written while another process rescans (and compacts)
    // the library is there afterwards: none is overwritten by the other process's older
    // copy of the entry, lost in a block it rewrote, or dropped by a compaction.
    void titlesSurviveARescanningProcess()
    {
        QProcess scanner;
        scanner.setProcessEnvironment(m_environment);
        int scans = 0;
        bool stopping = false;
        const auto startScan = [&] {
            ++scans;
            scanner.start(QStringLiteral(KVP_PROGRAM), {u"--scan"_s, m_folder});
        };
        connect(&scanner, &QProcess::finished, this, [&](int code, QProcess::ExitStatus status) {
            QCOMPARE(status, QProcess::NormalExit);
            QCOMPARE(code, 0);
            if (!stopping)
                startScan();
        });
        startScan();

        QStringList titles(kPictures);
        // Paced so that the scans run alongside the writes many times over.
        for (int round = 0; round < kRounds || scans < kScans; ++round) {
            const int i = round % kPictures;
            titles[i] = u"Title %1 of round %2"_s.arg(i).arg(round);
            QVERIFY(StoreMotiveTexts(picture(i), titles[i], {u"Line of round %1"_s.arg(round)}));
            // Changed pictures make the scanning process write their entries anew.
            for (int k = 1; k <= 3; ++k) {
                QFile file(picture((round * 7 + k) % kPictures));
                QVERIFY(file.open(QIODevice::Append));
                file.write("trailing bytes after the picture", 8 + (round + k) % 20);
            }
            QTest::qWait(2);
        }
        stopping = true;
        QVERIFY(scanner.waitForFinished(60000));

        const Run last = scanOnce();
        QCOMPARE(last.exitCode, 0);
        const QHash<QString, TLibraryTexts> stored = ReadLibraryTexts(m_folder + u'/');
        for (int i = 0; i < kPictures; ++i) {
            const QString name = QFileInfo(picture(i)).fileName();
            QVERIFY2(stored.contains(name), qPrintable(name));
            QCOMPARE(stored.value(name).title, titles[i]);
            // The scan lists the entry once, with the same title.
            QCOMPARE(last.output.count(u'\t' + name + u'\t'), 1);
            QVERIFY(last.output.contains(u'\t' + titles[i] + u'\n'));
        }
    }

private:
    static constexpr int kPictures = 24;
    static constexpr int kRounds = 300;
    static constexpr int kScans = 10;

    struct Run {
        int exitCode = -1;
        QString output;
    };

    Run scanOnce()
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral(KVP_PROGRAM), {u"--scan"_s, m_folder});
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
    }

    QString picture(int i) const { return m_folder + u"/picture%1.jpg"_s.arg(i); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QProcessEnvironment m_environment;
};

QTEST_GUILESS_MAIN(TestSharedLibrary)
#include "tst_sharedlibrary.moc"
