#include "app/mainform.h"
#include "app/pages/designpage.h"
#include "app/pages/motivespage.h"
#include "common/textcodec.h"
#include "dialogs/fontdlg.h"
#include "dialogs/helpwindow.h"
#include "document/calendardocument.h"
#include "i18n/babylon.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/languages.h"
#include "startup/qtlanguage.h"
#include "startup/settings.h"
#include "startup/startup.h"
#include "support/accesskeys.h"
#include "support/languagescope.h"
#include "support/scripteddialogs.h"
#include "support/windowtexts.h"
#include "widgets/formtranslator.h"
#include "widgets/monthdisplay.h"
#include "widgets/thumblistview.h"
#include "widgets/userdialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

QStringList missingEntries(const TBabylon &english, const QStringList &keys)
{
    QStringList missing;
    for (const QString &key : keys) {
        if (english.FindEntry(key + u"_X"_s).isEmpty())
            missing << key;
    }
    missing.removeDuplicates();
    for (const QString &key : std::as_const(missing))
        qWarning("no English text for %s", qPrintable(key));
    return missing;
}

// The text of every C++ file of the program.
QStringList sourceTexts()
{
    QStringList texts;
    QDirIterator files(QStringLiteral(KVP_SOURCE_DIR), {u"*.cpp"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}

// A string literal of the code, u"...", its characters as written.
const QRegularExpression &stringPiece()
{
    static const QRegularExpression piece(u"u\"((?:[^\"\\\\]|\\\\.)*)\""_s);
    return piece;
}

// A message the code asks the engine for: its key, its German default (the string pieces
// in a row, joined, as written) and where the call stands in the code.
struct TMessageCall {
    QString key;
    QString german;
    qsizetype start;
    qsizetype end;
};

QList<TMessageCall> messageCalls(const QString &code)
{
    static const QRegularExpression call(
        u"Translate\\(\\s*u\"([^\"]+)\"_s,\\s*((?:u\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)_s"_s);
    QList<TMessageCall> calls;
    for (const QRegularExpressionMatch &match : call.globalMatch(code)) {
        QString german;
        for (const QRegularExpressionMatch &p : stringPiece().globalMatch(match.captured(2)))
            german += p.captured(1);
        calls.append({match.captured(1), german, match.capturedStart(), match.capturedEnd()});
    }
    return calls;
}

// What is wrong in the writing of a text: a doubled space or punctuation mark (an ellipsis
// has three dots, no more, no fewer), or a file filter that names its pattern twice as the
// file dialog shows it. Empty when nothing is.
QString writingFault(const QString &text)
{
    static const QRegularExpression doubled(u"  |,,|::|\\.{4,}|(?<!\\.)\\.\\.(?!\\.)"_s);
    static const QRegularExpression patternTwice(u"(\\(\\*[^()]*\\))\\s*\\1"_s);
    if (const QRegularExpressionMatch m = doubled.match(text); m.hasMatch())
        return u"\""_s + m.captured() + u"\" at "_s + QString::number(m.capturedStart());
    const QString shown = text.contains(u"|*"_s) ? QtFileFilter(text) : text;
    if (const QRegularExpressionMatch m = patternTwice.match(shown); m.hasMatch())
        return u"the filter names "_s + m.captured(1) + u" twice"_s;
    return QString();
}

// Every text of the shipped language file, by key.
QMap<QString, QString> languageFileTexts()
{
    QFile file(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the language file");
    QMap<QString, QString> texts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith(';') || line.startsWith('[') || equals < 0)
            continue;
        texts.insert(QString::fromLatin1(line.left(equals)),
                     TextCodec::fromWindows1252(line.mid(equals + 1)));
    }
    return texts;
}

// The German texts the program shows when no language file is loaded: the defaults of
// its messages and the texts of its windows.
QMap<QString, QString> germanTexts()
{
    QMap<QString, QString> texts;
    for (const QString &code : sourceTexts())
        for (const TMessageCall &call : messageCalls(code))
            texts.insert(call.key, call.german);
    TScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.FontDlg(); // made when first asked for
    texts.insert(allWindowTexts(form));
    return texts;
}

bool sameInBothLanguages(const QString &text);

// The texts that read as in German although the language is another.
QStringList germanLeft(const QMap<QString, QString> &german, const QMap<QString, QString> &other)
{
    QStringList left;
    for (auto it = other.cbegin(); it != other.cend(); ++it) {
        if (german.value(it.key()) == it.value() && !sameInBothLanguages(it.value()))
            left << it.key() + u" = "_s + it.value();
    }
    return left;
}

// Texts that read the same in both languages.
bool sameInBothLanguages(const QString &text)
{
    static const QRegularExpression words(u"\\p{L}{4,}"_s);
    // "Deutsch", "English": the language menu names each language in its own language;
    // four months have one name in both.
    static const QStringList names{u"Kelvo Pictarium"_s, u"Nordwerk"_s,  u"Oval"_s,    u"Hamburg"_s,
                                   u"Arial"_s,           u"Deutsch"_s,   u"English"_s, u"April"_s,
                                   u"August"_s,          u"September"_s, u"November"_s};
    if (!text.contains(words))
        return true; // numbers, "OK", "%", "<", single letters
    for (const QString &name : names)
        if (text.contains(name))
            return true;
    return false;
}

} // namespace

