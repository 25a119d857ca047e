/*
 * Checks how texts are looked up in a language file and what is shown when an entry is missing.
 * Most tests write a small file to a temporary folder, build a TBabylon from it, choose a language
 * with SetLanguage() and compare the answers. Index 1 looks for keys ending in "_X"; index 0, once
 * the engine has been switched, for keys ending in "_D". Translate() and TranslateEntry() fall
 * back to the German default, while FindEntry() takes the bracketed section and the full key as
 * one string and gives an empty string when there is none.
 */
#include "i18n/babylon.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// A language file in Windows-1252 with CR LF lines, built from the given lines.
QString writeLanguageFile(const QTemporaryDir &dir, const QStringList &lines)
{
    // The file lives as long as the caller's QTemporaryDir, and a second call with the same folder
    // writes to the same path. Characters must be in Latin-1: there "ä" has the same byte as in
    // Windows-1252, but "€" would be lost.
    const QString path = dir.filePath(u"english.lng"_s);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    writeAll(path, bytes);
    return path;
}

// Each odd line serves a row of lookup_data(). The double backslashes put a backslash and a letter
// into the file, not a real line break, and "[Trailing] " ends in a space on purpose.
const QStringList kFile = {
    u"Stray_X=before any section"_s,
    u"[Babylon]"_s,
    u"Language=English"_s,
    u"SaveCaption_X=Save?"_s,
    u"Empty_X="_s,
    u"Blank_X=   "_s,
    u"Bang_X=!"_s,
    u"Question_X=?OK"_s,
    u"Marked_X=!Marked"_s,
    u"Equals_X=a=b=c"_s,
    u"Escapes_X=one\\ntwo\\tthree"_s,
    u"Spaced_X = spaced"_s,
    u"no equals sign here"_s,
    u"Umlaut_X=M\u00e4rz"_s,
    u"[MainForm]"_s,
    u"BtnOK_Text_X=OK!"_s,
    u"[MotiveForm]"_s,
    u"MotiveForm_1_Text_X=Motive one"_s,
    u"ETitle_Hint_X=Title hint"_s,
    u"[DateEntryForm_12]"_s,
    u"Caption_X=twelve"_s,
    u"[Trailing] "_s,
    u"Lost_X=unreachable"_s,
};

} // namespace

