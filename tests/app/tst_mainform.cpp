#include "app/mainform.h"
#include "app/pages/motivespage.h"
#include "app/projectcommands.h"
#include "app/singleinstance.h"
#include "common/safewrite.h"
#include "dialogs/assistform.h"
#include "dialogs/fontdlg.h"
#include "dialogs/helpwindow.h"
#include "dialogs/infoform.h"
#include "dialogs/waitform.h"
#include "document/calendardocument.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/startup.h"
#include "support/pickpictures.h"
#include "support/picturefactory.h"
#include "support/scripteddialogs.h"
#include "testsupport.h"
#include "widgets/programstyle.h"
#include "widgets/startmonthedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QtConcurrent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Writes a small project with one existing picture; returns its path.
QString writeProject(const QTemporaryDir &dir, const QString &name, double borderLeft = 0.5)
{
    const QString picture = dir.filePath(name + u".jpg"_s);
    PictureFactory::writeQt(PictureFactory::gradient(120, 80), picture, "jpeg");
    TAlbum album;
    album.Name = name;
    album.Images = {picture};
    album.BorderLeft = borderLeft;
    album.FileName = dir.filePath(name + u".alx"_s);
    album.Modified = true;
    album.SaveToFile(german());
    return album.FileName;
}

bool enabled(TMainForm &form, const QString &action)
{
    auto *a = form.findChild<QAction *>(action);
    return a && a->isEnabled();
}

// Answers the name query of "New" with the given name.
std::function<int(QDialog *)> nameQuery(const QString &name)
{
    return [name](QDialog *dialog) {
        if (dialog->objectName() != u"NewCalendarForm"_s)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>(u"EName"_s)->setText(name);
        return int(QDialog::Accepted);
    };
}

