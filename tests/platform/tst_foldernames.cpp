/*
 * Holds the fast folder listing against QDir's own on a folder filled with awkward entries: hidden
 * files, umlauts, links to a file, to a folder and to nothing, and on Unix a named pipe.
 */
#include "platform/foldernames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

class TestFolderNames : public QObject {
    Q_OBJECT

private slots:
    // The fast listing must name exactly what QDir's file listing names: every kind of
    // entry that is not a folder, and no folder however it is reached.
    void namesWhatQDirNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto touch = [&](const QString &name) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        touch(u"Strand.jpg"_s);
        touch(u".versteckt.jpg"_s);
        touch(u"Grüße aus Köln.png"_s);
        touch(u"Thumbs.Lib"_s);
        QVERIFY(QDir(dir.path()).mkdir(u"Unterordner"_s));
        QVERIFY(QDir(dir.path()).mkdir(u".versteckter Ordner"_s));
        QVERIFY(QFile::link(dir.filePath(u"Strand.jpg"_s), dir.filePath(u"Verweis.jpg"_s)));
        QVERIFY(QFile::link(dir.filePath(u"Unterordner"_s), dir.filePath(u"Ordnerverweis"_s)));
        // The target is never created, so this link dangles; it still counts as a name that is no
        // folder.
        QVERIFY(QFile::link(dir.filePath(u"weg.jpg"_s), dir.filePath(u"Verwaist.jpg"_s)));
#ifdef Q_OS_UNIX
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(u"Röhre"_s)).constData(), 0600), 0);
#endif

        QStringList ours = NonFolderNames(dir.path());
        // Hidden brings in the dot file, System the pipe and the dangling link, which Files alone
        // would leave out.
        QStringList qt = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // The order of the names is no part of the promise, so both lists are sorted before
        // comparing.
        ours.sort();
        qt.sort();
        QCOMPARE(ours, qt);
        QVERIFY(ours.contains(u"Verwaist.jpg"_s));
        QVERIFY(!ours.contains(u"Ordnerverweis"_s));
    }

    void missingFolderHasNoNames()
    {
        // The parent exists but the folder asked for does not; the result is an empty list.
        QTemporaryDir dir;
        QVERIFY(NonFolderNames(dir.filePath(u"nicht da"_s)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFolderNames)
#include "tst_foldernames.moc"
