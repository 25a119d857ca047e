// The keys of the menus, the help and docs/features.md, pressed on X11 (this test runs on the
// xcb platform under a virtual display, where Qt's standard keys differ from other
// systems): each reaches its command, and no other key does.
#include "app/mainform.h"
#include "app/pages/motivespage.h"
#include "document/calendardocument.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/picturefactory.h"
#include "support/scripteddialogs.h"
#include "testsupport.h"
#include "widgets/thumblistview.h"
#include "widgets/userdialogs.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Records which actions a key reached and keeps their commands from running.
class TShortcutRecorder : public QObject {
public:
    QStringList reached;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        reached << watched->objectName();
        return true;
    }
};

} // namespace

class TestShortcuts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_programDir.isValid());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        LastDir = IncludeBackslash(m_work.path());

        const QString picture = m_work.filePath(u"a.jpg"_s);
        PictureFactory::writeQt(PictureFactory::gradient(120, 80), picture, "jpeg");
        TAlbum album;
        album.Name = u"Tasten"_s;
        album.Images = {picture, picture};
        album.FileName = m_work.filePath(u"tasten.alx"_s);
        album.Modified = true;
        QVERIFY(album.SaveToFile(german()).ok);

        m_form = std::make_unique<TMainForm>(m_dialogs);
        QVERIFY(m_form->OpenProject(album.FileName));
        // Something to undo and to redo, so that both commands are enabled.
        m_form->Document()->setTitle(u"Eins"_s);
        m_form->Document()->setFitImages(!m_form->Document()->album().FitImages);
        m_form->Document()->undoStack()->undo();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // No window manager gives the focus here: the window takes it itself.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        TThumbListView *grid = m_form->MotivesPage()->AlbView();
        grid->setFocus();
        grid->Select(0);
        for (QAction *action : m_form->findChildren<QAction *>())
            action->installEventFilter(&m_recorder);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("command");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl << u"AcCalNew"_s;
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << u"AcCalOpen"_s;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << u"AcCalSave"_s;
        QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << (ctrl | shift) << u"AcCalSaveAs"_s;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << u"AcCalPrint"_s;
        QTest::newRow("Ins") << int(Qt::Key_Insert) << 0 << u"AcAddImages"_s;
        QTest::newRow("Del") << int(Qt::Key_Delete) << 0 << u"AcRemoveImage"_s;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << u"AcEditUndo"_s;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << u"AcEditRedo"_s;
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << (ctrl | shift) << u"AcEditRedo"_s;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << u"MenHelpHelp"_s;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << u"MenFileExit"_s;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << u"AcNextPage"_s;
        QTest::newRow("Ctrl+PgDown") << int(Qt::Key_PageDown) << ctrl << u"AcNextPage"_s;
        QTest::newRow("Ctrl+Shift+Tab")
            << int(Qt::Key_Backtab) << (ctrl | shift) << u"AcPreviousPage"_s;
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << ctrl << u"AcPreviousPage"_s;
        // Keys that other systems bind and this program does not.
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << ctrl << QString();
        QTest::newRow("Shift+Del") << int(Qt::Key_Delete) << shift << QString();
        QTest::newRow("Ctrl+F4") << int(Qt::Key_F4) << ctrl << QString();
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        m_recorder.reached.clear();
        QTest::keyClick(m_form->MotivesPage()->AlbView(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_recorder.reached, command.isEmpty() ? QStringList() : QStringList{command});
    }

    // In a text field, Ctrl+Z first undoes the field's own typing; once the field has
    // nothing of its own to undo, the key undoes the project's last step.
    void undoInATextField()
    {
        m_form->PageControl()->setCurrentIndex(1);
        auto *margin = m_form->findChild<QLineEdit *>(u"ELeft"_s);
        QVERIFY(margin && margin->isVisible());
        margin->setFocus();
        QTRY_VERIFY(margin->hasFocus());
        m_recorder.reached.clear();
        QTest::keyClick(margin, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_recorder.reached, QStringList{u"AcEditUndo"_s});

        const QString before = margin->text();
        margin->end(false);
        QTest::keyClick(margin, Qt::Key_5);
        QCOMPARE(margin->text(), before + u'5');
        m_recorder.reached.clear();
        QTest::keyClick(margin, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_recorder.reached, QStringList());
        QCOMPARE(margin->text(), before);
        m_form->PageControl()->setCurrentIndex(0);
        m_form->MotivesPage()->AlbView()->setFocus();
    }

    // Ctrl+Tab and Ctrl+PgDown go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the
    // previous one, round the end, wherever the focus is (here: the navigation bar).
    void pagesSwitchFromAnywhere()
    {
        QTabWidget *pages = m_form->PageControl();
        pages->setCurrentIndex(0);
        QWidget *navigation = m_form->findChild<QWidget *>(u"NavBar"_s);
        QVERIFY(navigation);
        // These two do their work here (keys() only sees that they are reached).
        for (const QString &name : {u"AcNextPage"_s, u"AcPreviousPage"_s})
            m_form->findChild<QAction *>(name)->removeEventFilter(&m_recorder);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
        } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                     {Qt::Key_PageDown, Qt::ControlModifier, 2},
                     {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
                     {Qt::Key_PageUp, Qt::ControlModifier, 0},
                     {Qt::Key_PageUp, Qt::ControlModifier, 3},
                     {Qt::Key_Tab, Qt::ControlModifier, 0}};
        for (const auto &step : steps) {
            navigation->setFocus();
            QTRY_VERIFY(navigation->hasFocus() || navigation->isAncestorOf(focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
            QCOMPARE(pages->currentIndex(), step.page);
        }
        m_form->MotivesPage()->AlbView()->setFocus();
    }

    // Tab leaves the front page's text instead of typing a tab into it.
    void tabLeavesTheFrontPageText()
    {
        m_form->PageControl()->setCurrentIndex(2);
        auto *text = m_form->findChild<QPlainTextEdit *>(u"MIndexText"_s);
        QVERIFY(text && text->isVisible());
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());
        const QString before = text->toPlainText();
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(text->toPlainText(), before);
        QVERIFY(!text->hasFocus());
        m_form->PageControl()->setCurrentIndex(0);
        m_form->MotivesPage()->AlbView()->setFocus();
    }

    // The period page's start month stands first on the page and comes first after the
    // page's tab in the Tab order; Shift+Tab from the next field goes back to it.
    void startMonthIsReachedByTab()
    {
        m_form->PageControl()->setCurrentIndex(2);
        QWidget *calendar = nullptr; // made when the page is first shown
        QTRY_VERIFY((calendar = m_form->findChild<QWidget *>(u"MonthCalendar"_s)) &&
                    calendar->isVisible());
        auto *tabs = m_form->PageControl()->findChild<QTabBar *>();
        tabs->setFocus();
        QTRY_VERIFY(tabs->hasFocus());
        QTest::keyClick(tabs, Qt::Key_Tab);
        QVERIFY2(calendar->isAncestorOf(focusWidget()), qPrintable(focusWidget()->objectName()));
        QTest::keyClick(focusWidget(), Qt::Key_Tab);
        QWidget *next = focusWidget();
        QVERIFY(!calendar->isAncestorOf(next));
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(calendar->isAncestorOf(focusWidget()));
        m_form->PageControl()->setCurrentIndex(0);
        m_form->MotivesPage()->AlbView()->setFocus();
    }

    // After a message the window that was active is active again, also where no window
    // manager gives it back (this X server has none).
    void activationReturnsAfterAMessage()
    {
        QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
        QTimer::singleShot(100, this, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        TDesktopDialogs dialogs;
        dialogs.Tell(m_form.get(), QMessageBox::Warning, u"Fehler"_s, u"Ein Hinweis"_s);
        QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    }

private:
    static QWidget *focusWidget() { return QApplication::focusWidget(); }

    QTemporaryDir m_programDir;
    QTemporaryDir m_work;
    TScriptedDialogs m_dialogs;
    TShortcutRecorder m_recorder;
    std::unique_ptr<TMainForm> m_form;
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