// No English user meets a German leftover: every text of every window and every message
// the code asks for has its English entry in the shipped language file.
// Menu entries (and the motive grid's context menu) without an access key, or with one that
// another entry of the same menu has.
QStringList accessKeyProblems(const TMainForm &form)
{
    QStringList problems;
    const auto check = [&problems](const QString &where, const QList<QAction *> &actions) {
        QSet<QChar> keys;
        for (const QAction *action : actions) {
            if (action->isSeparator())
                continue;
            const QString text = action->text();
            const qsizetype at = text.indexOf(u'&');
            if (at < 0 || at + 1 >= text.size()) {
                problems << where + u": "_s + text + u" has no access key"_s;
                continue;
            }
            const QChar key = text.at(at + 1).toLower();
            if (keys.contains(key))
                problems << where + u": "_s + text + u" repeats an access key"_s;
            keys.insert(key);
        }
    };
    check(u"menu bar"_s, form.menuBar()->actions());
    for (const QAction *entry : form.menuBar()->actions()) {
        if (entry->menu())
            check(entry->text(), entry->menu()->actions());
    }
    check(u"motive grid"_s, form.MotivesPage()->AlbView()->actions());
    return problems;
}

class TestLanguageFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_programDir.isValid());
        // The shipped holiday rules, whose countries the holidays page lists.
        const QDir rules(QStringLiteral(KVP_SOURCE_DATA_DIR "/holidays"));
        QVERIFY(QDir(m_programDir.path()).mkpath(u"holidays"_s));
        for (const QString &file : rules.entryList({u"*.rules"_s}, QDir::Files))
            QVERIFY(
                QFile::copy(rules.filePath(file), m_programDir.filePath(u"holidays/"_s + file)));
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        m_english = std::make_unique<TBabylon>(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"));
        m_english->SetLanguage(1);
        QCOMPARE(m_english->LanguageName(), u"English"_s);
    }

    // Every window the program makes, walked component by component.
    void everyWindowTextHasAnEntry()
    {
        TScriptedDialogs dialogs;
        TMainForm form(dialogs);
        const QList<QWidget *> windows = programWindows(form);
        QVERIFY(windows.size() >= 5);
        QStringList missing;
        for (QWidget *window : std::as_const(windows))
            missing += missingEntries(*m_english, TranslationKeys(window));
        QCOMPARE(missing.size(), 0);
    }

    // With the English language, every window of the program shows no German text: each
    // text that reads the same as in the German program is a name, a number or a sign.
    void englishWindowsShowNoGermanText()
    {
        const auto windowsTexts = [] {
            TScriptedDialogs dialogs;
            TMainForm form(dialogs);
            return allWindowTexts(form);
        };
        const QMap<QString, QString> german = windowsTexts();
        QMap<QString, QString> english;
        {
            const TLanguageScope language(m_programDir, true);
            QVERIFY(EnglishActive);
            english = windowsTexts();
        }
        QVERIFY(!EnglishActive);

        QVERIFY2(german.size() > 150, qPrintable(QString::number(german.size())));
        const QStringList left = germanLeft(german, english);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u"\n"_s)));
    }

    // The language menu switches every window at once, and back again; the choice is
    // remembered for the next start.
    void languageSwitchesAtOnce()
    {
        const QString languages = m_programDir.filePath(u"Languages"_s);
        QVERIFY(QDir().mkpath(languages));
        QVERIFY(QFile::copy(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"),
                            languages + u"/english.lng"_s));
        // The shipped picture effects, whose names the language file translates.
        const QDir shippedFrames(QStringLiteral(KVP_SOURCE_DATA_DIR "/Frames"));
        const QString frames = m_programDir.filePath(u"Frames"_s);
        QVERIFY(QDir().mkpath(frames));
        for (const QString &mask : shippedFrames.entryList(QDir::Files))
            QFile::copy(shippedFrames.filePath(mask), frames + u'/' + mask);
        SaveLanguageChoice(QString());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        {
            TScriptedDialogs dialogs;
            TMainForm form(dialogs);
            // A project made in German: its element names are stored in German.
            TAlbum album;
            album.Name = u"Jahr"_s;
            album.FileName = m_programDir.filePath(u"jahr.alx"_s);
            album.Modified = true;
            QVERIFY(album.SaveToFile(QLocale(QLocale::German)).ok);
            QVERIFY(form.OpenProject(album.FileName));
            // The period page's calendar, made when the page is first shown, names months
            // and weekdays in the program's language, whatever the desktop's.
            form.show();
            form.PageControl()->setCurrentIndex(2);
            QCalendarWidget *calendar = nullptr;
            QTRY_VERIFY((calendar = form.findChild<QCalendarWidget *>(u"MonthCalendar"_s)));
            QCOMPARE(calendar->locale().language(), QLocale::German);
            QStringList keys = accessKeyProblems(form);
            QVERIFY2(keys.isEmpty(), qPrintable(keys.join(u'\n')));
            // An undo step made in German, and the holidays page, which keeps the status
            // panel of the page before it.
            form.PageControl()->setCurrentIndex(0);
            QVERIFY(form.Document()->setMargin(TMarginSide::Top, 12));
            form.PageControl()->setCurrentIndex(3);
            const auto statusPanel = [&form] {
                return form.findChild<QLabel *>(u"StatusPanel0"_s)->text();
            };
            const auto undoText = [&form] {
                return form.findChild<QAction *>(u"AcEditUndo"_s)->text();
            };
            const auto monthTitle = [&form] {
                return form.DesignPage()->MonthDisplay()->Page().MonthTitle();
            };
            QCOMPARE(statusPanel(), u"Motive verwalten"_s);
            QCOMPARE(undoText(), u"&Rückgängig: Rand oben"_s);
            QVERIFY2(monthTitle().startsWith(LanguageLocale().monthName(
                         form.Document()->album().StartDate.date().month())),
                     qPrintable(monthTitle()));
            const QMap<QString, QString> german = allWindowTexts(form);
            QAction *english = form.findChild<QAction *>(u"MenLanguage_English"_s);
            QVERIFY(english);
            english->trigger();
            QVERIFY(EnglishActive);
            QCOMPARE(calendar->locale().language(), QLocale::English);
            QCOMPARE(statusPanel(), u"Manage motives"_s);
            // The countries in the English alphabet ("Germany" after "Denmark", not first
            // as "Deutschland" is in German).
            const auto *countries = form.findChild<QComboBox *>(u"CBRegionCountry"_s);
            QStringList countryNames;
            for (int i = 1; i < countries->count(); ++i)
                countryNames << countries->itemText(i);
            QCOMPARE(countries->itemText(0), u"None"_s);
            QVERIFY2(countryNames.size() > 10, qPrintable(countryNames.join(u", "_s)));
            QStringList sorted = countryNames;
            const QCollator collator{QLocale(QLocale::English)};
            std::sort(sorted.begin(), sorted.end(), [&](const QString &a, const QString &b) {
                return collator.compare(a, b) < 0;
            });
            QCOMPARE(countryNames, sorted);
            QCOMPARE(undoText(), u"&Undo: Top margin"_s);
            // The preview's month is named in English, whatever the desktop's language.
            form.PageControl()->setCurrentIndex(1);
            QTRY_COMPARE(monthTitle().section(u' ', 0, 0),
                         QLocale(QLocale::English)
                             .monthName(form.Document()->album().StartDate.date().month()));
            form.PageControl()->setCurrentIndex(0);
            form.PageControl()->setCurrentIndex(3);
            keys = accessKeyProblems(form);
            QVERIFY2(keys.isEmpty(), qPrintable(keys.join(u'\n')));
            // The picture effects in the English alphabet, not the German masks' order.
            const auto *effects = form.findChild<QComboBox *>(u"CBFrameTypeImages"_s);
            QStringList effectNames;
            for (int i = 1; i < effects->count(); ++i)
                effectNames << effects->itemText(i);
            QCOMPARE(effectNames, (QStringList{u"Gradient bottom"_s, u"Gradient left"_s, u"Oval"_s,
                                               u"Passe-partout"_s, u"Soft edge"_s}));
            const QStringList left = germanLeft(german, allWindowTexts(form));
            QVERIFY2(left.isEmpty(), qPrintable(left.join(u"\n"_s)));
            QCOMPARE(StartLanguageFile(m_programDir.path(), QLocale(QLocale::German)),
                     QFileInfo(languages + u"/english.lng"_s).canonicalFilePath());

            form.findChild<QAction *>(u"MenLanguage_Deutsch"_s)->trigger();
            QVERIFY(!EnglishActive);
            const QMap<QString, QString> again = allWindowTexts(form);
            QStringList changed;
            for (auto it = german.cbegin(); it != german.cend(); ++it)
                if (again.value(it.key()) != it.value())
                    changed << it.key() + u": "_s + it.value() + u" / "_s + again.value(it.key());
            QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u"\n"_s)));
        }
        // Without a choice, the regional settings decide.
        QSettings(SettingsOrganization, SettingsApplication).remove(u"Global/Language"_s);
        QCOMPARE(StartLanguageFile(m_programDir.path(), QLocale(QLocale::German)), QString());
        QCOMPARE(StartLanguageFile(m_programDir.path(), QLocale(QLocale::English)),
                 QFileInfo(languages + u"/english.lng"_s).canonicalFilePath());
        QDir(languages).removeRecursively();
        QDir(frames).removeRecursively();
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
    }

    // Every window of the program and each page of the main window, in both languages: a
    // button with words and a label before a field have an access key, none twice among
    // what shows at once (on a page, the menu bar's titles count too).
    void accessKeysOfEveryWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("english");
        const QStringList windows{
            u"AssistForm"_s,    u"NewCalendarForm"_s, u"ImgSelForm"_s,    u"MotiveForm"_s,
            u"FormAdText"_s,    u"FontDlg"_s,         u"DateEntryForm"_s, u"PrintForm"_s,
            u"PrintShopForm"_s, u"WaitForm"_s,        u"InfoForm"_s,      u"HelpWindow"_s,
            u"TabMotives"_s,    u"TabDesign"_s,       u"TabData"_s,       u"TabHolidays"_s};
        for (const QString &window : windows) {
            QTest::addRow("%s German", qPrintable(window)) << window << false;
            QTest::addRow("%s English", qPrintable(window)) << window << true;
        }
    }
    void accessKeysOfEveryWindow()
    {
        QFETCH(QString, window);
        QFETCH(bool, english);
        const QString beside = m_programDir.filePath(u"english.lng"_s);
        if (english)
            QVERIFY(QFile::copy(QStringLiteral(KVP_SOURCE_DATA_DIR "/english.lng"), beside));
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        QStringList problems;
        {
            TScriptedDialogs dialogs;
            TMainForm form(dialogs);
            QCOMPARE(EnglishActive, english);
            QString menuKeys;
            for (const QAction *entry : form.menuBar()->actions())
                menuKeys += AccessKeys::KeyOf(entry->text());
            QWidget *scope = nullptr;
            if (window == u"NewCalendarForm"_s) {
                // Made for each new calendar and run at once.
                dialogs.run = [&](QDialog *dialog) {
                    if (dialog->objectName() == window)
                        problems = AccessKeys::Problems(dialog);
                    return int(QDialog::Rejected);
                };
                form.findChild<QAction *>(u"AcCalNew"_s)->trigger();
                QCOMPARE(dialogs.ranDialogs, QStringList{window});
            } else if (window == u"FontDlg"_s) {
                scope = form.FontDlg();
            } else if (window == u"HelpWindow"_s) {
                scope = form.HelpWindow();
            } else {
                scope = form.findChild<QWidget *>(window);
                QVERIFY(scope);
            }
            if (scope)
                problems = AccessKeys::Problems(scope, scope->isWindow() ? QString() : menuKeys);
        }
        QFile::remove(beside);
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        for (const QString &problem : std::as_const(problems))
            qWarning("%s", qPrintable(problem));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Every message key the code asks the engine for.
    void everyMessageHasAnEntry()
    {
        static const QRegularExpression call(u"(?:Translate\\(|TStepName\\{)\\s*u\"([^\"]+)\"_s"_s);
        QStringList keys;
        QDirIterator files(QStringLiteral(KVP_SOURCE_DIR), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : call.globalMatch(text))
                keys << u"[Babylon]"_s + match.captured(1);
        }
        QVERIFY(keys.size() > 30);
        QCOMPARE(missingEntries(*m_english, keys).size(), 0);
    }

    // Every message format is filled where it is used, and its English text asks for the
    // same values in the same order: no message shows a bare "%s" or "%d".
    void everyMessageFormatIsFilled()
    {
        static const QRegularExpression placeholder(u"%[sd]"_s);
        static const QRegularExpression filled(
            u"FormatMessage\\(|\\.replace\\(u\"%[sd]\"|withFile\\("_s);
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &m : placeholder.globalMatch(text))
                found << m.captured();
            return found;
        };
        QStringList faults;
        int formats = 0;
        for (const QString &text : sourceTexts()) {
            // The code with every string literal blanked, so that a ";" or a brace in a
            // text does not end a statement.
            QString code = text;
            for (const QRegularExpressionMatch &m : stringPiece().globalMatch(text))
                code.replace(m.capturedStart(1), m.capturedLength(1),
                             QString(m.capturedLength(1), u' '));
            for (const TMessageCall &call : messageCalls(text)) {
                const QString &german = call.german;
                const QStringList wanted = placeholders(german);
                if (wanted.isEmpty())
                    continue;
                ++formats;
                const QString &key = call.key;
                const qsizetype begin =
                    code.lastIndexOf(QRegularExpression(u"[;{}]"_s), call.start) + 1;
                const QString statement = text.mid(begin, code.indexOf(u';', call.end) - begin);
                if (!statement.contains(filled))
                    faults << key + u": not filled where it is used"_s;
                const QString english = m_english->FindEntry(u"[Babylon]"_s + key + u"_X"_s);
                if (placeholders(english) != wanted)
                    faults << key + u": the English text asks for "_s +
                                  placeholders(english).join(u',') + u", the German for "_s +
                                  wanted.join(u',');
            }
        }
        QVERIFY(formats > 15);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
        // Filling leaves nothing behind, also with fewer values than places.
        QCOMPARE(FormatMessage(u"%d von %d: %s, 100%%"_s, {u"1"_s, u"2"_s}), u"1 von 2: , 100%"_s);
    }

    // The lint finds each kind of slip, and lets the deliberate ellipsis and a filter that
    // names its pattern once pass.
    void writingFaultsAreFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("faulty");
        QTest::newRow("padded") << u"Kursiv    "_s << true;
        QTest::newRow("doubled space") << u"Bild  suchen"_s << true;
        QTest::newRow("doubled comma") << u"Titel,, Text"_s << true;
        QTest::newRow("doubled colon") << u"Datum::"_s << true;
        QTest::newRow("two dots") << u"Bilder suchen.."_s << true;
        QTest::newRow("four dots") << u"Wird gedruckt...."_s << true;
        QTest::newRow("ellipsis") << u"Bild &suchen..."_s << false;
        QTest::newRow("ellipsis sign") << u"Wird gelesen …"_s << false;
        QTest::newRow("sentences") << u"Fertig. Weiter: OK, Abbrechen."_s << false;
        QTest::newRow("filter twice") << u"iCalendar files (*.ics) |*.ics"_s << true;
        QTest::newRow("filter written twice") << u"Bilder (*.png) (*.png)"_s << true;
        QTest::newRow("filter once") << u"iCalendar-Dateien (*.ics)|*.ics"_s << false;
        QTest::newRow("filter named") << u"ICC-Farbprofile|*.icc;*.icm"_s << false;
    }

    void writingFaultsAreFound()
    {
        QFETCH(QString, text);
        QFETCH(bool, faulty);
        QCOMPARE(!writingFault(text).isEmpty(), faulty);
    }

    // No text of the language file or of the German program has a doubled space, a doubled
    // punctuation mark or a file filter that names its pattern twice.
    void textsAreWrittenCleanly_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("German defaults") << false;
        QTest::newRow("language file") << true;
    }

    void textsAreWrittenCleanly()
    {
        QFETCH(bool, english);
        const QMap<QString, QString> texts = english ? languageFileTexts() : germanTexts();
        QVERIFY2(texts.size() > 300, qPrintable(QString::number(texts.size())));
        QStringList faults;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            if (const QString fault = writingFault(it.value()); !fault.isEmpty())
                faults << it.key() + u" = \""_s + it.value() + u"\": "_s + fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Qt's own texts follow the program's language: question buttons and key names.
    void qtSpeaksTheProgramsLanguage()
    {
        const auto texts = [] {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            return QStringList{box.button(QMessageBox::Yes)->text(),
                               box.button(QMessageBox::No)->text(),
                               box.button(QMessageBox::Cancel)->text(),
                               QKeySequence(u"Ctrl+S"_s).toString(QKeySequence::NativeText),
                               QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText)};
        };
        QVERIFY(ApplyQtLanguage(false));
        QCOMPARE(texts(),
                 (QStringList{u"&Ja"_s, u"&Nein"_s, u"Abbrechen"_s, u"Strg+S"_s, u"Entf"_s}));
        QVERIFY(ApplyQtLanguage(true));
        QCOMPARE(texts(), (QStringList{u"&Yes"_s, u"&No"_s, u"Cancel"_s, u"Ctrl+S"_s, u"Del"_s}));
    }

private:
    QTemporaryDir m_programDir;
    std::unique_ptr<TBabylon> m_english;
};

QTEST_MAIN(TestLanguageFile)
#include "tst_languagefile.moc"