// A window of the main window by its object name; the help window and the font dialog
// are made when first asked for.
QWidget *windowNamed(TMainForm &form, const QString &name)
{
    if (name == u"HelpWindow"_s)
        return form.HelpWindow();
    if (name == u"FontDlg"_s)
        return form.FontDlg();
    return form.findChild<QWidget *>(name);
}

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_programDir.isValid());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        // The program's style, as the window command sets it: it decides, among others,
        // which buttons take Enter.
        QApplication::setStyle(new TProgramStyle);
        // The help pages, as the build places them beside the program.
        for (const QString &language : {u"de"_s, u"en"_s}) {
            const QDir source(QStringLiteral(KVP_SOURCE_DATA_DIR "/help/") + language);
            QVERIFY(QDir().mkpath(m_programDir.filePath(u"help/"_s + language)));
            for (const QString &page : source.entryList(QDir::Files))
                QVERIFY(QFile::copy(source.filePath(page),
                                    m_programDir.filePath(u"help/"_s + language + u'/' + page)));
        }
    }

    void init()
    {
        m_work = std::make_unique<QTemporaryDir>();
        CommandLineFile.clear();
        LastDir = IncludeBackslash(m_work->path());
        LastImageDir = LastDir;
        ShowAssistantAtStart = true;
        m_dialogs = TScriptedDialogs();
    }

    void cleanup() { QCOMPARE(m_dialogs.unexpected, 0); }

    // Which actions may be used, in both window states and on the pages.
    void enablingRules_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        const QStringList projectBound = {u"AcCalSave"_s, u"AcCalSaveAs"_s, u"AcCalDelete"_s,
                                          u"AcEditAdText"_s};
        const QStringList motiveBound = {u"AcAddImages"_s, u"AcRemoveImage"_s,
                                         u"AcEditImageDescr"_s};
        QTest::newRow("no project")
            << false << 0 << false << QStringList{u"AcCalNew"_s, u"AcCalOpen"_s}
            << projectBound + motiveBound;
        QTest::newRow("project") << true << 0 << false
                                 << projectBound + QStringList{u"AcAddImages"_s}
                                 << QStringList{u"AcRemoveImage"_s, u"AcEditImageDescr"_s};
        QTest::newRow("project, motive marked")
            << true << 0 << true << motiveBound << QStringList{};
        QTest::newRow("design page") << true << 1 << true << projectBound << motiveBound;
    }
    void enablingRules()
    {
        QFETCH(bool, project);
        QFETCH(int, page);
        QFETCH(bool, selection);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        TMainForm form(m_dialogs);
        if (project)
            QVERIFY(form.OpenProject(writeProject(*m_work, u"Urlaub"_s)));
        if (selection)
            form.MotivesPage()->AlbView()->Select(0);
        form.PageControl()->setCurrentIndex(page);
        for (const QString &name : on)
            QVERIFY2(enabled(form, name), qPrintable(name));
        for (const QString &name : off)
            QVERIFY2(!enabled(form, name), qPrintable(name));
        // Without a project only the motives page is there.
        for (int tab = 1; tab < 4; ++tab)
            QCOMPARE(form.PageControl()->isTabVisible(tab), project);
    }

    void captionRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("named") << u"Urlaub"_s << u"Kelvo Pictarium - Urlaub"_s;
        QTest::newRow("blank") << u"   "_s << u"Kelvo Pictarium"_s;
    }
    void captionRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TMainForm form(m_dialogs);
        QCOMPARE(ShownTitle(form), u"Kelvo Pictarium"_s);
        const QString path = writeProject(*m_work, u"p"_s);
        TAlbum album;
        album.FileName = path;
        album.LoadFromFile(german());
        album.Name = name;
        album.Modified = true;
        album.SaveToFile(german());
        QVERIFY(form.OpenProject(path));
        QCOMPARE(ShownTitle(form), caption);
        // Unsaved changes show as the desktop shows them, and go with saving.
        QVERIFY(form.Document()->setMargin(TMarginSide::Left, 2));
        QCOMPARE(ShownTitle(form), caption + u'*');
        QVERIFY(form.ProjectCommands()->save());
        QCOMPARE(ShownTitle(form), caption);
    }

    // The save prompt: Cancel stops; No goes on without writing; Yes writes first. A
    // never-saved project whose save dialog is cancelled stops the operation, so nothing
    // is lost.
    void savePrompt_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cancelSaveDialog");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<double>("marginOnDisk");
        QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << false << 0.5;
        QTest::newRow("no") << true << int(QMessageBox::No) << false << true << 0.5;
        QTest::newRow("yes") << true << int(QMessageBox::Yes) << false << true << 3.0;
        QTest::newRow("yes, new project, save cancelled")
            << false << int(QMessageBox::Yes) << true << false << -1.0;
        QTest::newRow("yes, new project, saved")
            << false << int(QMessageBox::Yes) << false << true << 3.0;
    }
    void savePrompt()
    {
        QFETCH(bool, saved);
        QFETCH(int, answer);
        QFETCH(bool, cancelSaveDialog);
        QFETCH(bool, goesOn);
        QFETCH(double, marginOnDisk);
        TMainForm form(m_dialogs);
        QString path = m_work->filePath(u"neu.alx"_s);
        if (saved) {
            path = writeProject(*m_work, u"Alt"_s);
            QVERIFY(form.OpenProject(path));
        } else {
            QVERIFY(form.ProjectCommands()->newProject(u"Neu"_s));
        }
        QVERIFY(form.Document()->setMargin(TMarginSide::Left, 3));
        m_dialogs.answers = {QMessageBox::StandardButton(answer)};
        if (!saved)
            m_dialogs.fileNames = {cancelSaveDialog ? QString() : path};

        QCOMPARE(form.ProjectCommands()->querySaveChanges(), goesOn);
        QVERIFY(form.Document()->isOpen());
        QCOMPARE(form.Document()->isModified(), !(goesOn && answer == QMessageBox::Yes));
        if (marginOnDisk < 0) {
            QVERIFY(!QFile::exists(path));
        } else {
            TAlbum onDisk;
            onDisk.FileName = path;
            onDisk.LoadFromFile(german());
            QCOMPARE(onDisk.BorderLeft, marginOnDisk);
        }
    }

    // Closing the window asks as well; Cancel keeps it open.
    void closeAsksFirst()
    {
        TMainForm form(m_dialogs);
        QVERIFY(form.ProjectCommands()->newProject(u"Neu"_s));
        form.Document()->setTitle(u"Geändert"_s);
        m_dialogs.answers = {QMessageBox::Cancel};
        form.show();
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        m_dialogs.answers = {QMessageBox::No};
        QVERIFY(form.close());
    }

    // A file that cannot be written keeps the project modified and stops the operation.
    void failedSaveKeepsTheEdit()
    {
        TMainForm form(m_dialogs);
        QVERIFY(form.ProjectCommands()->newProject(u"Neu"_s));
        form.Document()->setTitle(u"Geändert"_s);
        m_dialogs.answers = {QMessageBox::Yes};
        m_dialogs.fileNames = {m_work->filePath(u"no/such/folder/neu.alx"_s)};
        QVERIFY(!form.ProjectCommands()->querySaveChanges());
        QVERIFY(form.Document()->isModified());
        QVERIFY(form.Document()->album().FileName.isEmpty());
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(!m_dialogs.told.first().contains(u"unverändert"_s)); // there was no file
        // A file that was there stays as it was, and the message says so.
        const QString kept = writeProject(*m_work, u"Bleibt"_s);
        const QByteArray before = readAll(kept);
        QVERIFY(form.OpenProject(kept));
        form.Document()->setTitle(u"Geändert"_s);
        SafeWriteGate = [&kept](const QString &file) { return file != kept; };
        const auto openGate = qScopeGuard([] { SafeWriteGate = nullptr; });
        m_dialogs.told.clear();
        QVERIFY(!form.ProjectCommands()->save());
        QCOMPARE(readAll(kept), before);
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY2(m_dialogs.told.first().contains(u"Die bisherige Datei ist unverändert."_s),
                 qPrintable(m_dialogs.told.first()));
    }

    void saveAsThenSave()
    {
        TMainForm form(m_dialogs);
        const QString original = writeProject(*m_work, u"Alt"_s);
        QVERIFY(form.OpenProject(original));
        const double originalTop = form.Document()->album().BorderTop;
        QDir(m_work->path()).mkdir(u"copy"_s);
        const QString copy = m_work->filePath(u"copy/Kopie.alx"_s);
        m_dialogs.fileNames = {copy};
        QVERIFY(form.ProjectCommands()->saveAs()); // unchanged, written all the same
        QVERIFY(QFile::exists(copy));
        QCOMPARE(LastDir, IncludeBackslash(m_work->filePath(u"copy"_s)));
        QCOMPARE(form.Document()->album().FileName, copy);

        QVERIFY(originalTop != 7);
        QVERIFY(form.Document()->setMargin(TMarginSide::Top, 7));
        QVERIFY(form.ProjectCommands()->save());
        TAlbum first, second;
        first.FileName = original;
        first.LoadFromFile(german());
        second.FileName = copy;
        second.LoadFromFile(german());
        QCOMPARE(first.BorderTop, originalTop);
        QCOMPARE(second.BorderTop, 7.0);
    }

    // A project handed over by a second start opens through the save question for the
    // changed project that is open; Cancel keeps it.
    void requestedProjectOpensAfterTheSaveQuestion()
    {
        TMainForm form(m_dialogs);
        QVERIFY(form.OpenProject(writeProject(*m_work, u"Offen"_s)));
        form.Document()->setTitle(u"Offen, geändert"_s);
        const QString requested = writeProject(*m_work, u"Gewuenscht"_s);
        m_dialogs.answers = {QMessageBox::Cancel};
        form.OpenRequestedProject(requested);
        QCOMPARE(form.Document()->album().Name, u"Offen, geändert"_s);
        m_dialogs.answers = {QMessageBox::No};
        form.OpenRequestedProject(requested);
        QCOMPARE(form.Document()->album().Name, u"Gewuenscht"_s);
        QCOMPARE(m_dialogs.asked.size(), 2);
    }

    // A second start with a file while the open project has changes: the save question runs
    // its own event loop, in which the second program hangs up. Every answer ends as asked,
    // and nothing touches the connection that is gone.
    void secondStartWhileChanged_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("openAfterwards");
        QTest::addColumn<double>("marginOnDisk");
        QTest::newRow("Ja saves and opens") << int(QMessageBox::Yes) << u"Gewuenscht"_s << 4.0;
        QTest::newRow("Nein opens") << int(QMessageBox::No) << u"Gewuenscht"_s << 0.5;
        QTest::newRow("Abbrechen keeps") << int(QMessageBox::Cancel) << u"Offen"_s << 0.5;
    }
    void secondStartWhileChanged()
    {
        QFETCH(int, answer);
        QFETCH(QString, openAfterwards);
        QFETCH(double, marginOnDisk);
        TMainForm form(m_dialogs);
        const QString open = writeProject(*m_work, u"Offen"_s);
        QVERIFY(form.OpenProject(open));
        QVERIFY(form.Document()->setMargin(TMarginSide::Left, 4));
        const QString requested = writeProject(*m_work, u"Gewuenscht"_s);

        const QString name = u"kvp-test-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
        TSingleInstance running(name);
        QVERIFY(running.Listen());
        QObject::connect(&running, &TSingleInstance::openRequested, &form,
                         &TMainForm::OpenRequestedProject);
        QFuture<bool> second = QtConcurrent::run([name, requested] {
            TSingleInstance other(name);
            return other.AskRunningInstanceToRaise(requested);
        });
        // The question runs a modal event loop until the second program has gone.
        m_dialogs.whileAsking = [&second] {
            QEventLoop modal;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &modal, [&] {
                if (!second.isFinished())
                    return;
                poll.stop();
                QTimer::singleShot(100, &modal, &QEventLoop::quit);
            });
            poll.start(10);
            modal.exec();
        };
        m_dialogs.answers = {QMessageBox::StandardButton(answer)};
        QTRY_COMPARE(m_dialogs.asked.size(), 1);
        QVERIFY(second.result());
        QTRY_COMPARE(form.Document()->album().Name, openAfterwards);
        TAlbum onDisk;
        onDisk.FileName = open;
        onDisk.LoadFromFile(german());
        QCOMPARE(onDisk.BorderLeft, marginOnDisk);
        QCOMPARE(form.Document()->isModified(), answer == QMessageBox::Cancel);
    }

    // Without a browser (the offscreen platform opens no web page) a link shows its address
    // in a message instead of doing nothing.
    // Every link of the program: without a browser the address shows in a message.
    void linkWithoutBrowserShowsTheAddress_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("navigation bar") << u"navigation bar"_s;
        QTest::newRow("about box") << u"about box"_s;
        QTest::newRow("help window") << u"help window"_s;
    }
    void linkWithoutBrowserShowsTheAddress()
    {
        QFETCH(QString, where);
        TMainForm form(m_dialogs);
        const QString address = TInfoForm::MakerAddress();
        if (where == u"navigation bar"_s) {
            form.findChild<QAction *>(u"NavBarItemWeb"_s)->trigger();
        } else if (where == u"about box"_s) {
            auto *maker = form.findChild<QLabel *>(u"LMaker"_s);
            QVERIFY(maker && maker->text().contains(address));
            emit maker->linkActivated(address);
        } else {
            auto *browser = form.HelpWindow()->findChild<QTextBrowser *>(u"HelpBrowser"_s);
            QVERIFY(browser);
            emit browser->anchorClicked(QUrl(address));
        }
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().contains(address));
    }

    // Saving under the name of another existing file asks first; No leaves it untouched.
    void saveAsOverAnExistingFileAsks()
    {
        TMainForm form(m_dialogs);
        QVERIFY(form.OpenProject(writeProject(*m_work, u"Neu"_s)));
        const QString other = m_work->filePath(u"anderer.alx"_s);
        QVERIFY(writeAll(other, "[Album]\r\nName=Anderer\r\n"));
        m_dialogs.fileNames = {other};
        m_dialogs.answers = {QMessageBox::No};
        QVERIFY(!form.ProjectCommands()->saveAs());
        QCOMPARE(readAll(other), QByteArray("[Album]\r\nName=Anderer\r\n"));
        QCOMPARE(m_dialogs.asked.size(), 1);
        QVERIFY(m_dialogs.asked.first().contains(QDir::toNativeSeparators(other)));
        m_dialogs.fileNames = {other};
        m_dialogs.answers = {QMessageBox::Yes};
        QVERIFY(form.ProjectCommands()->saveAs());
        QVERIFY(readAll(other).contains("Name=Neu"));
        QCOMPARE(form.Document()->fileName(), other);
    }

    // A file dialog never proposes a folder that is gone: the user's documents folder
    // (or home) stands in for the last one.
    void fileDialogsProposeExistingFolders()
    {
        TMainForm form(m_dialogs);
        QVERIFY(form.OpenProject(writeProject(*m_work, u"Neu"_s)));
        LastDir = m_work->filePath(u"gone"_s);
        m_dialogs.fileNames = {QString(), QString()};
        form.ProjectCommands()->openCalendar();
        form.ProjectCommands()->saveAs();
        QCOMPARE(m_dialogs.proposed.size(), 2);
        QCOMPARE(m_dialogs.proposed.at(0), GetMyDocumentsFolder());
        QVERIFY(QDir(m_dialogs.proposed.at(0)).exists());
        QVERIFY(QFileInfo(m_dialogs.proposed.at(1)).dir() == QDir(GetMyDocumentsFolder()));
    }

    void deleteRemovesOnlyTheProjectFile()
    {
        TMainForm form(m_dialogs);
        const QString path = writeProject(*m_work, u"Weg"_s);
        QVERIFY(form.OpenProject(path));
        const QString picture = form.Document()->album().Images.first();
        m_dialogs.answers = {QMessageBox::No};
        QVERIFY(!form.ProjectCommands()->deleteProject());
        QVERIFY(QFile::exists(path));
        QVERIFY(m_dialogs.asked.last().endsWith(QDir::toNativeSeparators(path))); // named
        m_dialogs.answers = {QMessageBox::Yes};
        QVERIFY(form.ProjectCommands()->deleteProject());
        QVERIFY(!form.Document()->isOpen());
        QVERIFY(!QFile::exists(path));
        QVERIFY(QFile::exists(picture));
        QCOMPARE(ShownTitle(form), u"Kelvo Pictarium"_s);
        QVERIFY(!form.PageControl()->isTabVisible(1));
        QVERIFY(!enabled(form, u"AcCalSave"_s));
    }

    // What is not a project is reported and the open project stays.
    void openingWhatIsNoProject_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("no project sections") << QByteArray("[Other]\r\nx=1\r\n") << true;
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << true;
        QByteArray header("[Album]\r\nName=Urlaub\r\n\r\n[Images]\r\n");
        for (int i = 0; i < 4096; ++i)
            header += char((i * 7919 + 13) % 256); // random bytes
        QTest::newRow("random bytes after a project's header") << header << true;
    }
    void openingWhatIsNoProject()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        TMainForm form(m_dialogs);
        QVERIFY(form.OpenProject(writeProject(*m_work, u"Offen"_s)));
        const QString path = m_work->filePath(u"fremd.alx"_s);
        if (exists)
            QVERIFY(writeAll(path, content));
        QVERIFY(!form.OpenProject(path));
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().contains(QDir::toNativeSeparators(path)));
        QCOMPARE(form.Document()->album().Name, u"Offen"_s);
    }

    // A project file cut short, or one whose values cannot be read, opens with a message
    // naming what was lost and as a new project: Save asks for a name, and the original
    // is replaced only when the user chooses so.
    void damagedProjectKeepsItsFile_data()
    {
        QTest::addColumn<int>("cutAt");
        QTest::addColumn<QByteArray>("replace");
        QTest::addColumn<QString>("named");
        QTest::newRow("cut off after 700 bytes") << 700 << QByteArray() << u"CElement5"_s;
        QTest::newRow("a margin that cannot be read")
            << -1 << QByteArray("BorderTop=abc") << u"BorderTop"_s;
    }
    void damagedProjectKeepsItsFile()
    {
        QFETCH(int, cutAt);
        QFETCH(QByteArray, replace);
        QFETCH(QString, named);
        const QString path = writeProject(*m_work, u"Beschaedigt"_s);
        QByteArray bytes = readAll(path);
        if (cutAt >= 0)
            bytes.truncate(cutAt);
        else
            bytes = QString::fromLatin1(bytes)
                        .replace(QRegularExpression(u"BorderTop=[^\r]*"_s),
                                 QString::fromLatin1(replace))
                        .toLatin1();
        QVERIFY(writeAll(path, bytes));
        TMainForm form(m_dialogs);
        QVERIFY(form.OpenProject(path));
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY2(m_dialogs.told.first().contains(named), qPrintable(m_dialogs.told.first()));
        QVERIFY(form.Document()->album().FileName.isEmpty());

        // Save asks for a name; choosing the damaged file asks before replacing it.
        QVERIFY(form.Document()->setMargin(TMarginSide::Left, 3));
        m_dialogs.fileNames = {path};
        m_dialogs.answers = {QMessageBox::No};
        QVERIFY(!form.ProjectCommands()->save());
        QCOMPARE(m_dialogs.proposed.size(), 1);
        QCOMPARE(m_dialogs.asked.size(), 1);
        QCOMPARE(readAll(path), bytes);
    }

    // New asks for the name; a blank name makes no project and opens no picture choice.
    void newProjectNeedsAName()
    {
        TMainForm form(m_dialogs);
        m_dialogs.run = nameQuery(u"   "_s);
        form.findChild<QAction *>(u"AcCalNew"_s)->trigger();
        QVERIFY(!form.Document()->isOpen());

        const QString picture = m_work->filePath(u"bild.jpg"_s);
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(50, 40), picture, "jpeg"));
        m_dialogs.run = [&](QDialog *dialog) {
            if (qobject_cast<TImgSelForm *>(dialog))
                return PickPictures(dialog, m_work->path(), {u"bild.jpg"_s});
            return nameQuery(u"Sommer"_s)(dialog);
        };
        form.findChild<QAction *>(u"AcCalNew"_s)->trigger();
        QCOMPARE(form.Document()->album().Name, u"Sommer"_s);
        QCOMPARE(form.Document()->album().IndexTitle, u"Sommer"_s);
        QCOMPARE(form.Document()->album().Images,
                 QStringList{QFileInfo(picture).absoluteFilePath()});
        QVERIFY(form.Document()->isModified()); // the picture was added
        QCOMPARE(form.MotivesPage()->MotiveCount(), 1);
    }

    // A new calendar asks for its first month, proposing January of the coming year from
    // October on and the current month before; the assistant proposes the same. The period
    // page says in one line which pages the calendar has.
    void newCalendarAsksForTheFirstMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("proposed");
        QTest::addColumn<bool>("assistant");
        QTest::addColumn<QString>("summary");
        QTest::newRow("14 December")
            << QDate(2026, 12, 14) << QDate(2027, 1, 1) << false
            << u"12 Seiten: Januar 2027 bis Dezember 2027 + Deckblatt (1 Motiv ohne Seite)"_s;
        QTest::newRow("14 March") << QDate(2026, 3, 14) << QDate(2026, 3, 1) << false
                                  << u"10 Seiten: März 2026 bis Dezember 2026 + Deckblatt "
                                     u"(3 Motive ohne Seite)"_s;
        QTest::newRow("1 October, assistant")
            << QDate(2026, 10, 1) << QDate(2027, 1, 1) << true
            << u"12 Seiten: Januar 2027 bis Dezember 2027 + Deckblatt (1 Motiv ohne Seite)"_s;
        QTest::newRow("30 September, assistant")
            << QDate(2026, 9, 30) << QDate(2026, 9, 1) << true
            << u"4 Seiten: September 2026 bis Dezember 2026 + Deckblatt (9 Motive ohne Seite)"_s;
    }
    void newCalendarAsksForTheFirstMonth()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, proposed);
        QFETCH(bool, assistant);
        QFETCH(QString, summary);
        TMainForm form(m_dialogs);
        form.ProjectCommands()->Today = [today] { return today; };
        QStringList pictures;
        for (int i = 0; i < 13; ++i) {
            pictures << u"bild%1.jpg"_s.arg(i);
            QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(50, 40),
                                            m_work->filePath(pictures.last()), "jpeg"));
        }
        QDate shown;
        m_dialogs.run = [&](QDialog *dialog) {
            if (qobject_cast<TImgSelForm *>(dialog))
                return PickPictures(dialog, m_work->path(), pictures);
            auto *month = dialog->findChild<TStartMonthEdit *>(u"StartMonth"_s);
            if (!month)
                return int(QDialog::Rejected);
            shown = month->Month();
            if (auto *assist = qobject_cast<TAssistForm *>(dialog)) {
                assist->SetChoice(TAssistForm::Choice::NewProject);
                assist->BtnNextClick();
            }
            dialog->findChild<QLineEdit *>(u"EName"_s)->setText(u"Familie"_s);
            return int(QDialog::Accepted);
        };
        if (assistant)
            form.ShowAssistant();
        else
            form.findChild<QAction *>(u"AcCalNew"_s)->trigger();
        QCOMPARE(shown, proposed);
        QCOMPARE(form.Document()->album().StartDate.date(), proposed);
        QCOMPARE(form.Document()->motiveCount(), 13);
        QCOMPARE(form.findChild<QLabel *>(u"LPeriodSummary"_s)->text(), summary);

        // Another month chosen in the dialog is the calendar's first page.
        m_dialogs.answers = {QMessageBox::No};
        m_dialogs.run = [](QDialog *dialog) {
            auto *month = dialog->findChild<TStartMonthEdit *>(u"StartMonth"_s);
            if (!month)
                return int(QDialog::Rejected);
            month->SetMonth(QDate(2030, 6, 1));
            return int(QDialog::Accepted);
        };
        form.findChild<QAction *>(u"AcCalNew"_s)->trigger();
        QCOMPARE(form.Document()->album().StartDate.date(), QDate(2030, 6, 1));
    }

    void adTextMarksModifiedEvenUnchanged()
    {
        TMainForm form(m_dialogs);
        QVERIFY(!enabled(form, u"AcEditAdText"_s));
        QVERIFY(form.OpenProject(writeProject(*m_work, u"Werbung"_s)));
        const QString before = form.Document()->album().AdText;
        m_dialogs.run = [](QDialog *) { return int(QDialog::Accepted); };
        form.ProjectCommands()->editAdText();
        QCOMPARE(form.Document()->album().AdText, before);
        QVERIFY(form.Document()->isModified());
    }

    // The assistant's buttons follow the choice and the name.
    void assistantButtons()
    {
        TAssistForm assist;
        const auto button = [&](const QString &name) {
            return assist.findChild<QPushButton *>(name);
        };
        assist.Prepare(true, QDate(2027, 1, 1));
        assist.SetChoice(TAssistForm::Choice::NewProject);
        QVERIFY(!button(u"BtnFinish"_s)->isEnabled());
        QVERIFY(!button(u"BtnBack"_s)->isEnabled());
        QVERIFY(button(u"BtnNext"_s)->isEnabled());
        assist.SetChoice(TAssistForm::Choice::OpenProject);
        QVERIFY(button(u"BtnFinish"_s)->isEnabled());
        // The focus follows the choice, so that the arrows move on from the ticked option.
        QCOMPARE(assist.focusWidget(), assist.findChild<QWidget *>(u"RB2"_s));

        assist.SetChoice(TAssistForm::Choice::NewProject);
        assist.BtnNextClick(); // to the name page
        QVERIFY(!assist.result());
        QVERIFY(button(u"BtnBack"_s)->isEnabled());
        QVERIFY(!button(u"BtnNext"_s)->isEnabled());
        QVERIFY(!button(u"BtnFinish"_s)->isEnabled());
        QVERIFY(button(u"BtnFinish"_s)->isDefault());
        assist.findChild<QLineEdit *>(u"EName"_s)->setText(u" "_s);
        QVERIFY(button(u"BtnFinish"_s)->isEnabled());
        assist.BtnBackClick();
        QVERIFY(!button(u"BtnFinish"_s)->isEnabled());
        QVERIFY(!button(u"BtnBack"_s)->isEnabled());
        QVERIFY(button(u"BtnNext"_s)->isDefault());
    }

    // "Don't show again" counts even when the assistant is cancelled; with OK and a new
    // project the project is made and the pictures are asked for.
    void assistantResult()
    {
        TMainForm form(m_dialogs);
        m_dialogs.run = [](QDialog *dialog) {
            dialog->findChild<QCheckBox *>(u"ChkDontShowNextTime"_s)->setChecked(true);
            return int(QDialog::Rejected);
        };
        form.ShowAssistant();
        QVERIFY(!ShowAssistantAtStart);
        QVERIFY(!form.Document()->isOpen());

        m_dialogs.run = [](QDialog *dialog) {
            auto *assist = qobject_cast<TAssistForm *>(dialog);
            if (!assist)
                return int(QDialog::Rejected); // the picture choice that follows
            assist->SetChoice(TAssistForm::Choice::NewProject);
            assist->findChild<QCheckBox *>(u"ChkDontShowNextTime"_s)->setChecked(false);
            assist->BtnNextClick();
            assist->findChild<QLineEdit *>(u"EName"_s)->setText(u"Herbst"_s);
            return int(QDialog::Accepted);
        };
        form.ShowAssistant();
        QVERIFY(ShowAssistantAtStart);
        QVERIFY(form.Document()->isOpen());
        QCOMPARE(form.Document()->album().Name, u"Herbst"_s);
    }

    // A project named on the command line opens at the first activation, and the
    // assistant stays away even when it is switched on.
    void commandLineFileOpensWithoutAssistant()
    {
        CommandLineFile = writeProject(*m_work, u"Start"_s);
        TMainForm form(m_dialogs);
        form.FirstActivation();
        QVERIFY(form.Document()->isOpen());
        QCOMPARE(form.Document()->album().Name, u"Start"_s);
        QVERIFY(!m_dialogs.ranDialogs.contains(u"AssistForm"_s));
        form.FirstActivation(); // only once
        QCOMPARE(m_dialogs.ranDialogs.size(), 0);
    }

    // Without a file the assistant runs, offering to open a project when the last folder
    // holds one.
    void firstActivationShowsAssistant()
    {
        writeProject(*m_work, u"Vorhanden"_s);
        TMainForm form(m_dialogs);
        bool openChosen = false;
        m_dialogs.run = [&](QDialog *dialog) {
            openChosen = dialog->findChild<QRadioButton *>(u"RB2"_s)->isChecked();
            return int(QDialog::Rejected);
        };
        form.FirstActivation();
        QCOMPARE(m_dialogs.ranDialogs, QStringList{u"AssistForm"_s});
        QVERIFY(openChosen);
    }

    void pageChangesSetStatusAndHelp()
    {
        TMainForm form(m_dialogs);
        QVERIFY(form.OpenProject(writeProject(*m_work, u"Seiten"_s)));
        form.PageControl()->setCurrentIndex(1);
        QCOMPARE(form.HelpContext(), 200);
        form.PageControl()->setCurrentIndex(3); // its own help; the status panel stays
        QCOMPARE(form.HelpContext(), 800);
        QCOMPARE(form.findChild<QLabel *>(u"StatusPanel0"_s)->text(), u"Darstellungsoptionen"_s);
        form.PageControl()->setCurrentIndex(2);
        QCOMPARE(form.HelpContext(), 300);
    }

    // "Abbrechen" and the close box hide the wait window and tell the print command.
    void waitWindowStops()
    {
        TMainForm form(m_dialogs);
        TWaitForm *wait = form.WaitForm();
        QSignalSpy aborted(wait, &TWaitForm::aborted);
        wait->Start();
        wait->SetPageLine(u"Blatt 3"_s);
        QVERIFY(wait->Running());
        QCOMPARE(wait->PageLine(), u"Blatt 3"_s);
        QTest::mouseClick(wait->findChild<QPushButton *>(u"BtnAbort"_s), Qt::LeftButton);
        QVERIFY(!wait->Running());
        QCOMPARE(aborted.count(), 1);
        wait->Start();
        QVERIFY(!wait->close()); // the close box hides it, the window stays for next time
        QVERIFY(!wait->Running());
        QCOMPARE(aborted.count(), 2);
    }

    // F1 opens the page of the active page's help context; "Contents" the contents.
    void helpOpensTheContextPage()
    {
        TMainForm form(m_dialogs);
        QVERIFY(form.OpenProject(writeProject(*m_work, u"Hilfe"_s)));
        const auto trigger = [&](const QString &name) {
            form.findChild<QAction *>(name)->trigger();
            return form.HelpWindow()->CurrentPage();
        };
        QCOMPARE(trigger(u"MenHelpHelp"_s), u"motives.html"_s);
        form.PageControl()->setCurrentIndex(1);
        QCOMPARE(trigger(u"MenHelpHelp"_s), u"design.html"_s);
        form.PageControl()->setCurrentIndex(2);
        QCOMPARE(trigger(u"MenHelpHelp"_s), u"period.html"_s);
        form.PageControl()->setCurrentIndex(3);
        QCOMPARE(trigger(u"MenHelpHelp"_s), u"holidays.html"_s);
        QCOMPARE(trigger(u"AcHelpContents"_s), u"index.html"_s);
        QVERIFY(form.HelpWindow()->isVisible());
        // Esc closes it, as it closes a dialog.
        QTest::keyClick(form.HelpWindow()->findChild<QTextBrowser *>(u"HelpBrowser"_s),
                        Qt::Key_Escape);
        QVERIFY(!form.HelpWindow()->isVisible());
    }

    // F1 in every window of the program opens its own help page.
    void f1ShowsTheHelpOfEachWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page");
        const std::pair<const char16_t *, const char16_t *> rows[] = {
            {u"AssistForm", u"assistant.html"}, {u"FormAdText", u"projects.html"},
            {u"InfoForm", u"index.html"},       {u"MotiveForm", u"motive.html"},
            {u"ImgSelForm", u"pictures.html"},  {u"PrintForm", u"printing.html"},
            {u"FontDlg", u"fonts.html"},        {u"DateEntryForm", u"holidays.html"},
            {u"WaitForm", u"printing.html"},    {u"HelpWindow", u"index.html"}};
        for (const auto &[window, page] : rows)
            QTest::newRow(QString::fromUtf16(window).toLatin1())
                << QString::fromUtf16(window) << QString::fromUtf16(page);
    }
    void f1ShowsTheHelpOfEachWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, page);
        TMainForm form(m_dialogs);
        QWidget *target = windowNamed(form, window);
        QVERIFY(target);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(target, &f1);
        QCOMPARE(form.HelpWindow()->CurrentPage(), page);
        QVERIFY(form.HelpWindow()->isVisible());
    }

    // Every dialog: Esc closes it; Enter presses its default button also when the focus
    // sits on another button (Space presses that one). `defaultButton` is empty for a
    // dialog that has none (Enter then does nothing).
    void escAndEnterInEveryDialog_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("defaultButton");
        const std::pair<const char16_t *, const char16_t *> rows[] = {
            {u"AssistForm", u"BtnNext"},
            {u"FormAdText", u"BtnOK"},
            {u"InfoForm", u"BtnOK"},
            {u"MotiveForm", u""},
            {u"ImgSelForm", u"BtnOK"},
            {u"PrintForm", u"BtnPrint"},
            {u"PrintShopForm", u"BtnSaveShop"},
            {u"FontDlg", u"BtnOK"},
            {u"DateEntryForm", u"BtnOK"},
            {u"HelpWindow", u""}};
        for (const auto &[window, button] : rows)
            QTest::newRow(QString::fromUtf16(window).toLatin1())
                << QString::fromUtf16(window) << QString::fromUtf16(button);
    }
    void escAndEnterInEveryDialog()
    {
        QFETCH(QString, window);
        QFETCH(QString, defaultButton);
        TMainForm form(m_dialogs);
        QWidget *target = windowNamed(form, window);
        QVERIFY(target);
        target->show();
        QVERIFY(QTest::qWaitForWindowExposed(target));

        QList<QPushButton *> defaults;
        QList<QPushButton *> others;
        for (QPushButton *button : target->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->isEnabled())
                (button->isDefault() ? defaults : others) << button;
        }
        if (defaultButton.isEmpty()) {
            QVERIFY(defaults.isEmpty());
        } else {
            QCOMPARE(defaults.size(), 1);
            QCOMPARE(defaults.first()->objectName(), defaultButton);
            // Enter on each other button goes to the default one; Space presses the button.
            for (QPushButton *other : std::as_const(others)) {
                QPushButton *pressed = nullptr;
                const auto spy = [&pressed](QPushButton *button) {
                    return QObject::connect(button, &QPushButton::pressed,
                                            [&pressed, button] { pressed = button; });
                };
                const QMetaObject::Connection a = spy(other);
                const QMetaObject::Connection b = spy(defaults.first());
                // Shown, not run: the default button only closes the dialog, which is
                // shown again for the next button.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(other, &enter);
                QVERIFY2(pressed == defaults.first(), qPrintable(other->objectName()));
                QObject::disconnect(a);
                QObject::disconnect(b);
                if (!target->isVisible())
                    target->show();
            }
        }
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!target->isVisible());
    }

    // F1 in one of Qt's dialogs (picking a file or a colour) opens the help of the window
    // that opened it, and over the main window the help of its page.
    void f1InQtsDialogShowsItsOwnersHelp_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("page");
        QTest::newRow("picture search of a motive") << u"MotiveForm"_s << u"motive.html"_s;
        QTest::newRow("colour of a font") << u"FontDlg"_s << u"fonts.html"_s;
        QTest::newRow("picture search of the grid") << u"MainForm"_s << u"motives.html"_s;
    }
    void f1InQtsDialogShowsItsOwnersHelp()
    {
        QFETCH(QString, owner);
        QFETCH(QString, page);
        TMainForm form(m_dialogs);
        QWidget *parent = owner == u"MainForm"_s ? &form : windowNamed(form, owner);
        QVERIFY(parent);
        QFileDialog dialog(parent);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &f1);
        QCOMPARE(form.HelpWindow()->CurrentPage(), page);
    }

    // Both languages have a page for every help context, and every link between the
    // pages leads to a page that exists.
    void helpPagesAreComplete_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << u"de"_s;
        QTest::newRow("English") << u"en"_s;
    }
    void helpPagesAreComplete()
    {
        QFETCH(QString, language);
        const QDir folder(QStringLiteral(KVP_SOURCE_DATA_DIR "/help/") + language);
        for (const int context : {0, 1, 200, 300, 600})
            QVERIFY2(folder.exists(THelpWindow::PageOfContext(context)),
                     qPrintable(THelpWindow::PageOfContext(context)));
        static const QRegularExpression link(u"href=\"([^\"#:]+)\""_s);
        for (const QString &page : folder.entryList({u"*.html"_s}, QDir::Files)) {
            const QString text = QString::fromUtf8(readAll(folder.filePath(page)));
            for (const QRegularExpressionMatch &m : link.globalMatch(text))
                QVERIFY2(folder.exists(m.captured(1)),
                         qPrintable(page + u" -> "_s + m.captured(1)));
        }
    }

private:
    QTemporaryDir m_programDir;
    std::unique_ptr<QTemporaryDir> m_work;
    TScriptedDialogs m_dialogs;
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
