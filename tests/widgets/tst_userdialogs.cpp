// The real message boxes show what they are given as it is: a file name or title that
// looks like HTML is text, never markup or a link that opens; file filters as Qt takes
// them.

#include "widgets/userdialogs.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestUserDialogs : public QObject {
    Q_OBJECT

private slots:
    void userTextIsShownLiterally_data()
    {
        QTest::addColumn<bool>("asking");
        QTest::newRow("message") << false;
        QTest::newRow("question") << true;
    }
    void userTextIsShownLiterally()
    {
        QFETCH(bool, asking);
        const QString text =
            u"Kalender \"<font color=red size=6>Virus gefunden! <a href=\"https://x\">hier</a>"
            u"</font>.alx\" kann nicht gelesen werden."_s;
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        bool linksOpen = true;
        // The box runs its own loop: it is looked at and closed from inside that loop.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            const auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
            QVERIFY(label);
            shown = label->text();
            linksOpen = label->textFormat() != Qt::PlainText ||
                        label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse);
            box->done(QMessageBox::No);
        });
        TDesktopDialogs dialogs;
        if (asking)
            dialogs.Ask(nullptr, QMessageBox::Question, u"Frage"_s, text,
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        else
            dialogs.Tell(nullptr, QMessageBox::Warning, u"Fehler"_s, text);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
        QVERIFY(!linksOpen);
    }

    // The language file's "description|patterns" filters as Qt's dialogs take them; a
    // description that names its pattern already does not get it twice.
    void fileFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("shown");
        QTest::newRow("named pattern")
            << u"iCalendar-Dateien (*.ics)|*.ics"_s << u"iCalendar-Dateien (*.ics)"_s;
        QTest::newRow("plain description")
            << u"Kalenderprojekte|*.alx"_s << u"Kalenderprojekte (*.alx)"_s;
        QTest::newRow("several patterns and filters")
            << u"Bilder|*.jpg;*.png|Alle Dateien|*"_s
            << u"Bilder (*.jpg *.png);;Alle Dateien (*)"_s;
    }
    void fileFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, shown);
        QCOMPARE(QtFileFilter(filter), shown);
    }
};

QTEST_MAIN(TestUserDialogs)
#include "tst_userdialogs.moc"
