// The real message boxes show what they are given as it is: a file name or title that
// looks like HTML is text, never markup or a link that opens.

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
};

QTEST_MAIN(TestUserDialogs)
#include "tst_userdialogs.moc"
