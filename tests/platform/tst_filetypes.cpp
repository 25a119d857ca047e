/*
 * Exercises the registration of a file type with a Linux desktop by pointing the XDG data and
 * config folders at a fresh temporary folder before each test and reading back the files that
 * appear there. Registering writes the desktop entry and a MIME package, associating writes the
 * extension's own package and mimeapps.list, and the query says whether both steps took hold. The
 * tests share nothing but the temporary folder and the two environment variables, which a test may
 * point elsewhere because the next init sets them again.
 */
#include "platform/filetypes.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

class TestFileTypes : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each test function, so no test sees what an earlier one registered.
    void init()
    {
        // Assigning a new folder destroys the previous QTemporaryDir, which removes its files from
        // disk.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Neither subfolder exists yet; the registration has to create what it needs.
        qputenv("XDG_DATA_HOME", m_dir->filePath(u"data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(u"config"_s).toUtf8());
    }

    void registersIntoXdgFolders()
    {
        QVERIFY(!IsFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s));
        QVERIFY(
            RegisterFileType(u"Kelvo Pictarium"_s, u"Kalender"_s, u"/opt/kvp 1/kelvo-pictarium"_s));
        // The desktop entry alone does not count as registered; the extension must be associated
        // too.
        QVERIFY(!IsFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s));
        QVERIFY(AssociateExtension(u".alx"_s, u"Kelvo Pictarium"_s));
        QVERIFY(IsFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s));

        const QByteArray desktop = readAll(dataFile(u"applications/kelvo-pictarium.desktop"_s));
        // The program path has a space in it, so it stands in quotes, while %f stays outside them
        // as a field code.
        QVERIFY(desktop.contains("\nExec=\"/opt/kvp 1/kelvo-pictarium\" %f\n"));
        QVERIFY(desktop.contains("\nMimeType=application/x-kelvo-pictarium;\n"));
        QVERIFY(desktop.contains("\nComment=Kalender\n"));
        QVERIFY(desktop.contains("[Desktop Action Preview]"));
        QVERIFY(readAll(dataFile(u"mime/packages/kelvo-pictarium-alx.xml"_s))
                    .contains("<glob pattern=\"*.alx\"/>"));
        QVERIFY(readAll(dataFile(u"mime/packages/kelvo-pictarium.xml"_s))
                    .contains("<comment>Kalender</comment>"));
        // The whole file is compared, so the order of the groups and the blank line between them
        // are fixed as well.
        QCOMPARE(readAll(mimeApps()),
                 QByteArray("[Default Applications]\n"
                            "application/x-kelvo-pictarium=kelvo-pictarium.desktop;\n"
                            "\n"
                            "[Added Associations]\n"
                            "application/x-kelvo-pictarium=kelvo-pictarium.desktop;\n"));
    }

    // The icon beside the program goes into the user's icon theme and the desktop entry
    // names it; without one the entry has no icon key.
    void desktopEntryCarriesTheIcon()
    {
        const QString program = m_dir->filePath(u"bin/kelvo-pictarium"_s);
        QVERIFY(QDir().mkpath(m_dir->filePath(u"bin"_s)));
        QVERIFY(RegisterFileType(u"Kelvo Pictarium"_s, u"Kalender"_s, program));
        // The bin folder exists but holds no picture yet, so this covers the entry without an
        // icon.
        QVERIFY(!readAll(dataFile(u"applications/kelvo-pictarium.desktop"_s)).contains("Icon="));

        // These bytes are no real picture; finding them unchanged in the icon theme shows a plain
        // copy.
        QVERIFY(writeAll(m_dir->filePath(u"bin/kelvo-pictarium.png"_s), "\x89PNG icon"));
        QVERIFY(RegisterFileType(u"Kelvo Pictarium"_s, u"Kalender"_s, program));
        QVERIFY(readAll(dataFile(u"applications/kelvo-pictarium.desktop"_s))
                    .contains("\nIcon=kelvo-pictarium\n"));
        QCOMPARE(readAll(dataFile(u"icons/hicolor/256x256/apps/kelvo-pictarium.png"_s)),
                 QByteArray("\x89PNG icon"));
    }

    // A previous default application stays listed behind the program; the rest of the
    // user's associations are left as they are.
    void keepsPreviousDefault()
    {
        QDir().mkpath(m_dir->filePath(u"config"_s));
        QVERIFY(writeAll(mimeApps(), "[Default Applications]\n"
                                     "text/plain=gedit.desktop;\n"
                                     "application/x-kelvo-pictarium=other-calendar.desktop;\n"));
        // Returns nothing the test looks at, so the outcome is read from the query and from the
        // list.
        EnsureFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s, u"Kalender"_s, u"/usr/bin/kvp"_s);
        QVERIFY(IsFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s));
        const QByteArray list = readAll(mimeApps());
        QVERIFY(list.startsWith("[Default Applications]\ntext/plain=gedit.desktop;\n"
                                "application/x-kelvo-pictarium=kelvo-pictarium.desktop;"
                                "other-calendar.desktop;\n"));
        QVERIFY(list.contains("[Added Associations]\n"
                              "application/x-kelvo-pictarium=kelvo-pictarium.desktop;\n"));
    }

    // Once registered, nothing is written again, even after the program was moved.
    void registeredTypeIsLeftAlone()
    {
        EnsureFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s, u"Kalender"_s, u"/old/kvp"_s);
        // Both the description and the path differ from the first call, so a rewrite of either
        // would show below.
        EnsureFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s, u"Calendar"_s, u"/new/kvp"_s);
        const QByteArray desktop = readAll(dataFile(u"applications/kelvo-pictarium.desktop"_s));
        QVERIFY(desktop.contains("Exec=\"/old/kvp\" %f"));
        QVERIFY(desktop.contains("Comment=Kalender"));
    }

    void unwritableFoldersFailQuietly()
    {
        // A plain file where a folder is expected makes creating subfolders fail even for a user
        // whom permissions would not stop.
        const QString blocker = m_dir->filePath(u"file-not-folder"_s);
        QVERIFY(writeAll(blocker, "x"));
        qputenv("XDG_DATA_HOME", blocker.toUtf8());
        qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
        QVERIFY(!RegisterFileType(u"Kelvo Pictarium"_s, u"Kalender"_s, u"/usr/bin/kvp"_s));
        QVERIFY(!AssociateExtension(u".alx"_s, u"Kelvo Pictarium"_s));
        EnsureFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s, u"Kalender"_s, u"/usr/bin/kvp"_s);
        QVERIFY(!IsFileTypeRegistered(u".alx"_s, u"Kelvo Pictarium"_s));
    }

    void execArgumentsAreEscaped()
    {
        // Traced through: the quote becomes \", the dollar sign \$ and the percent sign %%, so
        // a"b$c%d is written as a\"b\$c%%d.
        QVERIFY(RegisterFileType(u"Kelvo Pictarium"_s, u"Kalender"_s, u"/opt/a\"b$c%d/kvp"_s));
        QVERIFY(readAll(dataFile(u"applications/kelvo-pictarium.desktop"_s))
                    .contains("Exec=\"/opt/a\\\"b\\$c%%d/kvp\" %f\n"));
    }

private:
    // Follows the current m_dir, so the path is valid only once init has run.
    QString dataFile(const QString &name) const { return m_dir->filePath(u"data/"_s + name); }
    QString mimeApps() const { return m_dir->filePath(u"config/mimeapps.list"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
