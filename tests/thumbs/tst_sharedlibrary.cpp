// One folder's library used by two processes at once: this test writing titles as the
// motive dialog does, and the program's --scan rescanning the folder over and over while
// the pictures change under it.

#include "common/regionalformat.h"
#include "project/album.h"
#include "support/picturefactory.h"
#include "support/runprogram.h"
#include "testsupport.h"
#include "thumbs/filesystem.h"
#include "thumbs/librarytexts.h"
#include "thumbs/motivetexts.h"
#include "thumbs/thumb.h"
#include "thumbs/thumbrecord.h"
#include "thumbs/userlibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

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
        // The messages are checked in English.
        RunProgram::chooseLanguage(m_environment, RunProgram::Language::English);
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

    // A program stopped while it holds the library's write lock: another program's scan,
    // a title stored as the window stores it and an export each wait briefly once and name
    // that program; the title waits in this user's library and reaches the folder's once
    // the lock is free.
    void stuckWriterIsNamed()
    {
#ifndef Q_OS_UNIX
        QSKIP("stopping a process needs POSIX signals");
#else
        for (int i = kPictures; i < kPictures + 20; ++i) // new pictures the scan must store
            QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(64, 48, QColor(5 * i, 30, 90)),
                                            picture(i), "JPEG"));
        QProcess holder;
        holder.start(QStringLiteral(KVP_LOCK_HOLDER), {m_folder + u"/Thumbs.Lib"_s});
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine(), QByteArray("locked\n"));
        const qint64 pid = holder.processId();
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        const QString named = u"being written by another program (process %1)"_s.arg(pid);

        // The scan lists the new pictures and says why they are not stored; it waited once
        // (5 s), not once for each picture.
        QElapsedTimer timer;
        timer.start();
        QProcess scan;
        scan.setProcessEnvironment(m_environment);
        scan.start(QStringLiteral(KVP_PROGRAM), {u"--scan"_s, m_folder});
        QVERIFY(scan.waitForFinished(120000));
        const QString scanErrors = QString::fromUtf8(scan.readAllStandardError());
        QCOMPARE(scan.exitCode(), 1);
        QVERIFY2(scanErrors.contains(named), qPrintable(scanErrors));
        QVERIFY2(!scanErrors.contains(u"disk full"_s), qPrintable(scanErrors));
        QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));

        // A title stored as the window stores it: a short wait, then it waits in this
        // user's library.
        TUserLibraries::Root = m_dir->filePath(u"libraries"_s);
        TFileSystem::SetThreadLockPatience(std::chrono::milliseconds(100));
        const TStoredTexts stored =
            StoreMotiveTexts(picture(0), u"Wartet"_s, {u"auf die Bibliothek"_s});
        TFileSystem::SetThreadLockPatience(std::chrono::seconds(5));
        QCOMPARE(stored.where, TStoredTexts::Where::Pending);
        QCOMPARE(stored.lockHolder, pid);
        QVERIFY(!StorePendingTexts(m_folder));

        // An export reads the texts as they are and says why it waited.
        TAlbum album;
        album.SetDefaultElements();
        album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        album.Images = {picture(0)};
        const QString project = m_dir->filePath(u"stuck.alx"_s);
        QVERIFY(TestSupport::writeAll(project, album.ToBytes(RegionalFormat::startupLocale())));
        QProcess exporter;
        exporter.setProcessEnvironment(m_environment);
        exporter.start(QStringLiteral(KVP_PROGRAM),
                       {u"--export-pdf"_s, m_dir->filePath(u"stuck.pdf"_s), u"--dpi"_s, u"50"_s,
                        u"--month"_s, u"0"_s, project});
        QVERIFY(exporter.waitForFinished(120000));
        const QString exportErrors = QString::fromUtf8(exporter.readAllStandardError());
        QCOMPARE(exporter.exitCode(), 0);
        QVERIFY2(exportErrors.contains(named), qPrintable(exportErrors));

        // The writer goes on and ends: the waiting title reaches the folder's library.
        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        QVERIFY(StorePendingTexts(m_folder));
        const QHash<QString, TLibraryTexts> texts = ReadLibraryTexts(m_folder);
        QCOMPARE(texts.value(u"picture0.jpg"_s).title, u"Wartet"_s);
        QCOMPARE(texts.value(u"picture0.jpg"_s).description, QStringList{u"auf die Bibliothek"_s});
        QVERIFY(!QFile::exists(TUserLibraries::PathFor(m_folder)));
        TUserLibraries::Root.clear();
#endif
    }

    // Two scans of a folder without a library, started at once: each picture has one live
    // record, whichever scan wrote it.
    void twoFirstScansStoreEachPictureOnce()
    {
        for (int trial = 0; trial < 6; ++trial) {
            const QString folder = m_dir->filePath(u"Neu%1"_s.arg(trial));
            QVERIFY(QDir().mkpath(folder));
            for (int i = 0; i < kPictures; ++i)
                QVERIFY(PictureFactory::writeQt(
                    PictureFactory::gradient(64, 48, QColor(9 * i, 60, 30 * trial)),
                    folder + u"/bild%1.jpg"_s.arg(i), "JPEG"));
            QProcess first;
            QProcess second;
            for (QProcess *scan : {&first, &second}) {
                scan->setProcessEnvironment(m_environment);
                scan->start(QStringLiteral(KVP_PROGRAM), {u"--scan"_s, folder});
            }
            for (QProcess *scan : {&first, &second}) {
                QVERIFY(scan->waitForFinished(60000));
                QVERIFY2(scan->exitCode() == 0, scan->readAllStandardError().constData());
            }
            TFileSystem store(folder + u"/Thumbs.Lib"_s, TFileSystem::Access::ReadOnly);
            QHash<QString, int> records;
            QVERIFY(store.ReadEach(
                [&](qint32, TRecordReader &r) {
                    TThumb thumb;
                    ReadThumbRecordInfo(r, thumb);
                    ++records[thumb.FileName];
                },
                [](qint32) {}));
            QCOMPARE(records.size(), kPictures);
            for (auto it = records.cbegin(); it != records.cend(); ++it)
                QVERIFY2(it.value() == 1,
                         qPrintable(u"trial %1: %2 stored %3 times"_s.arg(trial).arg(it.key()).arg(
                             it.value())));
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

    QString picture(int i) const
    {
        return m_folder + u"/picture%1.jpg"_s.arg(i);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QProcessEnvironment m_environment;
};

QTEST_GUILESS_MAIN(TestSharedLibrary)
#include "tst_sharedlibrary.moc"