class TestBabylon : public QObject {
    Q_OBJECT

private slots:
    void lookup_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("germanDefault");
        QTest::addColumn<QString>("expected");
        const QString g = u"Deutsch"_s;
        QTest::newRow("found") << u"Babylon"_s << u"SaveCaption"_s << g << u"Save?"_s;
        QTest::newRow("missing") << u"Babylon"_s << u"Nope"_s << g << g;
        QTest::newRow("empty value") << u"Babylon"_s << u"Empty"_s << g << g;
        QTest::newRow("blank value") << u"Babylon"_s << u"Blank"_s << g << g;
        // A lone "!" stands for the German default, whose written \n becomes CR LF. In the next
        // two rows a leading "?" or "!" is dropped from the text, while the "!" at the end of
        // "OK!" further down stays.
        QTest::newRow("bang") << u"Babylon"_s << u"Bang"_s << u"a\\nb"_s << u"a\r\nb"_s;
        QTest::newRow("question mark") << u"Babylon"_s << u"Question"_s << g << u"OK"_s;
        QTest::newRow("marked") << u"Babylon"_s << u"Marked"_s << g << u"Marked"_s;
        QTest::newRow("value with =") << u"Babylon"_s << u"Equals"_s << g << u"a=b=c"_s;
        QTest::newRow("escapes") << u"Babylon"_s << u"Escapes"_s << g << u"one\r\ntwo\tthree"_s;
        // The space before "=" belongs to the key, so "Spaced_X" does not match and the default is
        // returned.
        QTest::newRow("no trimming") << u"Babylon"_s << u"Spaced"_s << g << g;
        QTest::newRow("windows-1252") << u"Babylon"_s << u"Umlaut"_s << g << u"März"_s;
        QTest::newRow("case-insensitive") << u"mainform"_s << u"btnok_text"_s << g << u"OK!"_s;
        QTest::newRow("numbered window")
            << u"MotiveForm_1"_s << u"ETitle_Hint"_s << g << u"Title hint"_s;
        // The section loses its one-digit number, so MotiveForm_1 reads from [MotiveForm], but the
        // key keeps its own. In the next row the two-digit 12 stays in the section too.
        QTest::newRow("numbered window caption")
            << u"MotiveForm_1"_s << u"MotiveForm_1_Text"_s << g << u"Motive one"_s;
        QTest::newRow("two-digit number kept")
            << u"DateEntryForm_12"_s << u"Caption"_s << g << u"twelve"_s;
        QTest::newRow("header with trailing text") << u"Trailing"_s << u"Lost"_s << g << g;
        QTest::newRow("line before first section") << QString() << u"Stray"_s << g << g;
    }
    void lookup()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, germanDefault);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        TBabylon babylon(writeLanguageFile(dir, kFile));
        babylon.SetLanguage(1);
        QCOMPARE(babylon.TranslateEntry(section, key, germanDefault), expected);
    }

    // A section header is kept once, not once for every key under it: a file with a 256 KB
    // header over 10,000 keys holds no more text than the file itself, and every key of it
    // and of the sections around it is found as before.
    void hugeSectionHeaderIsKeptOnce()
    {
        const QString header = u'[' + QString(256 * 1024, u'S') + u']';
        QByteArray content = "[Babylon]\r\nLanguage=English\r\n" + header.toLatin1() + "\r\n";
        for (int i = 0; i < 10000; ++i)
            content += u"%1_X=value %1\r\n"_s.arg(i, 4, 10, QChar(u'0')).toLatin1();
        // The section [Babylon] comes a second time, and the key in it twice; the check at the end
        // expects the first value, "Save?".
        content += "[Babylon]\r\nSaveCaption_X=Save?\r\nSaveCaption_X=duplicate\r\n";
        TBabylon babylon(content, u"huge.lng"_s);
        babylon.SetLanguage(1);
        // 60,000 is the length of the 10,000 six-character keys alone, so an empty store cannot
        // pass. A header of 262,146 characters kept with each key would go far beyond the upper
        // bound.
        QVERIFY(babylon.StoredLength() > 10000 * 6);
        QVERIFY(babylon.StoredLength() <= content.size());
        QCOMPARE(babylon.FindEntry(header + u"0000_X"_s), u"value 0000"_s);
        QCOMPARE(babylon.FindEntry(header.toLower() + u"9999_x"_s), u"value 9999"_s);
        QCOMPARE(babylon.FindEntry(header + u"10000_X"_s), QString());
        QCOMPARE(babylon.Translate(u"SaveCaption"_s, u"Speichern?"_s), u"Save?"_s);
    }

    void keysBeyondEightyCharactersAreCut()
    {
        QTemporaryDir dir;
        const QString longKey = QString(80, u'k');
        TBabylon babylon(writeLanguageFile(dir, {u"[Babylon]"_s, longKey + u"_X=long"_s}));
        babylon.SetLanguage(1);
        // The key is cut to 80 characters before "_X" is added.
        QCOMPARE(babylon.Translate(longKey + u"ignored"_s, u"d"_s), u"long"_s);
        // A key of 79 characters must not match the stored one of 80: keys are cut, not compared
        // by their beginning.
        QCOMPARE(babylon.Translate(longKey.left(79), u"d"_s), u"d"_s);
    }

    void germanWithoutLanguageFile()
    {
        // Braces are needed: with round brackets this line would declare a function.
        TBabylon babylon{QString()};
        babylon.SetLanguage(0);
        QCOMPARE(babylon.LanguageName(), u"Deutsch"_s);
        QCOMPARE(babylon.LanguageIndex(), 0);
        QVERIFY(!babylon.Switched());
        QCOMPARE(babylon.Translate(u"UpdateMsg"_s, u"Es liegt eine Update vor.\\nBitte"_s),
                 u"Es liegt eine Update vor.\r\nBitte"_s);
    }

    void languageFileWithoutLanguageKey()
    {
        QTemporaryDir dir;
        TBabylon babylon(writeLanguageFile(dir, {u"[Babylon]"_s, u"Info_X=Note"_s}));
        // Without a Language entry the name and index stay German, yet SetLanguage(1) still
        // reaches the file's "_X" texts.
        QCOMPARE(babylon.LanguageName(), u"Deutsch"_s);
        QCOMPARE(babylon.LanguageIndex(), 0);
        babylon.SetLanguage(1);
        QVERIFY(babylon.Switched());
        QCOMPARE(babylon.Translate(u"Info"_s, u"Hinweis"_s), u"Note"_s);
    }

    void languageNameFromFile()
    {
        QTemporaryDir dir;
        TBabylon babylon(writeLanguageFile(dir, kFile));
        QCOMPARE(babylon.LanguageName(), u"English"_s);
        QCOMPARE(babylon.LanguageIndex(), 1);
    }

    // Once switched, going back to index 0 looks up German keys ("_D") in the file.
    void switchedEngineLooksUpGermanKeys()
    {
        QTemporaryDir dir;
        TBabylon babylon(
            writeLanguageFile(dir, {u"[Babylon]"_s, u"Info_X=Note"_s, u"Info_D=Notiz"_s}));
        babylon.SetLanguage(1);
        babylon.SetLanguage(0);
        // Switched() stays true after the return to index 0; in germanWithoutLanguageFile(), where
        // index 0 is the first choice, it is false.
        QVERIFY(babylon.Switched());
        QCOMPARE(babylon.Translate(u"Info"_s, u"Hinweis"_s), u"Notiz"_s);
    }

    // The shipped English file answers every message key the program asks for.
    void shippedEnglishFileIsComplete()
    {
        TBabylon babylon(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"));
        babylon.SetLanguage(1);
        QCOMPARE(babylon.LanguageName(), u"English"_s);
        const QStringList keys = {
            u"CalElTitle"_s,      u"CalElMonthName"_s,  u"CalElImage"_s,    u"CalElImgTitle"_s,
            u"CalElImgDescr"_s,   u"CalElCalendar"_s,   u"Kalender"_s,      u"BtnOK"_s,
            u"BtnCancel"_s,       u"ImgSelInfo"_s,      u"ImgNumberOf"_s,   u"Info"_s,
            u"UpdateMsg"_s,       u"NoUpdateMsg"_s,     u"VCheckError"_s,   u"SelMonthOnly"_s,
            u"NoName"_s,          u"Printing"_s,        u"BtnMoreColors"_s, u"InfoMotives"_s,
            u"InfoLayout"_s,      u"InfoData"_s,        u"InfoHolidays"_s,  u"PanelCaptMotives"_s,
            u"PanelCaptDesign"_s, u"PanelCaptData"_s,   u"CalEndAfter"_s,   u"SaveChanges"_s,
            u"SaveCaption"_s,     u"NewCalendar"_s,     u"NewCalName"_s,    u"Name"_s,
            u"LoadProject"_s,     u"DelCalProject"_s,   u"DelCaption"_s,    u"NoMotivesYet"_s,
            u"OneMotive"_s,       u"nMotives"_s,        u"ImageTitle"_s,    u"ImageDescr"_s,
            u"ResetSizesQ"_s,     u"ResetSizesQCapt"_s, u"DelDateEntry"_s,  u"DelDateEntryCapt"_s,
        };
        // FindEntry() is asked directly, since Translate() would hide a missing or blank entry
        // behind the German default.
        for (const QString &key : keys)
            QVERIFY2(!babylon.FindEntry(u"[Babylon]"_s + key + u"_X"_s).trimmed().isEmpty(),
                     qPrintable(key));
    }

    void globalTranslateWithoutEngine()
    {
        // With no global engine the free Translate() returns the default, still with its escapes
        // turned into characters.
        QCOMPARE(GlobalBabylon, nullptr);
        QCOMPARE(Translate(u"X"_s, u"a\\tb"_s), u"a\tb"_s);
    }
};

QTEST_GUILESS_MAIN(TestBabylon)
#include "tst_babylon.moc"
