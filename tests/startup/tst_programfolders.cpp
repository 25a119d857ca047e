/*
 * Checks where the program looks for its shipped data and where it puts the user's files, first
 * through the choosing function alone and then through the whole start-up routine. The choice test
 * is table-driven: each row builds a small tree in a temporary folder, asks for the folders and
 * compares them with the expected ones. The start-up tests call InitGlobals on such a tree and
 * inspect the global folder variables and the disk. They share one temporary home, so their order
 * matters: the installed start runs first and clears its user data before the build start runs.
 */
#include "platform/filetypes.h"
#include "project/globals.h"
#include "startup/languages.h"
#include "startup/programfolders.h"
#include "startup/startup.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Makes the folders ("name/") and files ("name") of a layout under `root`.
bool makeLayout(const QString &root, const QStringList &entries)
{
    // An entry without a trailing slash becomes a file whose content is its own entry text, so
    // "build/holidays.txt" holds the words build/holidays.txt. Its parent folders are made first,
    // because opening a file for writing does not create them. The first failure ends the work and
    // leaves what was already made.
    for (const QString &entry : entries) {
        const QString path = root + u'/' + entry;
        if (entry.endsWith(u'/') ? !QDir().mkpath(path)
                                 : !(QDir().mkpath(QFileInfo(path).absolutePath()) &&
                                     writeAll(path, entry.toUtf8())))
            return false;
    }
    return true;
}

// A program folder beside its data, as a build makes it; and the same program installed.
const QStringList kBuildLayout{u"build/kelvo-pictarium"_s, u"build/Frames/Oval.JPG"_s,
                               u"build/holidays/de.rules"_s, u"build/help/de/index.html"_s,
                               u"build/holidays.txt"_s};
// Program and data sit in sibling folders under one prefix, so the data can be found only by going
// from bin up to share.
const QStringList kInstalledLayout{
    u"prefix/bin/kelvo-pictarium"_s,
    u"prefix/share/kelvo-pictarium/Frames/Oval.JPG"_s,
    u"prefix/share/kelvo-pictarium/holidays/de.rules"_s,
    u"prefix/share/kelvo-pictarium/help/de/index.html"_s,
    u"prefix/share/kelvo-pictarium/Languages/english.lng"_s,
    u"prefix/share/kelvo-pictarium/holidays.txt"_s,
};

} // namespace

