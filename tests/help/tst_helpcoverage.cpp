#include "dialogs/helpwindow.h"
#include "project/globals.h"
#include "support/programtour.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Words a window may show without the help naming them, in both languages.
const QSet<QString> &wordsWithoutHelp()
{
    static const QSet<QString> words{
        // Confirming and leaving a dialog: the same in every dialog of every program.
        u"ok"_s,
        u"abbrechen"_s,
        u"cancel"_s,
        // The menu that holds the help: whoever reads the help has found it.
        u"hilfe"_s,
        u"help"_s,
    };
    return words;
}

// A label that names no control: prose the window shows (it explains itself, a help page
// would only repeat it), or a text the code fills with the state of the moment (a version,
// a count, the chosen font).
bool namesNoControl(const TShownText &shown)
{
    static const QRegularExpression letter(u"\\p{L}"_s);
    const auto *label = qobject_cast<const QLabel *>(shown.object);
    if (!label || label->buddy())
        return false;
    // "%" beside a field is the field's unit.
    return label->wordWrap() || label->property("tag").toInt() == 1 || !shown.text.contains(letter);
}

QString pageHtml(const QString &file)
{
    QFile page(file);
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

// Whether a page names a label, as whole words ("F" is not the "f" of "Farbe"). A number
// or placeholder the code fills in ("Nach 12 Seiten", "Nur Monat %s") stands for any word.
bool namedIn(const QString &page, const QString &words)
{
    static const QRegularExpression filled(u"\\d+|%[sd]"_s);
    QString pattern;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &m : filled.globalMatch(words)) {
        pattern +=
            QRegularExpression::escape(words.mid(from, m.capturedStart() - from)) + u"\\S+"_s;
        from = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(words.mid(from));
    const QRegularExpression named(u"(?<![\\p{L}\\p{N}])"_s + pattern + u"(?![\\p{L}\\p{N}])"_s);
    return page.contains(named);
}

// The plain text of a help page, in lower case with single spaces.
QString pageText(const QString &file)
{
    QTextDocument document;
    document.setHtml(pageHtml(file));
    return document.toPlainText().simplified().toLower();
}

// The folder of the help pages F1 reads, in the sources.
QString sourceHelpFolder()
{
    return QStringLiteral(KVP_SOURCE_DATA_DIR "/") + THelpWindow::HelpFolder().mid(DataDir.size());
}

} // namespace

class TestHelpCoverage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_programDir.isValid());
        QVERIFY(m_work.isValid());
    }

    void everyControlIsNamedInTheHelp_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Deutsch") << false;
        QTest::newRow("English") << true;
    }

    // F1 in any window of the program opens a page that names every labelled control of
    // that window, so that a user finds the words for what the window shows.
    void everyControlIsNamedInTheHelp()
    {
        QFETCH(bool, english);
        const TLanguageScope language(m_programDir, english);
        QCOMPARE(EnglishActive, english);
        TProgramTour tour(m_work);
        QStringList unnamed;
        QSet<QString> windows;
        tour.Visit([&](const TWindowView &view) {
            windows << view.name;
            const QString file = sourceHelpFolder() + view.helpPage;
            const QString text = pageText(file);
            if (text.isEmpty()) {
                unnamed << view.name + u": no help page "_s + file;
                return;
            }
            // The help of each page of the main window leads on to that of its frame.
            if (view.window == &tour.Form() && view.helpPage != u"window.html"_s &&
                !pageHtml(file).contains(u"href=\"window.html\""_s))
                unnamed << view.name + u" → "_s + view.helpPage + u": no link to window.html"_s;
            QSet<QString> told;
            for (const TShownText &shown : view.texts) {
                const QString words = labelWords(shown.text).toLower();
                if (words.isEmpty() || wordsWithoutHelp().contains(words) ||
                    namesNoControl(shown) || told.contains(words))
                    continue;
                told << words;
                if (!namedIn(text, words))
                    unnamed << view.name + u" → "_s + view.helpPage + u": \""_s + words +
                                   u"\" ("_s + shown.object->objectName() + u')';
            }
        });
        // Each window was visited: the four pages, the frame, the dialogs.
        QVERIFY2(windows.size() >= 16, qPrintable(QStringList(windows.values()).join(u", "_s)));
        for (const QString &fault : std::as_const(unnamed))
            qWarning("%s", qPrintable(fault));
        QCOMPARE(unnamed.size(), 0);
    }

private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_work;
};

QTEST_MAIN(TestHelpCoverage)
#include "tst_helpcoverage.moc"
