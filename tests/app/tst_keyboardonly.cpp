// A person without a mouse makes a calendar from the first key to the printed pages: new
// calendar, twelve pictures, the period, a motive's title, saving and printing, every step
// by keys as the window system delivers them (so that shortcuts and the focus behave as
// for a person). Runs on xcb under a virtual display: on the offscreen platform no window
// is ever active, and a window's shortcuts never fire there.
#include "app/mainform.h"
#include "app/pages/motivespage.h"
#include "calendar/calendarsetup.h"
#include "common/folderpath.h"
#include "dialogs/imgselform.h"
#include "document/calendardocument.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/cupsqueue.h"
#include "support/pdftools.h"
#include "support/picturefactory.h"
#include "support/scripteddialogs.h"
#include "widgets/programprinter.h"
#include "widgets/programstyle.h"
#include "widgets/thumblistview.h"
#include "widgets/userdialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A key as a person presses it: to the window that has the focus, through the shortcuts.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }))
        qFatal("no window has the focus for a key");
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key(key), modifiers);
}

void type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
}

QString focusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : u"(none)"_s;
}

bool focusWithin(const QWidget *widget)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

class TestKeyboardOnly : public QObject {
    Q_OBJECT

    QTemporaryDir m_programDir;
    QTemporaryDir m_pictures;
    QTemporaryDir m_work;
    TScriptedDialogs m_dialogs;
    std::unique_ptr<TMainForm> m_form;
    QString m_cupsProblem;
    QDate m_target;           // the first month the period page is given
    QStringList m_failures;   // what could not be done by keys inside a modal dialog
    QStringList m_dialogsRun; // the program's own dialogs that came up, in order