// The program reads its shipped data and writes the user's files where its layout says:
// beside itself in a build, the share folder and the user's data folder when installed.
class TestProgramFolders : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. The XDG variables must point into the
    // temporary home before any start-up code asks for the user's folders, or the tests would
    // write into the real home of whoever runs them.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        QCoreApplication::setOrganizationName(u"Nordwerk"_s);
        QCoreApplication::setApplicationName(u"Kelvo Pictarium"_s);
        // Qt builds the application data folder from XDG_DATA_HOME, the organization name and the
        // application name, so this path must change together with the two names set above.
        m_userData = m_home.filePath(u"data/Nordwerk/Kelvo Pictarium/"_s);
    }

    // The programDir column is joined to the tree's path as written, so a row can hand over a
    // trailing slash or a ".." step. The expected folders are always in clean form with one slash
    // at the end.
    void choice_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<bool>("programDirWritable");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("dataDir");     // relative to the tree, or "USER"
        QTest::addColumn<QString>("writableDir"); // the same

        QTest::newRow("build folder")
            << kBuildLayout << u"build"_s << true << false << u"build/"_s << u"build/"_s;
        // The trailing slash must not be doubled: "build" and "build/" both give "build/".
        QTest::newRow("build folder named with a slash")
            << kBuildLayout << u"build/"_s << true << false << u"build/"_s << u"build/"_s;
        // Only the writable side moves to the user's folder here; the data is still read from
        // beside the program.
        QTest::newRow("unpacked into a folder the user cannot write")
            << kBuildLayout << u"build"_s << false << false << u"build/"_s << u"USER"_s;
        // An installed program uses the user's folder even where it could write beside itself, so
        // the writable flag must not decide this case.
        QTest::newRow("installed, prefix writable (root)")
            << kInstalledLayout << u"prefix/bin"_s << true << true
            << u"prefix/share/kelvo-pictarium/"_s << u"USER"_s;
        QTest::newRow("installed, prefix read-only")
            << kInstalledLayout << u"prefix/bin"_s << false << true
            << u"prefix/share/kelvo-pictarium/"_s << u"USER"_s;
        // The path is resolved before its neighbour is sought: prefix/share/../bin/ is prefix/bin,
        // whose share folder is prefix/share.
        QTest::newRow("installed, program folder named roundabout")
            << kInstalledLayout << u"prefix/share/../bin/"_s << true << true
            << u"prefix/share/kelvo-pictarium/"_s << u"USER"_s;
        // A share folder next to bin is not enough to count as installed. It must hold the
        // program's own folder, otherwise the program folder serves for both data and writing.
        QTest::newRow("a share folder of other programs only")
            << QStringList{u"prefix/bin/kelvo-pictarium"_s, u"prefix/share/other/x"_s}
            << u"prefix/bin"_s << true << false << u"prefix/bin/"_s << u"prefix/bin/"_s;
        // The entry has no trailing slash, so makeLayout creates a plain file of that name, which
        // must not pass for the data folder.
        QTest::newRow("share/kelvo-pictarium is a file")
            << QStringList{u"prefix/bin/kelvo-pictarium"_s, u"prefix/share/kelvo-pictarium"_s}
            << u"prefix/bin"_s << true << false << u"prefix/bin/"_s << u"prefix/bin/"_s;
    }
    void choice()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, programDir);
        QFETCH(bool, programDirWritable);
        QFETCH(bool, installed);
        QFETCH(QString, dataDir);
        QFETCH(QString, writableDir);
        QTemporaryDir tree;
        QVERIFY(makeLayout(tree.path(), layout));
        // This folder is never created, which lets the last check show that choosing leaves it
        // unmade.
        const QString user = m_home.filePath(u"user-data"_s);
        // Turns a table cell into an absolute path: "USER" becomes the user folder plus a slash,
        // anything else is taken relative to the tree, so "build/" becomes the tree's path
        // followed by /build/.
        const auto expected = [&](const QString &folder) {
            return folder == u"USER"_s ? user + u'/' : tree.path() + u'/' + folder;
        };
        const QStringList before = treeState(tree.path());

        const TProgramFolders folders =
            ChooseProgramFolders(tree.path() + u'/' + programDir, user, programDirWritable);

        QCOMPARE(folders.installed, installed);
        QCOMPARE(folders.dataDir, expected(dataDir));
        QCOMPARE(folders.writableDir, expected(writableDir));
        // Frames and holiday rules follow the data folder, while the holidays list and the images
        // follow the writable one. In the row with the unwritable folder these two pairs therefore
        // lie in different places.
        QCOMPARE(folders.framesDir(), expected(dataDir) + u"Frames/"_s);
        QCOMPARE(folders.holidayRulesDir(), expected(dataDir) + u"holidays/"_s);
        QCOMPARE(folders.holidaysFile(), expected(writableDir) + u"holidays.txt"_s);
        QCOMPARE(folders.imagesDir(), expected(writableDir) + u"Images/"_s);
        QCOMPARE(treeState(tree.path()), before); // choosing makes nothing
        QVERIFY(!QFileInfo::exists(user));
    }

    // The start-up routine of an installed program: every folder the program uses comes
    // from the choice, the user's holidays list starts as the shipped one, nothing is
    // written under the prefix, and no desktop entry or file type goes into the user's
    // folders (the installation has its own).
    void installedStartUp()
    {
        QTemporaryDir tree;
        QVERIFY(makeLayout(tree.path(), kInstalledLayout));
        const QString prefix = tree.filePath(u"prefix"_s);
        const QString share = prefix + u"/share/kelvo-pictarium/"_s;
        QVERIFY(writeAll(share + u"holidays.txt"_s, "24.12.2027;Heiligabend\r\n"));
        // The shipped list is made read-only because a plain file copy would carry that mode over
        // to the user's list, which the user must be able to change.
        QVERIFY(QFile::setPermissions(share + u"holidays.txt"_s,
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The layout's placeholder holds only its own path as text, so a real language file takes
        // its place. It is removed first because QFile::copy refuses to overwrite an existing
        // file.
        QVERIFY(QFile::remove(share + u"Languages/english.lng"_s));
        QVERIFY(QFile::copy(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"),
                            share + u"Languages/english.lng"_s));
        // Taken after the fixture is finished, so that a later difference can only come from the
        // start-up.
        const QStringList before = treeState(prefix);

        InitGlobals({prefix + u"/bin"_s, prefix + u"/bin/kelvo-pictarium"_s, {}});

        QCOMPARE(ProgramDir, prefix + u"/bin/"_s);
        QCOMPARE(DataDir, share);
        QCOMPARE(FramesDir, share + u"Frames/"_s);
        QCOMPARE(ImagesDir, m_userData + u"Images/"_s);
        QCOMPARE(HolidaysFile, m_userData + u"holidays.txt"_s);
        QVERIFY(QDir(ImagesDir).exists());
        QCOMPARE(readAll(HolidaysFile), QByteArray("24.12.2027;Heiligabend\r\n"));
        QVERIFY(QFile::permissions(HolidaysFile) & QFile::WriteOwner); // not the template's mode
        const QList<TLanguage> languages = AvailableLanguages(DataDir);
        QCOMPARE(languages.size(), 2);
        // The comparison uses the canonical path, which also holds when the temporary folder is
        // reached through a symbolic link.
        QCOMPARE(languages.at(1).file,
                 QFileInfo(share + u"Languages/english.lng"_s).canonicalFilePath());
        // This holds only while buildStartUp has not run, since that test registers the type in
        // the same temporary home. Qt Test runs the slots in the order of their declaration.
        QVERIFY(!IsFileTypeRegistered(ProjectExtension, FileTypeName));
        QVERIFY(!QFileInfo::exists(m_home.filePath(u"data/applications"_s)));
        QVERIFY(!QFileInfo::exists(m_home.filePath(u"data/mime"_s)));
        QCOMPARE(treeState(prefix), before);

        // The user's list is the user's: the next start keeps it.
        QVERIFY(writeAll(HolidaysFile, "01.05.2027;Maifeiertag\r\n"));
        InitGlobals({prefix + u"/bin"_s, prefix + u"/bin/kelvo-pictarium"_s, {}});
        QCOMPARE(readAll(HolidaysFile), QByteArray("01.05.2027;Maifeiertag\r\n"));
        QCOMPARE(treeState(prefix), before);
        // Clears the user's folder for buildStartUp, which checks that no holidays list exists
        // there.
        QVERIFY(QDir(m_userData).removeRecursively());
    }

    // Run from a build, the program keeps everything beside itself and registers the file
    // type in the user's folders, as it always did.
    void buildStartUp()
    {
        QTemporaryDir tree;
        QVERIFY(makeLayout(tree.path(), kBuildLayout));
        const QString build = tree.filePath(u"build/"_s);

        // Replaces the global folders left by the installed start, so the comparisons below also
        // show that none of them survives.
        InitGlobals({build, build + u"kelvo-pictarium"_s, {}});

        QCOMPARE(ProgramDir, build);
        QCOMPARE(DataDir, build);
        QCOMPARE(FramesDir, build + u"Frames/"_s);
        QCOMPARE(ImagesDir, build + u"Images/"_s);
        QCOMPARE(HolidaysFile, build + u"holidays.txt"_s);
        QVERIFY(QDir(ImagesDir).exists());
        QVERIFY(!QFileInfo::exists(m_userData + u"holidays.txt"_s));
        QVERIFY(IsFileTypeRegistered(ProjectExtension, FileTypeName));
    }

private:
    QTemporaryDir m_home;
    // Ends with a slash, so file names are appended to it directly.
    QString m_userData;
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
