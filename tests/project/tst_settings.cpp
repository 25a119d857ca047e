/*
 * Tests how settings travel between the global variables, the settings file and the start of the
 * program. Most tests set globals or stored values, call the save or load functions, and compare
 * what comes out the other side. All of them work in a temporary home that is set up once, and the
 * store is emptied before each test. The globals are not reset, so a test has to set those it
 * depends on. The last tests start the program's globals from a made-up program folder and check
 * the folder helpers.
 */
#include "i18n/babylon.h"
#include "platform/filetypes.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/languages.h"
#include "startup/settings.h"
#include "startup/settingsini.h"
#include "startup/startup.h"
#include "testsupport.h"

#include <QDir>
#include <QRect>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all else, and must: init() clears the store, and without the redirection it
    // would wipe the settings of whoever runs the tests. QSettings::setPath affects only objects
    // created after the call.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_home.filePath(u"settings"_s));
    }

    // Runs before each test and each data row. The temporary object writes the cleared store when
    // it is destroyed at the end of the statement, so the test body starts with an empty one.
    void init() { QSettings(SettingsOrganization, SettingsApplication).clear(); }

    void firstStartDefaults()
    {
        LoadSettings();
        QCOMPARE(LastDir, GetMyDocumentsFolder());
        QCOMPARE(LastImageDir, GetMyPicturesFolder());
        QVERIFY(LastDir.endsWith(u'/'));
        // Proposed folders exist, also on an account without a Documents folder.
        QVERIFY(QDir(LastDir).exists());
        QVERIFY(QDir(LastImageDir).exists());
        QVERIFY(ShowAssistantAtStart);
    }

    void roundTrip()
    {
        // Both folders have to exist, because loading replaces a folder that is gone with a
        // default one.
        QVERIFY(QDir().mkpath(m_home.filePath(u"Kalender"_s)));
        QVERIFY(QDir().mkpath(m_home.filePath(u"cdrom/Bilder"_s)));
        LastDir = m_home.filePath(u"Kalender/"_s);
        LastImageDir = m_home.filePath(u"cdrom/Bilder/"_s);
        ShowAssistantAtStart = false;
        SaveSettings();

        // Sets the globals to values other than the expected ones, so that only LoadSettings can
        // bring the right ones back.
        LastDir.clear();
        LastImageDir.clear();
        ShowAssistantAtStart = true;
        LoadSettings();
        QCOMPARE(LastDir, m_home.filePath(u"Kalender/"_s));
        QCOMPARE(LastImageDir, m_home.filePath(u"cdrom/Bilder/"_s));
        QVERIFY(!ShowAssistantAtStart);
        // Looks past LoadSettings at the raw entry: the switch is stored as the number 0 or 1, not
        // as true or false.
        QCOMPARE(QSettings(SettingsOrganization, SettingsApplication)
                     .value(u"Global/Assistent"_s)
                     .toInt(),
                 0);
    }

    // A folder removed since the last run gives way to one that exists.
    void goneFoldersGiveWay()
    {
        // Neither folder is ever created. Saving accepts the paths as they are; the check for
        // existence happens on loading.
        LastDir = m_home.filePath(u"weg/"_s);
        LastImageDir = m_home.filePath(u"auch-weg/"_s);
        SaveSettings();
        LoadSettings();
        QCOMPARE(LastDir, GetMyDocumentsFolder());
        QCOMPARE(LastImageDir, GetMyPicturesFolder());
    }

    void assistantSwitchAsNumberOrString_data()
    {
        // The entry may be a number or text holding one, and any number but zero turns the
        // assistant on, so "7" gives true. Text that is no number, such as "ja", falls back to the
        // default of a first start, which is on.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("show");
        QTest::newRow("zero") << QVariant(0) << false;
        QTest::newRow("one") << QVariant(1) << true;
        QTest::newRow("string seven") << QVariant(u"7"_s) << true;
        QTest::newRow("string zero") << QVariant(u"0"_s) << false;
        QTest::newRow("not a number") << QVariant(u"ja"_s) << true;
    }
    void assistantSwitchAsNumberOrString()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, show);
        // The temporary writes its value on destruction at the end of the statement, before
        // LoadSettings reads the store.
        QSettings(SettingsOrganization, SettingsApplication)
            .setValue(u"Global/Assistent"_s, stored);
        LoadSettings();
        QCOMPARE(ShowAssistantAtStart, show);
    }

    // The store writes its file in the text Qt's own INI reader reads, value for value:
    // the program reads its settings through QSettings.
    void storeTextMatchesQt_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("folder") << u"Global/LastDir"_s << QVariant(u"/home/anna/Kalender/"_s);
        // Without quotes, Qt's INI reader would split this value at the comma into a list of two
        // strings.
        QTest::newRow("comma") << u"Global/LastDir"_s << QVariant(u"/home/a, b/"_s);
        QTest::newRow("quotes, backslash")
            << u"Global/Printer"_s << QVariant(u"say \"hi\" C:\\Bilder\\"_s);
        // The reader trims unquoted values, so the spaces survive only inside quotes.
        QTest::newRow("outer spaces") << u"Global/Printer"_s << QVariant(u"  Drucker  "_s);
        QTest::newRow("semicolon, equals") << u"Global/Printer"_s << QVariant(u"a;b=c"_s);
        QTest::newRow("umlauts, emoji")
            << u"Global/LastDir"_s << QVariant(u"/home/jörg/Fotos \U0001F600/"_s);
        // A leading @ introduces typed values such as @Rect(...) in Qt's format, so a plain string
        // that begins with one needs escaping.
        QTest::newRow("at sign") << u"Global/Printer"_s << QVariant(u"@home"_s);
        // The literal suffix keeps the full length, so the string really ends in a null character,
        // which has to survive too.
        QTest::newRow("controls") << u"Global/Printer"_s << QVariant(u"a\nb\tc\u0001d\u0000"_s);
        QTest::newRow("empty") << u"Global/Printer"_s << QVariant(QString());
        QTest::newRow("number") << u"Positions/MainForm_L"_s << QVariant(-42);
        QTest::newRow("no group") << u"Top"_s << QVariant(u"x"_s);
        // Qt keeps keys without a group under [General], so a group really called General needs a
        // different spelling in the file to stay apart from them.
        QTest::newRow("group named General") << u"General/x"_s << QVariant(u"y"_s);
        QTest::newRow("key with space and slash")
            << u"Positions/Main Form/Tab_L"_s << QVariant(u"7"_s);
        QTest::newRow("list") << u"Global/List"_s << QVariant(QStringList{u"a"_s, u"b, c"_s});
        QTest::newRow("rectangle") << u"Global/Rect"_s << QVariant(QRect(1, -2, 30, 40));
    }
    // Checks two routes. First the writer alone produces a file with one entry, which QSettings
    // reads. Then QSettings puts the entry into the real store, and saving another key must carry
    // it through unchanged.
    void storeTextMatchesQt()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // Qt reads numbers back as text.
        const QVariant expected = value.typeId() == QMetaType::Int ? value.toString() : value;
        QTemporaryDir dir;
        const QString ours = dir.filePath(u"ours.conf"_s);
        QVERIFY(TestSupport::writeAll(ours, SettingsIni::Write({{key, value}})));
        QCOMPARE(QSettings(ours, QSettings::IniFormat).value(key), expected);
        // The other keys of the store come through a change of one of them.
        QSettings(SettingsOrganization, SettingsApplication).setValue(key, value);
        QVERIFY(SaveLanguageChoice(QString()).ok);
        QCOMPARE(QSettings(SettingsOrganization, SettingsApplication).value(key), expected);
    }

    // A save that the disk refuses leaves the file as it was and says so; the next save that
    // fits writes the settings.
    void refusedSaveKeepsTheFile()
    {
        LastDir = m_home.filePath(u"Kalender/"_s);
        QVERIFY(QDir().mkpath(LastDir));
        QVERIFY(SaveSettings().ok);
        // QSettings itself names the file, so the test watches the very file that the program
        // writes.
        const QString file = QSettings(SettingsOrganization, SettingsApplication).fileName();
        const QByteArray before = TestSupport::readAll(file);
        QVERIFY(before.contains("Kalender"));
        // Refuses this one file and lets writes to others pass.
        SafeWriteGate = [file](const QString &name) { return name != file; };
        // A failed check returns from the function at once; the guard still opens the gate then,
        // or the saves of later tests would be refused as well.
        const auto openGate = qScopeGuard([] { SafeWriteGate = nullptr; });
        ShowAssistantAtStart = false;
        const TWriteResult refused = SaveSettings();
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains(u"Kelvo Pictarium"_s), qPrintable(refused.error));
        QVERIFY(!SaveLanguageChoice(u"/x/english.lng"_s).ok);
        QVERIFY(!SavePrinterName(u"PDF"_s).ok);
        QCOMPARE(TestSupport::readAll(file), before);
        // Hidden files are listed too, so a temporary file left behind by a refused write would
        // show up here.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(file).fileName()});

        // Nothing refused is left pending for a later QSettings to write unchecked.
        QCOMPARE(QSettings(SettingsOrganization, SettingsApplication).value(u"Global/Printer"_s),
                 QVariant());
        QCOMPARE(TestSupport::readAll(file), before);

        SafeWriteGate = nullptr;
        QVERIFY(SaveSettings().ok);
        LoadSettings();
        QVERIFY(!ShowAssistantAtStart);
    }

    void startUp_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("firstElement");
        QTest::newRow("german") << false << u"Kalendertitel"_s;
        QTest::newRow("english") << true << u"Calendar title"_s;
    }
    void startUp()
    {
        QFETCH(bool, english);
        QFETCH(QString, firstElement);
        // The folder starts empty. Whether english.lng lies in it is the only difference between
        // the two rows, so the presence of that file alone selects English.
        QTemporaryDir programDir;
        if (english)
            QVERIFY(QFile::copy(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"),
                                programDir.filePath(u"english.lng"_s)));

        // The program folder is passed without a trailing slash and two arguments are given: the
        // slash must be added, and only the first argument becomes the file to open.
        InitGlobals({programDir.path(),
                     programDir.filePath(u"kelvo-pictarium"_s),
                     {u"/home/user/Urlaub.alx"_s, u"ignored"_s}});

        QCOMPARE(ProgramDir, programDir.path() + u'/');
        QCOMPARE(FramesDir, ProgramDir + u"Frames/"_s);
        QCOMPARE(ImagesDir, ProgramDir + u"Images/"_s);
        QCOMPARE(HolidaysFile, ProgramDir + u"holidays.txt"_s);
        // Nothing in the test makes this folder, so it exists only if InitGlobals created it.
        QVERIFY(QDir(ImagesDir).exists());
        QCOMPARE(EnglishActive, english);
        QCOMPARE(GlobalBabylon->LanguageIndex(), english ? 1 : 0);
        QCOMPARE(DefaultWeekday1Monday(), !english);
        QCOMPARE(ShownElementName(TAlbum().Elements[0]), firstElement);
        QCOMPARE(CommandLineFile, u"/home/user/Urlaub.alx"_s);
        QVERIFY(IsFileTypeRegistered(ProjectExtension, FileTypeName));

        // A second start without arguments must clear the file name left by the first.
        InitGlobals({programDir.path(), QString(), {}});
        QVERIFY(CommandLineFile.isEmpty());
    }

    void folderHelpers()
    {
        // Despite its name the helper appends a forward slash, and only if there is none yet.
        QCOMPARE(IncludeBackslash(u"/a/b"_s), u"/a/b/"_s);
        QCOMPARE(IncludeBackslash(u"/a/b/"_s), u"/a/b/"_s);

        QTemporaryDir dir;
        TestSupport::writeAll(dir.filePath(u"b.jpg"_s), "x");
        TestSupport::writeAll(dir.filePath(u"a.txt"_s), "x");
        TestSupport::writeAll(dir.filePath(u".hidden"_s), "x");
        QDir(dir.path()).mkdir(u"sub"_s);
        // The list starts with an entry to show that names are appended, not replaced. Hidden
        // files and subfolders are left out, and the result is sorted here so that the check does
        // not depend on the order of listing.
        QStringList files{u"kept"_s};
        ListFolderFiles(dir.path(), files);
        files.sort();
        QCOMPARE(files, QStringList({u"a.txt"_s, u"b.jpg"_s, u"kept"_s}));
    }

private:
    // Lives as long as the test object and removes its folder when destroyed. Folders made by one
    // test stay for the later ones.
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