    // Once the dialog is the active modal window, `steps` work it with keys. A step that
    // cannot be done is recorded and the dialog closed, so that the test goes on to fail
    // instead of waiting on a modal loop.
    void whenActive(const QString &dialogName, std::function<bool(QDialog *)> steps)
    {
        auto *poll = new QTimer(this);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        connect(poll, &QTimer::timeout, this, [=, this] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            const bool active = modal && modal->objectName() == dialogName &&
                                QGuiApplication::focusWindow() == modal->windowHandle();
            if (!active && since->elapsed() < 20000)
                return;
            poll->stop();
            poll->deleteLater();
            if (!active) {
                m_failures << dialogName + u" never became the active window"_s;
                if (modal)
                    modal->reject();
                return;
            }
            if (!steps(modal) && modal->isVisible())
                modal->reject();
        });
        poll->start(10);
    }

    bool expect(bool condition, const QString &what)
    {
        if (!condition)
            m_failures << what + u" (focus: "_s + focusName() + u')';
        return condition;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_programDir.isValid() && m_pictures.isValid() && m_work.isValid());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        ShowAssistantAtStart = false;
        LastImageDir = IncludeBackslash(m_pictures.path());
        LastDir = IncludeBackslash(m_work.path());
        for (int i = 0; i < 12; ++i)
            PictureFactory::writeQt(PictureFactory::gradient(300, 200, QColor(20 * i, 120, 90)),
                                    m_pictures.filePath(u"bild%1.jpg"_s.arg(i, 2, 10, QChar(u'0'))),
                                    "jpeg");
        m_cupsProblem = CupsQueue::Ensure();
        // The program's own style, as the program sets it.
        QApplication::setStyle(new TProgramStyle);
        // The program's dialogs run for real; a dialog nobody asked for is a fault.
        m_dialogs.run = [this](QDialog *dialog) {
            m_dialogsRun << dialog->objectName();
            static const QStringList expected{u"NewCalendarForm"_s, u"ImgSelForm"_s,
                                              u"MotiveForm"_s, u"PrintForm"_s};
            if (!expected.contains(dialog->objectName())) {
                m_failures << dialog->objectName() + u" came up"_s;
                return int(QDialog::Rejected);
            }
            // As the program runs them: modal to the window, which is active again after.
            return TDesktopDialogs().Run(dialog);
        };
        m_form = std::make_unique<TMainForm>(m_dialogs);
        // The calendar prints on the test queue; the small pictures raise no question.
        m_form->ProgramPrinter()->Printer()->setPrinterName(CupsQueue::Name);
        m_form->ProgramPrinter()->PaperChanged();
        m_form->ProgramPrinter()->SetMinimumDpi(1);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // No window manager gives the focus here: the window takes it itself.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    void cleanup()
    {
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
        QVERIFY2(m_dialogs.unexpected == 0, qPrintable(m_dialogs.asked.join(u'\n')));
    }

    // Ctrl+N asks for the name and the first month, then the pictures are picked: all
    // twelve of the folder, marked with Ctrl+A.
    void newCalendarWithTwelvePictures()
    {
        whenActive(u"NewCalendarForm"_s, [this](QDialog *) {
            if (!expect(focusName() == u"EName"_s, u"the name field has the focus"_s))
                return false;
            type(u"Urlaub"_s); // replaces the proposed name, which is selected
            press(Qt::Key_Tab);
            if (!expect(focusName() == u"CBStartMonth"_s, u"Tab leads to the month"_s))
                return false;
            press(Qt::Key_End); // December: the period page has to change it
            press(Qt::Key_Return);
            return true;
        });
        whenActive(u"ImgSelForm"_s, [this](QDialog *dialog) {
            TThumbListView *view = static_cast<TImgSelForm *>(dialog)->ThumbView();
            if (!expect(focusWithin(view), u"the pictures have the focus"_s) ||
                !expect(QTest::qWaitFor([view] { return view->Count() == 12 && !view->Scanning(); },
                                        20000),
                        u"the folder shows its twelve pictures"_s))
                return false;
            press(Qt::Key_A, Qt::ControlModifier);
            if (!expect(view->SelCount() == 12, u"Ctrl+A marks every picture"_s))
                return false;
            press(Qt::Key_Return);
            return true;
        });
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_dialogsRun, (QStringList{u"NewCalendarForm"_s, u"ImgSelForm"_s}));
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
        TCalendarDocument *document = m_form->Document();
        QCOMPARE(document->album().Name, u"Urlaub"_s);
        QCOMPARE(document->motiveCount(), 12);
        QCOMPARE(document->album().StartDate.date().month(), 12);
        QTRY_COMPARE(focusName(), u"AlbView"_s);
    }

    // On the period page the month calendar takes the focus with its access key, and Page
    // Down and Page Up page it to January of the next year.
    void startMonthOnThePeriodPage()
    {
        QTabWidget *pages = m_form->PageControl();
        press(Qt::Key_Tab, Qt::ControlModifier);
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentWidget()->objectName(), u"TabData"_s);
        QTRY_VERIFY2(focusWithin(pages->currentWidget()), qPrintable(focusName()));
        press(Qt::Key_A, Qt::AltModifier); // "St&artmonat"
        const auto *calendar = m_form->findChild<QCalendarWidget *>(u"MonthCalendar"_s);
        QTRY_VERIFY2(focusWithin(calendar), qPrintable(focusName()));
        const QDate start = m_form->Document()->album().StartDate.date();
        m_target = QDate(QDate::currentDate().year() + 1, 1, 1);
        const int months = (m_target.year() - start.year()) * 12 + 1 - start.month();
        QVERIFY(months != 0);
        for (int i = 0; i < std::abs(months); ++i)
            press(months > 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
        const QDate chosen = m_form->Document()->album().StartDate.date();
        QCOMPARE(QDate(chosen.year(), chosen.month(), 1), m_target);
    }

    // Back on the motives: Home marks the first motive, Enter opens its description, the
    // title is typed and Esc keeps it.
    void titleOfAMotive()
    {
        QTabWidget *pages = m_form->PageControl();
        press(Qt::Key_Tab, Qt::ControlModifier);
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentWidget()->objectName(), u"TabMotives"_s);
        QTRY_COMPARE(focusName(), u"AlbView"_s);
        press(Qt::Key_Home);
        QCOMPARE(m_form->MotivesPage()->AlbView()->ItemIndex(), 0);
        whenActive(u"MotiveForm"_s, [this](QDialog *) {
            if (!expect(focusName() == u"ETitle"_s, u"the title field has the focus"_s))
                return false;
            type(u"Strand"_s);
            press(Qt::Key_Escape);
            return true;
        });
        press(Qt::Key_Return);
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
        QCOMPARE(m_dialogsRun.last(), u"MotiveForm"_s);
        QCOMPARE(m_form->Document()->motive(0).title, u"Strand"_s);
        QTRY_COMPARE(focusName(), u"AlbView"_s);
    }

    // Ctrl+S saves the new calendar under the name the system's file picker gives.
    void save()
    {
        const QString file = m_work.filePath(u"urlaub.alx"_s);
        m_dialogs.fileNames = {file};
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_dialogs.fileNames.isEmpty());
        QVERIFY(!m_form->Document()->album().Modified);
        TAlbum saved;
        saved.FileName = file;
        QVERIFY(saved.LoadFromFile(QLocale::c()).ok);
        QCOMPARE(saved.Name, u"Urlaub"_s);
        QCOMPARE(saved.StartDate.date().year(), m_target.year());
        QCOMPARE(saved.StartDate.date().month(), m_target.month());
        QCOMPARE(saved.Images.size(), 12);
        QList<TMotive> motives = LoadMotives(saved);
        LoadMotiveTexts(motives, 0, 0);
        QCOMPARE(motives.first().title, u"Strand"_s);
    }

    // Ctrl+P, Tab through the whole print dialog onto "Einrichten...", and Enter: Enter
    // prints (the default button), it does not open the printer's set-up.
    void print()
    {
        if (!m_cupsProblem.isEmpty())
            QSKIP(qPrintable(u"No CUPS queue to print to: "_s + m_cupsProblem));
        const CupsQueue::Snapshot spooledBefore = CupsQueue::SpooledJobs();
        whenActive(u"PrintForm"_s, [this](QDialog *dialog) {
            QStringList visited;
            for (int i = 0; i < 30 && focusName() != u"BtnSetup"_s; ++i) {
                visited << focusName();
                press(Qt::Key_Tab);
            }
            if (!expect(focusName() == u"BtnSetup"_s,
                        u"Tab reaches Einrichten...: "_s + visited.join(u", "_s)))
                return false;
            for (const QString &control :
                 {u"CBPrinter"_s, u"RBPortrait"_s, u"RBAll"_s, u"ChkPrintIndex"_s})
                if (!expect(visited.contains(control), u"Tab reaches "_s + control))
                    return false;
            if (!expect(!dialog->findChild<QPushButton *>(u"BtnSetup"_s)->isDefault(),
                        u"the focused set-up button is not the default"_s))
                return false;
            press(Qt::Key_Return);
            return true;
        });
        press(Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
        QCOMPARE(m_dialogsRun.last(), u"PrintForm"_s);
        // The keys go on in the main window once the wait window is gone.
        QTRY_VERIFY(m_form->isActiveWindow());
        QVERIFY(CupsQueue::WaitUntilIdle());
        const QStringList jobs = CupsQueue::Added(spooledBefore, CupsQueue::SpooledJobs());
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(PdfTools::pages(jobs.first()), 12);
        QVERIFY(PdfTools::text(jobs.first()).contains(u"Januar %1"_s.arg(m_target.year())));
    }

    // The design page's << and >> step through the months by Tab and Space; where one of
    // them reaches the end of the period, the focus stays beside it, on the other.
    void monthButtonsOfTheDesignPage()
    {
        QTabWidget *pages = m_form->PageControl();
        for (int i = 0;
             i < pages->count() && pages->currentWidget()->objectName() != u"TabDesign"_s; ++i)
            press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentWidget()->objectName(), u"TabDesign"_s);
        TCalendarDocument *document = m_form->Document();
        QCOMPARE(document->currentMotive(), 0);
        const auto tabTo = [](const QString &name) {
            for (int i = 0; i < 60 && focusName() != name; ++i)
                press(Qt::Key_Tab);
            return focusName() == name;
        };
        QVERIFY(tabTo(u"BtnNextMonth"_s));
        press(Qt::Key_Space);
        QCOMPARE(document->currentMotive(), 1);
        QVERIFY(tabTo(u"BtnPrevMonth"_s));
        press(Qt::Key_Space);
        QCOMPARE(document->currentMotive(), 0);
        QCOMPARE(focusName(), u"BtnNextMonth"_s);
        for (int month = 1; month < 12; ++month)
            press(Qt::Key_Space);
        QCOMPARE(document->currentMotive(), 11);
        QCOMPARE(focusName(), u"BtnPrevMonth"_s);
        press(Qt::Key_Space);
        QCOMPARE(document->currentMotive(), 10);
    }

    // On every page of the main window, Tab reaches each control that takes the focus.
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : {"TabMotives", "TabDesign", "TabData", "TabHolidays"})
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    void tabReachesEveryControl()
    {
        QFETCH(QString, page);
        QTabWidget *pages = m_form->PageControl();
        for (int i = 0; i < pages->count() && pages->currentWidget()->objectName() != page; ++i)
            press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentWidget()->objectName(), page);
        QStringList wanted;
        for (const QWidget *w : pages->currentWidget()->findChildren<QWidget *>()) {
            // Tab stops at the chosen one of a group of options; the arrows choose.
            if (const auto *option = qobject_cast<const QRadioButton *>(w);
                option && option->autoExclusive() && !option->isChecked())
                continue;
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
                !w->focusProxy() && !w->objectName().isEmpty() &&
                !w->objectName().startsWith(u"qt_"_s))
                wanted << w->objectName();
        }
        QVERIFY(!wanted.isEmpty());
        QStringList reached;
        for (int i = 0; i < 200 && !wanted.isEmpty(); ++i) {
            press(Qt::Key_Tab);
            wanted.removeAll(focusName());
            reached << focusName();
        }
        QVERIFY2(wanted.isEmpty(), qPrintable(u"not reached: "_s + wanted.join(u", "_s) +
                                              u"; reached: "_s + reached.join(u", "_s)));
    }
};

QTEST_MAIN(TestKeyboardOnly)
#include "tst_keyboardonly.moc"
