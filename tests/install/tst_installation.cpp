#include "dialogs/helpwindow.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/picturefactory.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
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
    QString output;
    QString errors;
};

Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(300000);
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromLocal8Bit(process.readAllStandardError())};
}

QStringList relativeFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// `cmake --install` into a temporary prefix gives a program that runs from there: it finds
// its masks, holiday rules, help pages and language file in the prefix's share folder,
// writes only into the user's folders, and its MIME package names project files by name
// and by content.
class TestInstallation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_prefix = m_dir.filePath(u"prefix"_s);
        const Run install =
            run(QStringLiteral(KVP_CMAKE_COMMAND),
                {u"--install"_s, QStringLiteral(KVP_BUILD_DIR), u"--prefix"_s, m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output + install.errors));
        m_program = m_prefix + u"/bin/kelvo-pictarium"_s;
        m_share = m_prefix + u"/share/kelvo-pictarium/"_s;

        // The MIME package as the system's trigger compiles it, in a data folder of its own.
        const QString xdgData = m_dir.filePath(u"xdg-data"_s);
        QVERIFY(QDir().mkpath(xdgData + u"/mime/packages"_s));
        QVERIFY(QFile::copy(m_prefix + u"/share/mime/packages/kelvo-pictarium.xml"_s,
                            xdgData + u"/mime/packages/kelvo-pictarium.xml"_s));
        const Run compile = run(u"update-mime-database"_s, {xdgData + u"/mime"_s});
        QVERIFY2(compile.exitCode == 0, qPrintable(compile.errors));
        // Set before this process asks its first MIME question.
        qputenv("XDG_DATA_DIRS", (xdgData + u":/usr/share"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(u"home/data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(u"home/config"_s).toUtf8());

        // The installed program runs with a home of its own.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"HOME"_s, m_dir.filePath(u"program-home"_s));
        m_environment.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"program-home/data"_s));
        m_environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"program-home/config"_s));
        m_environment.insert(u"XDG_CACHE_HOME"_s, m_dir.filePath(u"program-home/cache"_s));
        m_environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_userData = m_dir.filePath(u"program-home/data/Nordwerk/Kelvo Pictarium/"_s);

        m_before = treeState(m_prefix);
    }

    void installedFiles_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file :
             {"bin/kelvo-pictarium", "share/kelvo-pictarium/Frames/Oval.JPG",
              "share/kelvo-pictarium/Frames/Verlauf links.JPG",
              "share/kelvo-pictarium/help/de/index.html",
              "share/kelvo-pictarium/help/en/holidays.html",
              "share/kelvo-pictarium/holidays/de.rules", "share/kelvo-pictarium/holidays/us.rules",
              "share/kelvo-pictarium/Languages/english.lng", "share/kelvo-pictarium/holidays.txt",
              "share/applications/kelvo-pictarium.desktop",
              "share/mime/packages/kelvo-pictarium.xml", "share/man/man1/kelvo-pictarium.1.gz",
              "share/doc/kelvo-pictarium/copyright", "share/doc/kelvo-pictarium/changelog.gz"})
            QTest::newRow(file) << QString::fromUtf8(file);
    }
    void installedFiles()
    {
        QFETCH(QString, file);
        const QFileInfo info(m_prefix + u'/' + file);
        QVERIFY2(info.isFile(), qPrintable(info.filePath()));
        QVERIFY(info.size() > 0 || file.endsWith(u"holidays.txt"_s));
        // Readable by everyone, written only by its owner; only the program runs.
        const QFile::Permissions permissions = QFile::permissions(info.filePath());
        QVERIFY(permissions & QFile::ReadOther);
        QVERIFY(!(permissions & (QFile::WriteGroup | QFile::WriteOther)));
        QCOMPARE(bool(permissions & QFile::ExeOther), file.startsWith(u"bin/"_s));
    }

    // The desktop's own tools find no error in the entry and the AppStream metadata.
    void desktopEntryValid()
    {
        const Run check = run(u"desktop-file-validate"_s,
                              {m_prefix + u"/share/applications/kelvo-pictarium.desktop"_s});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output + check.errors));
    }
    void appStreamValid()
    {
        const QStringList metainfo =
            QDir(m_prefix + u"/share/metainfo"_s).entryList({u"*.metainfo.xml"_s}, QDir::Files);
        QCOMPARE(metainfo.size(), 1);
        const Run check =
            run(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, u"--explain"_s,
                                    m_prefix + u"/share/metainfo/"_s + metainfo.first()});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output + check.errors));
        // The release is this build's version.
        QVERIFY(readAll(m_prefix + u"/share/metainfo/"_s + metainfo.first())
                    .contains("<release version=\"" KVP_EXPECTED_VERSION "\""));
    }

    // Only the program and its data: no test, benchmark, fuzz target, tool or library.
    void nothingButTheProgram()
    {
        QCOMPARE(QDir(m_prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{u"bin"_s, u"share"_s}));
        QCOMPARE(relativeFiles(m_prefix + u"/bin"_s), QStringList{u"kelvo-pictarium"_s});
        QCOMPARE(QDir(m_prefix + u"/share"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{u"applications"_s, u"doc"_s, u"icons"_s, u"kelvo-pictarium"_s,
                              u"man"_s, u"metainfo"_s, u"mime"_s}));
    }

    void icons_data()
    {
        QTest::addColumn<int>("side");
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", side, side) << side;
    }
    void icons()
    {
        QFETCH(int, side);
        const QString file =
            m_prefix + u"/share/icons/hicolor/%1x%1/apps/kelvo-pictarium.png"_s.arg(side);
        const QImage icon(file);
        QVERIFY2(!icon.isNull(), qPrintable(file));
        QCOMPARE(icon.size(), QSize(side, side));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // the sheet stands on a transparent ground
    }

    void version()
    {
        const Run version = run(m_program, {u"--version"_s}, m_environment);
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.output, u"Kelvo Pictarium " KVP_EXPECTED_VERSION "\n"_s);
    }

    // The manual page names every option `--help` lists.
    void manualPageNamesEveryOption()
    {
        const Run help = run(m_program, {u"--help"_s}, m_environment);
        QCOMPARE(help.exitCode, 0);
        const Run page =
            run(u"gzip"_s, {u"-dc"_s, m_prefix + u"/share/man/man1/kelvo-pictarium.1.gz"_s});
        QCOMPARE(page.exitCode, 0);
        QVERIFY(page.output.startsWith(u".TH KELVO-PICTARIUM 1 "_s));
        QVERIFY(page.output.contains(u"Kelvo Pictarium " KVP_EXPECTED_VERSION ""_s));
        QStringList options;
        static const QRegularExpression option(u"(?<![\\w-])--([a-z][a-z-]*)"_s);
        for (auto it = option.globalMatch(help.output); it.hasNext();)
            options << it.next().captured(1);
        options.removeDuplicates();
        QVERIFY2(options.size() >= 17, qPrintable(options.join(u' ')));
        QStringList missing;
        for (const QString &name : std::as_const(options))
            if (!page.output.contains(u"\\-\\-"_s + QString(name).replace(u"-"_s, u"\\-"_s)))
                missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }

    // Bavaria's public holidays of 2027 come from the installed rules: Epiphany, and
    // Corpus Christi 60 days after Easter (28 March 2027).
    void holidaysFromInstalledRules()
    {
        const Run holidays =
            run(m_program, {u"--holidays"_s, u"DE-BY"_s, u"2027"_s}, m_environment);
        QVERIFY2(holidays.exitCode == 0, qPrintable(holidays.errors));
        QVERIFY(holidays.output.contains(u"01/06/2027;"_s));
        QVERIFY(holidays.output.contains(u"05/27/2027;"_s));
        QVERIFY(!holidays.output.contains(u"10/31/2027;"_s)); // Reformation Day is not Bavaria's
    }

    // A headless export of a project with a picture effect and a region: the mask changes
    // the picture, the region's holiday changes the grid. Without the installed data,
    // neither would (a mask that is not found means no effect; an unknown region fails).
    void exportUsesInstalledData()
    {
        const QString pictures = m_dir.filePath(u"Bilder"_s);
        QVERIFY(QDir().mkpath(pictures));
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(400, 300),
                                        pictures + u"/see.jpg"_s, "jpeg"));
        const auto project = [&](const QString &name, const QString &effect) {
            TAlbum album;
            album.Name = u"Januar"_s;
            album.Images = {pictures + u"/see.jpg"_s};
            album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
            album.FrameNameImages = effect;
            album.UseHolidays = true;
            album.HolidayRegion = u"DE-BY"_s;
            album.FileName = m_dir.filePath(name);
            return album.SaveToFile(german(), true).ok ? album.FileName : QString();
        };
        const auto page = [&](const QString &projectFile, const QString &region) {
            const QString folder =
                m_dir.filePath(u"png-"_s + QFileInfo(projectFile).baseName() + u'-' + region);
            const Run exported = run(m_program,
                                     {u"--export-png"_s, folder, u"--dpi"_s, u"40"_s, u"--month"_s,
                                      u"0"_s, u"--region"_s, region, projectFile},
                                     m_environment);
            if (exported.exitCode != 0)
                qWarning("%s", qPrintable(exported.errors));
            return QImage(folder + u"/page-01.png"_s);
        };
        const QString withMask = project(u"oval.alx"_s, u"Oval"_s);
        const QString plain = project(u"plain.alx"_s, QString());
        QVERIFY(!withMask.isEmpty() && !plain.isEmpty());

        const QImage masked = page(withMask, u"DE-BY"_s);
        const QImage unmasked = page(plain, u"DE-BY"_s);
        const QImage noHolidays = page(withMask, u"none"_s);
        QVERIFY(!masked.isNull() && !unmasked.isNull() && !noHolidays.isNull());
        QCOMPARE(masked.size(), unmasked.size());
        QVERIFY(masked != unmasked);   // the mask was found and applied
        QVERIFY(masked != noHolidays); // 6 January is marked
        // The user's holidays list started as the shipped template, in the user's folder.
        QVERIFY(QFileInfo(m_userData + u"holidays.txt"_s).isFile());
        QCOMPARE(readAll(m_userData + u"holidays.txt"_s), readAll(m_share + u"holidays.txt"_s));
    }

    // The help window of a program in the prefix shows the installed pages of a context.
    void helpPagesFound_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Deutsch") << false;
        QTest::newRow("English") << true;
    }
    void helpPagesFound()
    {
        QFETCH(bool, english);
        InitProgramFolders(TStartup{m_prefix + u"/bin"_s, m_program, {}});
        QCOMPARE(DataDir, m_share);
        EnglishActive = english;
        QCOMPARE(THelpWindow::HelpFolder(), m_share + (english ? u"help/en/"_s : u"help/de/"_s));
        THelpWindow help;
        help.ShowContext(800);
        QCOMPARE(help.CurrentPage(), u"holidays.html"_s);
        EnglishActive = false;
    }

    void mimeType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // empty: a saved project
        QTest::addColumn<QString>("type");
        const QString ours = u"application/x-kelvo-pictarium"_s;
        QTest::newRow("project by name") << u"urlaub.alx"_s << QByteArray() << ours;
        QTest::newRow("project without extension, by content")
            << u"urlaub"_s << QByteArray() << ours;
        QTest::newRow("project with a byte-order mark, by content")
            << u"urlaub-bom"_s << QByteArray("\xEF\xBB\xBF[Album]\r\nName=Urlaub\r\n") << ours;
        QTest::newRow("another INI text, by content")
            << u"settings"_s << QByteArray("[General]\r\nName=Urlaub\r\n") << u"text/plain"_s;
        QTest::newRow("an album section further down, by content")
            << u"notes"_s << QByteArray("Notes\r\n[Album]\r\n") << u"text/plain"_s;
    }
    void mimeType()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, type);
        const QString file = m_dir.filePath(u"mime/"_s + name);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        if (contents.isEmpty()) {
            TAlbum album;
            album.Name = u"Urlaub"_s;
            album.FileName = file;
            QVERIFY(album.SaveToFile(german(), true).ok);
        } else {
            QVERIFY(writeAll(file, contents));
        }
        const QMimeDatabase mime;
        QCOMPARE(mime.mimeTypeForFile(file).name(), type);
        if (name.endsWith(u".alx"_s)) {
            QCOMPARE(mime.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name(), type);
            QCOMPARE(mime.mimeTypeForFile(file).comment(), u"Kelvo Pictarium calendar project"_s);
        }
    }

    // Last: whatever ran, nothing under the prefix changed.
    void prefixUnchanged() { QCOMPARE(treeState(m_prefix), m_before); }

private:
    QTemporaryDir m_dir;
    QString m_prefix;
    QString m_program;
    QString m_share;
    QString m_userData;
    QProcessEnvironment m_environment;
    QStringList m_before;
};

QTEST_MAIN(TestInstallation)
#include "tst_installation.moc"
