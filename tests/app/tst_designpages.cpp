// The design page, the period page, the holidays page and the font dialog through the
// main window's real widgets: every edit reaches the project and the previews.
#include "app/mainform.h"
#include "app/pages/datapage.h"
#include "app/pages/designpage.h"
#include "app/pages/holidayspage.h"
#include "app/pages/motivespage.h"
#include "app/printcontroller.h"
#include "calendar/calendarprint.h"
#include "common/regionalformat.h"
#include "dialogs/dateentryform.h"
#include "dialogs/fontdlg.h"
#include "document/calendardocument.h"
#include "document/pagepreparation.h"
#include "owndates/owndates.h"
#include "project/album.h"
#include "project/globals.h"
#include "render/holidays.h"
#include "startup/settings.h"
#include "startup/startup.h"
#include "support/fulldisk.h"
#include "support/picturefactory.h"
#include "support/runprogram.h"
#include "support/scripteddialogs.h"
#include "testsupport.h"
#include "widgets/colorfield.h"
#include "widgets/indexdisplay.h"
#include "widgets/monthdisplay.h"
#include "widgets/thumblistview.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Tab positions that showPage hands to setCurrentIndex. They count from 0 and have to follow the
// order of the tabs in the main window.
constexpr int kDesign = 1;
constexpr int kData = 2;
constexpr int kHolidays = 3;

// The pages of a print job as pictures, for comparing with the preview.
class TImageSink : public TPageSink {
public:
    // The format is the one previewIsWhatPrints gives its own pictures: QImage's comparison takes
    // the format into account, so another one here would make equal pages count as different.
    explicit TImageSink(QSize size) : image(size, QImage::Format_RGB32) {}
    QPainter *beginPage() override
    {
        // Each page is painted over the one before in the same picture, so after a job only its
        // last page is left. The comparison with the preview therefore prints exactly one page.
        image.fill(Qt::white);
        return painter.begin(&image) ? &painter : nullptr;
    }
    // The painter has to end here before the picture is compared or the next beginPage starts it
    // again; QPainter refuses a begin while it is still active.
    bool endPage() override { return painter.end(); }
    bool finish() override { return true; }
    QSize paper() const override { return image.size(); }
    QSizeF dpi() const override { return QSizeF(72, 72); }
    QImage image;
    // Declared after the picture and so destroyed before it: a painter that is still active lets
    // go of its device while that device exists.
    QPainter painter;
};

// Looks through all descendants, not only the direct children, for a component of this object name
// and type. A wrong name or a wrong type ends the whole test program with the name in the output,
// so callers use the result without checking it. The widget stays the property of its parent.
template<typename W> W *child(QObject *parent, const QString &name)
{
    W *widget = parent->findChild<W *>(name);
    if (!widget)
        qFatal("no component %s", qPrintable(name));
    return widget;
}

} // namespace

// Every test works on a window of its own: init clears the traces of the test before, openForm
// brings up a project, the test drives the real widgets, and cleanup destroys the window and
// checks the dialogs. For a test with a data table, init and cleanup run once per row.
class TestDesignPages : public QObject {
    Q_OBJECT

    QTemporaryDir m_programDir;
    // Made once in initTestCase and shared by all tests, so a test may add files here but has to
    // leave the pictures as they are.
    QTemporaryDir m_pictures;
    QStringList m_pictureFiles;
    // A new folder for every test and data row, so a project saved by one is never found by the
    // next.
    std::unique_ptr<QTemporaryDir> m_work;
    // The window works with this very object, not a copy, which is why a test can set the scripted
    // answers after openForm. Declared before m_form, it also outlives the window.
    TScriptedDialogs m_dialogs;
    std::unique_ptr<TMainForm> m_form;

    // A shown main window with a project of the first `motives` test pictures.
    TMainForm &openForm(int motives)
    {
        // Saves a project and opens it from its file, so each test starts from what loading
        // yields, with an empty undo history. It gives 0 to 15 motives; with 0 the list of
        // pictures is empty and the preview falls back to its sample page.
        m_form = std::make_unique<TMainForm>(m_dialogs);
        TAlbum album;
        album.Name = u"Entwurf"_s;
        album.Images = m_pictureFiles.mid(0, motives);
        // The first of January gives the tests round numbers: page 1 is January 2027, page 3 is
        // March.
        album.StartDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        album.UseHolidays = true;
        album.FileName = m_work->filePath(u"entwurf.alx"_s);
        album.Modified = true;
        if (!album.SaveToFile(german()).ok || !m_form->OpenProject(album.FileName))
            qFatal("cannot open the test project");
        m_form->show();
        // Tests grab the preview and send keys and clicks, so the window has to be on the screen
        // before they go on.
        if (!QTest::qWaitForWindowExposed(m_form.get()))
            qFatal("the window is not shown");
        return *m_form;
    }

    void showPage(int page) { m_form->PageControl()->setCurrentIndex(page); }
    QListWidget *elements() { return child<QListWidget>(m_form.get(), u"CLBElements"_s); }
    // The live page of the display and not a copy: a change to the document shows in it, and a
    // change a test makes to it spoils the preview for the rest of that test.
    TMonthPage &preview() { return m_form->DesignPage()->MonthDisplay()->Page(); }

    // Stands for typing and leaving the field. setText alone does not emit editingFinished, so
    // without the second line the page would never take the text over.
    void leaveField(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

    // setSelectedDate moves the selection but does not emit clicked, which a mouse click would;
    // the signal is sent by hand. The window has to be open.
    void setStart(const QDate &date)
    {
        auto *calendar = child<QCalendarWidget>(m_form.get(), u"MonthCalendar"_s);
        calendar->setSelectedDate(date);
        emit calendar->clicked(date);
    }

private slots:
    void initTestCase()
    {
        // The test mode comes before everything else, because it only changes the standard paths
        // that are asked for afterwards. Later, the settings of the person running the tests would
        // be in reach.
        QStandardPaths::setTestModeEnabled(true);
        RegionalFormat::setStartupLocale(german());
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        // The effect masks the program ships.
        QVERIFY(QDir().mkpath(FramesDir));
        // Folder and mask name are joined without a separator, so FramesDir has to end in one.
        // QFile::copy does not overwrite: a mask that is already there fails the set-up.
        for (const QString &mask :
             QDir(QStringLiteral(KVP_SOURCE_DATA_DIR "/Frames")).entryList(QDir::Files))
            QVERIFY(QFile::copy(QStringLiteral(KVP_SOURCE_DATA_DIR "/Frames/") + mask,
                                FramesDir + mask));
        // Writes motiv00.jpg to motiv14.jpg. The red part grows by 10 from 0 to 140, so no two
        // motives look alike. Fifteen is the largest number a test asks openForm for.
        for (int i = 0; i < 15; ++i) {
            const QString path = m_pictures.filePath(u"motiv%1.jpg"_s.arg(i, 2, 10, QChar(u'0')));
            PictureFactory::writeQt(PictureFactory::gradient(60, 40, QColor(10 * i, 90, 200)), path,
                                    "jpeg");
            m_pictureFiles << path;
        }
    }

    void init()
    {
        // Replacing the pointer deletes the folder of the test before. No window can still use it,
        // as cleanup has already destroyed that.
        m_work = std::make_unique<QTemporaryDir>();
        // Assigned in place, which drops the answers, file names and messages of the test before.
        m_dialogs = TScriptedDialogs();
        // Entries written by one test would otherwise show up in the lists and previews of the
        // next.
        QFile::remove(HolidaysFile);
    }

    void cleanup()
    {
        // The window goes first, so the count is read when nothing in the window can raise it any
        // more.
        m_form.reset();
        QCOMPARE(m_dialogs.unexpected, 0);
    }

    // --- design page -------------------------------------------------------------------

    // The font button works only for a shown element that is not the picture.
    void fontButtonFollowsTheElement_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("calendar title") << 0 << true << true;
        QTest::newRow("unticked calendar title") << 0 << false << false;
        // Ticked and still without a font button: the picture is the one element in this table
        // where the tick does not decide.
        QTest::newRow("picture") << 2 << true << false;
        QTest::newRow("month grid") << 5 << true << true;
    }
    void fontButtonFollowsTheElement()
    {
        QFETCH(int, row);
        QFETCH(bool, ticked);
        QFETCH(bool, enabled);
        openForm(2);
        showPage(kDesign);
        // Selection and tick are separate here. The row is selected first, so the button has to
        // follow a tick that changes while the element is already selected.
        elements()->setCurrentRow(row);
        elements()->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        // The row in the list and the index in Elements are the same number; the other tests of
        // this page rely on that too.
        QCOMPARE(m_form->Document()->album().Elements[row].Checked, ticked);
        QCOMPARE(child<QToolButton>(m_form.get(), u"BtnFont"_s)->isEnabled(), enabled);
        QCOMPARE(preview().ActiveArea, m_form->Document()->album().Elements[row].ElType);
    }

    // Moving the first element up or the last down changes nothing; a move takes the
    // element's tick and the selection along.
    void movingElements()
    {
        openForm(2);
        showPage(kDesign);
        // A copy from before the moves, which the order is compared with below.
        const TElements original = m_form->Document()->album().Elements;
        // Declares the present state the unmodified one, so that isModified tells only of what
        // follows. Most tests here do this right before the edit they are about.
        m_form->Document()->undoStack()->setClean();
        elements()->setCurrentRow(0);
        child<QToolButton>(m_form.get(), u"BtnMoveUp"_s)->click();
        // Row 5 is the last of six elements, so moving it down has nowhere to go. Neither of the
        // two clicks may leave a step on the undo stack.
        elements()->setCurrentRow(5);
        child<QToolButton>(m_form.get(), u"BtnMoveDown"_s)->click();
        QCOMPARE(elements()->currentRow(), 5);
        QVERIFY(!m_form->Document()->isModified());

        // The second element loses its tick before the move, so that the tick can be told apart
        // from the one of the element it changes places with.
        elements()->item(1)->setCheckState(Qt::Unchecked);
        elements()->setCurrentRow(1);
        child<QToolButton>(m_form.get(), u"BtnMoveUp"_s)->click();
        QCOMPARE(elements()->currentRow(), 0);
        QCOMPARE(elements()->item(0)->text(), original[1].Name);
        QCOMPARE(elements()->item(0)->checkState(), Qt::Unchecked);
        // Elements 0 and 1 have changed places in the list, in the document and in the preview.
        // All three are checked, because the list alone could look right while the project keeps
        // the old order.
        QCOMPARE(m_form->Document()->album().Elements[0].ElType, original[1].ElType);
        QVERIFY(!m_form->Document()->album().Elements[0].Checked);
        QCOMPARE(m_form->Document()->album().Elements[1].ElType, original[0].ElType);
        QCOMPARE(preview().Elements[0].ElType, original[1].ElType);
        QVERIFY(m_form->Document()->isModified());
    }

    // Leaving a margin field: numbers are taken, anything else is refused with a message
    // and the margin stays; the same value does not count as a change.
    void marginFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("margin"); // expected afterwards
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("told");
        QTest::newRow("number") << u"ETop"_s << u"12,5"_s << 12.5 << true << QString();
        // The field starts at 10, so typing 10 must leave no undo step and the project unmodified.
        QTest::newRow("same value") << u"ETop"_s << u"10"_s << 10.0 << false << QString();
        QTest::newRow("not a number") << u"ETop"_s << u"abc"_s << 10.0 << false
                                      << u"'abc' ist kein gültiger Gleitkommawert"_s;
        // The expected margin of a refused row is the one the test sets beforehand: 0.5 on the
        // left here, 10 at the top and 5 at the bottom in the other rows.
        QTest::newRow("negative") << u"ELeft"_s << u"-1"_s << 0.5 << false
                                  << u"Die Ränder lassen keinen Platz für die Seite."_s;
        // 90 is a valid number by itself. With the top margin of 10 it makes 100, and nothing is
        // left between the two.
        QTest::newRow("opposite margins fill the page")
            << u"EBottom"_s << u"90"_s << 5.0 << false
            << u"Die Ränder lassen keinen Platz für die Seite."_s;
    }
    void marginFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(double, margin);
        QFETCH(bool, modified);
        QFETCH(QString, told);
        openForm(1);
        TCalendarDocument *document = m_form->Document();
        // The starting values the rows count on. They are set through the document and are changes
        // themselves, hence the setClean after them.
        QVERIFY(document->setMargin(TMarginSide::Top, 10));
        QVERIFY(document->setMargin(TMarginSide::Left, 0.5));
        QVERIFY(document->setMargin(TMarginSide::Bottom, 5));
        document->undoStack()->setClean();
        showPage(kDesign);
        auto *edit = child<QLineEdit>(m_form.get(), field);
        leaveField(edit, text);
        // Picks the album's margin that belongs to the field. A name other than ETop and ELeft
        // falls through to the bottom margin, so a row for the right one needs a case of its own.
        const double TAlbum::*member = field == u"ETop"_s    ? &TAlbum::BorderTop
                                       : field == u"ELeft"_s ? &TAlbum::BorderLeft
                                                             : &TAlbum::BorderBottom;
        QCOMPARE(document->album().*member, margin);
        QCOMPARE(m_form->Document()->isModified(), modified);
        QCOMPARE(m_dialogs.told, told.isEmpty() ? QStringList() : QStringList{told});
        // A refused text gives way to the margin that holds; the message said why.
        QCOMPARE(edit->text(), told.isEmpty() ? text : QLocale(u"de_DE"_s).toString(margin));
        if (modified)
            QCOMPARE(preview().Borders.Top, margin);
    }

    // Without motives the preview shows a sample page drawn from memory: no file is
    // written, and the texts say what goes where.
    void samplePageWritesNoFiles()
    {
        // A temporary folder of this test's own: other tests running beside it write to
        // the shared one.
        QTemporaryDir ownTemp;
        const QByteArray sharedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
        // Runs on a failed check as well, since QCOMPARE leaves the function with a return. It is
        // declared after the folder and so puts the variable back before the folder is deleted.
        // qgetenv gives an empty value for a variable that is not set; in that case it is removed
        // again instead of being set empty.
        const auto restoreTemp = qScopeGuard([&] {
            if (sharedTemp.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", sharedTemp);
        });
        // Makes sure that the new folder is the one in use. Otherwise the two listings would
        // compare the wrong place and the test would pass without testing anything.
        QCOMPARE(QDir(QDir::tempPath()), QDir(ownTemp.path()));
        const QStringList tempBefore = QDir(QDir::tempPath()).entryList(QDir::Files);
        openForm(0);
        showPage(kDesign);
        const TMonthPage &page = preview();
        const int descr = IndexOfType(page.Elements, teImageDescr);
        QCOMPARE(page.Elements[descr].Text.trimmed(),
                 u"Die ausführliche Bildbeschreibung erscheint hier und kann mehrzeilig sein."_s);
        QCOMPARE(page.Elements[IndexOfType(page.Elements, teImage)].Text, QString());
        // Grabbing paints the widget, so the sample page has really been drawn by the time the
        // folder is listed a second time.
        const QImage shot = m_form->DesignPage()->MonthDisplay()->grab().toImage();
        const TPageGeometry &g = m_form->DesignPage()->MonthDisplay()->Geometry();
        const TRectL &picture = g.bands[IndexOfType(page.Elements, teImage)];
        // Any colour but white in the middle of the picture's band shows that a sample picture is
        // drawn there and the band is not left as empty paper.
        QVERIFY(shot.pixelColor(picture.rect().center()) != QColor(Qt::white));
        QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files), tempBefore);
    }

    // The month buttons step through the motives and stop at both ends, the last being
    // the period's last page.
    void monthButtons()
    {
        openForm(3);
        showPage(kDesign);
        TThumbListView *motives = m_form->MotivesPage()->AlbView();
        QCOMPARE(motives->ItemIndex(), 0);
        auto *next = child<QPushButton>(m_form.get(), u"BtnNextMonth"_s);
        auto *previous = child<QPushButton>(m_form.get(), u"BtnPrevMonth"_s);
        // The first motive is selected already, so the click has no effect.
        previous->click();
        QCOMPARE(motives->ItemIndex(), 0);
        // One click more than there are steps: the index goes from 0 to 1 to 2, and the third
        // click leaves it at 2.
        next->click();
        next->click();
        next->click();
        QCOMPARE(motives->ItemIndex(), 2);
        // Index 2 is the third page, two months after January.
        QCOMPARE(preview().MonthImage.StartDate.date(), QDate(2027, 3, 1));
        QCOMPARE(preview().Elements[IndexOfType(preview().Elements, teImage)].Text,
                 m_pictureFiles.at(2));
        QVERIFY(!next->isEnabled());

        // From November to December: two pages of the three motives.
        m_form->Document()->setStartDate(QDate(2027, 11, 1));
        QCOMPARE(m_form->Document()->pageCount(), 2);
        // The third motive is still selected but has no page any more. One step back from index 2
        // lands on 1, the last page of the shortened period, and the next click must not lead
        // beyond it again.
        previous->click();
        QCOMPARE(motives->ItemIndex(), 1);
        next->click();
        QCOMPARE(motives->ItemIndex(), 1);
        QVERIFY(!next->isEnabled());
        previous->click();
        QCOMPARE(motives->ItemIndex(), 0);
        QVERIFY(!previous->isEnabled());
    }

    // One year from 15 March: the first page starts on the 15th, the thirteenth ends on
    // the 14th.
    void oneYearFromTheFifteenth()
    {
        // 15 March to 14 March of the next year touches thirteen calendar months, March twice, so
        // it takes thirteen motives to fill every page.
        openForm(13);
        showPage(kData);
        setStart(QDate(2027, 3, 15));
        child<QRadioButton>(m_form.get(), u"RBEndExact"_s)->click();
        QCOMPARE(m_form->Document()->pageCount(), 13);
        showPage(kDesign);
        // A day of 0 means that the page is not cut at that end: the first one starts on the 15th
        // and runs to the end of March, the last one starts on the 1st and ends on the 14th.
        QCOMPARE(preview().StartDay, 15);
        QCOMPARE(preview().EndDay, 0);
        // Index 12 is the thirteenth page. The preview is brought up to date by hand after the
        // selection.
        m_form->MotivesPage()->AlbView()->Select(12);
        m_form->DesignPage()->UpdatePreview();
        QCOMPARE(preview().StartDay, 0);
        QCOMPARE(preview().EndDay, 14);
        // The start date of a page is the start of the period plus whole months, here twelve. It
        // keeps the day 15 although this page shows only the days before it.
        QCOMPARE(preview().MonthImage.StartDate.date(), QDate(2028, 3, 15));
    }

    // The font dialog edits the selected element's font; Cancel keeps it.
    void elementFont()
    {
        openForm(1);
        showPage(kDesign);
        elements()->setCurrentRow(0);
        // The family is not written into the test, because the installed fonts differ from machine
        // to machine. Row 0 is read here and chosen again in the script.
        const QString family = m_form->FontDlg()->FontList()->item(0)->text();
        // The script runs in place of the modal loop and does what a user would do in the open
        // dialog. The cast relies on the font button opening nothing but the font dialog.
        m_dialogs.run = [family](QDialog *dialog) {
            auto *fonts = static_cast<TFontDlg *>(dialog);
            fonts->FontList()->setCurrentRow(0);
            child<QCheckBox>(fonts, u"ChkItalic"_s)->setChecked(true);
            fonts->ColorField()->ColorButton(15)->click();
            return int(QDialog::Accepted);
        };
        m_form->Document()->undoStack()->setClean();
        child<QToolButton>(m_form.get(), u"BtnFont"_s)->click();
        const TFont &font = *m_form->Document()->album().Elements[0].Font;
        QCOMPARE(font.Font.family(), family);
        QVERIFY(font.Font.italic());
        QCOMPARE(colorFromValue(font.Color), QColor(251, 251, 255));
        QVERIFY(m_form->Document()->isModified());
        QVERIFY(preview().Elements[0].Font->Font.italic()); // shared with the preview

        // The script does change the dialog before it rejects it. The tick that is still there
        // afterwards shows that the edit stayed in the dialog and did not go straight to the
        // element.
        m_dialogs.run = [](QDialog *dialog) {
            child<QCheckBox>(dialog, u"ChkItalic"_s)->setChecked(false);
            return int(QDialog::Rejected);
        };
        child<QToolButton>(m_form.get(), u"BtnFont"_s)->click();
        QVERIFY(m_form->Document()->album().Elements[0].Font->Font.italic());
    }

    // --- the document behind the pages -------------------------------------------------

    // A margin typed and not confirmed reaches the file however Save is started.
    void typedMarginReachesTheFile_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+S") << u"shortcut"_s;
        QTest::newRow("menu") << u"menu"_s;
        QTest::newRow("navigation bar") << u"navigation bar"_s;
    }
    void typedMarginReachesTheFile()
    {
        QFETCH(QString, way);
        openForm(1);
        showPage(kDesign);
        // A field has the keyboard focus only in an active window, and the hasFocus check below
        // depends on it.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        auto *top = child<QLineEdit>(m_form.get(), u"ETop"_s);
        top->setFocus();
        // The typed text replaces the old margin instead of being added to it.
        top->selectAll();
        QTest::keyClicks(top, u"12,5"_s);
        QVERIFY(top->hasFocus()); // not confirmed: no Return, no focus change
        if (way == u"shortcut"_s) {
            QTest::keyClick(top, Qt::Key_S, Qt::ControlModifier);
        } else if (way == u"menu"_s) {
            QMenu *file = child<QMenu>(m_form.get(), u"MenFile"_s);
            // Kept in a variable because actions() returns a new list with every call, and both
            // iterators of the search have to come from the same one.
            const auto actions = file->actions();
            // Found by its object name, which does not change with the language of the menu.
            // Triggering the action leaves the focus in the field, so no editingFinished comes to
            // the rescue: saving itself has to fetch the typed text.
            const auto save = std::find_if(actions.cbegin(), actions.cend(), [](QAction *a) {
                return a->objectName() == u"AcCalSave"_s;
            });
            QVERIFY(save != actions.cend());
            (*save)->trigger();
        } else {
            // The bar's buttons are searched within the calendar group only, so that a button of
            // the same text elsewhere in the window is not taken for it.
            auto *group = child<QWidget>(m_form.get(), u"NavBarGroupCalendar"_s);
            QAbstractButton *item = nullptr;
            for (QAbstractButton *button : group->findChildren<QAbstractButton *>()) {
                if (button->text() == u"Speichern"_s)
                    item = button;
            }
            QVERIFY(item);
            QTest::mouseClick(item, Qt::LeftButton);
        }
        // Read back from the disk into a new album: the document could hold 12.5 while the file
        // still has the old margin.
        TAlbum saved;
        saved.FileName = m_form->Document()->fileName();
        QVERIFY(saved.LoadFromFile(german()).ok);
        QCOMPARE(saved.BorderTop, 12.5);
        QVERIFY(!m_form->Document()->isModified());
    }

    // Bearbeiten names the step it undoes; undo and redo reach the fields, the preview
    // and the modified mark, with the usual keys.
    void undoAndRedoFromTheMenu()
    {
        openForm(2);
        showPage(kDesign);
        auto *undo = child<QAction>(m_form.get(), u"AcEditUndo"_s);
        auto *redo = child<QAction>(m_form.get(), u"AcEditRedo"_s);
        // Nothing has been done yet, so the entry has its bare name. With a step on the stack, the
        // name of that step follows after a colon.
        QCOMPARE(undo->text(), u"&Rückgängig"_s);
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->shortcut(), QKeySequence(u"Ctrl+Z"_s));
        QCOMPARE(redo->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(u"Ctrl+Y"_s), QKeySequence(u"Ctrl+Shift+Z"_s)}));
        m_form->Document()->undoStack()->setClean();

        auto *top = child<QLineEdit>(m_form.get(), u"ETop"_s);
        const QString before = top->text();
        leaveField(top, u"20"_s);
        QCOMPARE(undo->text(), u"&Rückgängig: Rand oben"_s);
        QVERIFY(m_form->Document()->isModified());
        undo->trigger();
        QCOMPARE(top->text(), before);
        QCOMPARE(preview().Borders.Top, m_form->Document()->album().BorderTop);
        // Undoing the only step leads back to the state marked clean, and the project no longer
        // counts as modified. Clearing the mark by hand is not needed.
        QVERIFY(!m_form->Document()->isModified());
        QCOMPARE(redo->text(), u"&Wiederholen: Rand oben"_s);
        redo->trigger();
        QCOMPARE(top->text(), u"20"_s);
        QCOMPARE(preview().Borders.Top, 20.0);

        // An element moved and a motive removed, undone in turn.
        elements()->setCurrentRow(0);
        child<QToolButton>(m_form.get(), u"BtnMoveDown"_s)->click();
        QCOMPARE(undo->text(), u"&Rückgängig: Element verschieben"_s);
        m_form->MotivesPage()->AlbView()->Select(0);
        m_form->MotivesPage()->removeSelected();
        QCOMPARE(m_form->MotivesPage()->MotiveCount(), 1);
        // The steps come back in reverse order. The first undo returns the motive to its old place
        // and leaves the element moved; only the second one brings the title back to the top.
        undo->trigger();
        QCOMPARE(m_form->MotivesPage()->MotiveCount(), 2);
        QCOMPARE(m_form->Document()->album().Images, m_pictureFiles.mid(0, 2));
        undo->trigger();
        QCOMPARE(elements()->item(0)->text(), m_form->Document()->album().Elements[0].Name);
        QCOMPARE(m_form->Document()->album().Elements[0].ElType, teTitle);
    }

    // The caption follows the title as it is typed.
    void captionFollowsTheTitle()
    {
        openForm(1);
        showPage(kDesign);
        QCOMPARE(ShownTitle(*m_form), u"Kelvo Pictarium - Entwurf"_s);
        // The cursor stands behind the text that was filled in, so the keys add to "Entwurf". The
        // five keystrokes have to end up as one undo step, which the count below checks.
        QTest::keyClicks(child<QLineEdit>(m_form.get(), u"ETitle"_s), u" 2028"_s);
        QCOMPARE(ShownTitle(*m_form), u"Kelvo Pictarium - Entwurf 2028*"_s); // changed
        QCOMPARE(m_form->Document()->undoStack()->count(), 1);
    }

    // The preview's page is the printed page: the same pixels for every effect and frame.
    void previewIsWhatPrints_data()
    {
        QTest::addColumn<QString>("effect");
        QTest::addColumn<int>("frame");
        QTest::newRow("no effect") << u"Ohne Bildeffekte"_s << 0;
        QTest::newRow("oval, single line") << u"Oval"_s << 1;
        QTest::newRow("soft edge, double line") << u"Weicher Rand"_s << 2;
    }
    void previewIsWhatPrints()
    {
        QFETCH(QString, effect);
        QFETCH(int, frame);
        openForm(2);
        showPage(kDesign);
        auto *effects = child<QComboBox>(m_form.get(), u"CBFrameTypeImages"_s);
        // findText gives -1 for an effect that is not in the list, for instance when its mask was
        // not copied into the frames folder.
        const int chosen = effects->findText(effect);
        QVERIFY(chosen >= 0);
        // Setting the index does not emit activated, which a combo box sends only for a choice
        // made by the user; the page is told by hand here and for the frame below.
        effects->setCurrentIndex(chosen);
        emit effects->activated(chosen);
        auto *frames = child<QComboBox>(m_form.get(), u"CBFrameType"_s);
        frames->setCurrentIndex(frame);
        emit frames->activated(frame);
        // Moves on to the second page, index 1, which is also the page the print job below is made
        // for.
        child<QPushButton>(m_form.get(), u"BtnNextMonth"_s)->click();
        QCOMPARE(m_form->Document()->currentMotive(), 1);

        // Paper size and resolution have to be the same for the preview and the sink. At 72 dpi,
        // 420 by 594 pixels make a page of about 5.8 by 8.3 inches.
        const QSize paper(420, 594);
        QImage shown(paper, QImage::Format_RGB32);
        // Starts from white as TImageSink does. A new QImage has undefined contents, and pixels
        // the page does not touch would differ by chance.
        shown.fill(Qt::white);
        {
            // The block ends the painter before the picture is used for the comparison.
            QPainter painter(&shown);
            preview().Paint(TPaintTarget{&painter, false, {}, paper, QSizeF(72, 72)});
        }
        TImageSink printed(paper);
        const TCalendarJob job =
            MakeCalendarJob(*m_form->Document(), 1, 1, m_form->PageEnvironment());
        // Exactly one page, since the sink keeps only the last one it was given.
        QCOMPARE(PrintCalendarPages(printed, job).pages, 1);
        QCOMPARE(shown, printed.image);
        // The effect shows: without its mask the same page looks different.
        QImage plain(paper, QImage::Format_RGB32);
        plain.fill(Qt::white);
        {
            QPainter painter(&plain);
            TMonthPage &page = preview();
            // Clears the mask on the live preview page, which is wrong from then on; this
            // therefore comes after the comparison with the print. The frame line stays, so a
            // difference can only come from the effect.
            page.FrameNameImages.clear();
            page.Paint(TPaintTarget{&painter, false, {}, paper, QSizeF(72, 72)});
        }
        // Works both ways: with "Oval" and the soft edge the two pictures must differ, and without
        // an effect they must be equal.
        QCOMPARE(plain != shown, effect != u"Ohne Bildeffekte"_s);
    }

    // --- font dialog -------------------------------------------------------------------

    // A face that is not installed selects the face the page prints with (Arial its
    // metric twin); each family is listed once; unticking bold keeps italic; the sample is
    // 12 points; a cancelled colour dialog changes nothing.
    void fontDialog()
    {
        // The dialog is used without a main window and with scripted answers of its own: accept
        // says yes to everything and changes nothing.
        TFontDlg dialog;
        TScriptedDialogs accept;
        accept.run = [](QDialog *) { return int(QDialog::Accepted); };
        dialog.SelFont = *TFont::make(u"Kein Solcher Font"_s, 30, 0x0000FF);
        dialog.SelFont.Font.setBold(true);
        dialog.SelFont.Font.setItalic(true);
        QVERIFY(dialog.Execute(accept));
        QCOMPARE(dialog.FontList()->selectedItems().size(), 1);
        // The expected name is the one Qt resolves the missing font to on this machine, so the
        // check does not depend on the fonts that are installed.
        QCOMPARE(dialog.FontList()->currentItem()->text(), QFontInfo(dialog.SelFont.Font).family());
        QStringList listed;
        for (int i = 0; i < dialog.FontList()->count(); ++i)
            listed << dialog.FontList()->item(i)->text();
        // removeDuplicates returns how many entries it took out; 0 means that no family was listed
        // twice.
        QCOMPARE(listed.removeDuplicates(), 0);
        // Qt adds the foundry in square brackets when several foundries offer the same family.
        // Such names must not reach the list.
        QVERIFY(std::none_of(listed.cbegin(), listed.cend(),
                             [](const QString &family) { return family.contains(u'['); }));
        auto *sample = child<QLabel>(&dialog, u"LSample"_s);
        // The chosen font has 30 points, the sample always 12, so a large font does not burst the
        // dialog. The size of 30 has to survive this, as the check after the next click shows.
        QCOMPARE(sample->font().pointSize(), 12);
        QVERIFY(sample->font().italic());

        // The box is ticked because the font came in bold, so one click takes bold away.
        child<QCheckBox>(&dialog, u"ChkBold"_s)->click();
        QVERIFY(!dialog.SelFont.Font.bold());
        QVERIFY(dialog.SelFont.Font.italic());
        QCOMPARE(dialog.SelFont.Font.pointSize(), 30);

        // An invalid colour is what Qt's colour dialog returns when it is cancelled.
        dialog.ColorField()->AskColor = [](QWidget *) { return QColor(); };
        dialog.ColorField()->MoreColorsButton()->click();
        // The stored value has red in its lowest byte: 0x0000FF is QColor(255, 0, 0), not blue.
        QCOMPARE(dialog.SelFont.Color, 0x0000FF);
        QCOMPARE(dialog.ColorField()->SelColor(), QColor(255, 0, 0));
        dialog.ColorField()->AskColor = [](QWidget *) { return QColor(1, 2, 3); };
        dialog.ColorField()->MoreColorsButton()->click();
        QCOMPARE(colorFromValue(dialog.SelFont.Color), QColor(1, 2, 3));

        dialog.SelFont = *TFont::make(u"Arial"_s, 10);
        QVERIFY(dialog.Execute(accept));
        // Holds on a system that has Liberation Sans and puts it in the place of Arial.
        QCOMPARE(dialog.FontList()->currentItem()->text(), u"Liberation Sans"_s);
    }

    // --- period page -------------------------------------------------------------------

    void pageCount_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("motives");
        QTest::addColumn<int>("pages");
        // The expected number is the smaller one of the months touched and the motives there are.
        // March to December touches 10 months, and with 15 motives all 10 get a page.
        QTest::newRow("1 March, December") << QDate(2027, 3, 1) << u"RBEndDec"_s << 15 << 10;
        QTest::newRow("1 March, one year") << QDate(2027, 3, 1) << u"RBEndExact"_s << 15 << 12;
        // One day later than the row above makes one page more: 2 March to 1 March of the next
        // year touches March twice.
        QTest::newRow("2 March, one year") << QDate(2027, 3, 2) << u"RBEndExact"_s << 15 << 13;
        // January to December would be 12 pages, but there are only 5 motives.
        QTest::newRow("15 January, December") << QDate(2027, 1, 15) << u"RBEndDec"_s << 5 << 5;
        QTest::newRow("after the motives") << QDate(2027, 6, 1) << u"RBEndN"_s << 15 << 15;
    }
    void pageCount()
    {
        QFETCH(QDate, start);
        QFETCH(QString, end);
        QFETCH(int, motives);
        QFETCH(int, pages);
        openForm(motives);
        showPage(kData);
        setStart(start);
        child<QRadioButton>(m_form.get(), end)->click();
        QCOMPARE(m_form->Document()->album().StartDate.date(), start);
        QCOMPARE(m_form->Document()->pageCount(), pages);
        QCOMPARE(m_form->DataPage()->IndexDisplay()->Page().ImageCount, pages);
        // The label counts the motives and not the pages: in the first row it says 15 while the
        // calendar has 10 pages.
        QCOMPARE(child<QRadioButton>(m_form.get(), u"RBEndN"_s)->text(),
                 u"&Nach %1 Seiten (Anzahl der Motive)"_s.arg(motives));
    }

    // Sunday first reaches the project and the preview's month grid.
    void sundayFirst()
    {
        openForm(1);
        m_form->Document()->undoStack()->setClean();
        showPage(kData);
        child<QRadioButton>(m_form.get(), u"RBSundayFirst"_s)->click();
        QVERIFY(!m_form->Document()->album().Weekday1Monday);
        QVERIFY(m_form->Document()->isModified());
        QCOMPARE(child<QCalendarWidget>(m_form.get(), u"MonthCalendar"_s)->firstDayOfWeek(),
                 Qt::Sunday);
        showPage(kDesign);
        // The month grid counts the days of the week from Sunday as 0, whereas Qt::Sunday, which
        // the calendar widget uses, is 7.
        QCOMPARE(preview().MonthImage.FirstDayOfWeek, 0);
    }

    // Typing the front-page title changes the project; opening a project does not.
    void frontPageTexts()
    {
        openForm(2);
        QVERIFY(m_form->Document()->album().IndexTitle.isEmpty());
        m_form->Document()->undoStack()->setClean();
        showPage(kData);
        QTest::keyClicks(child<QLineEdit>(m_form.get(), u"EIndexTitle"_s), u"Mein Jahr"_s);
        QCOMPARE(m_form->Document()->album().IndexTitle, u"Mein Jahr"_s);
        QVERIFY(m_form->Document()->isModified());
        QCOMPARE(m_form->DataPage()->IndexDisplay()->Page().Title, u"Mein Jahr"_s);
        // Needs no signal sent by hand, as setPlainText emits textChanged itself. Each line of the
        // field becomes one entry of the list.
        child<QPlainTextEdit>(m_form.get(), u"MIndexText"_s)->setPlainText(u"eins\nzwei"_s);
        QCOMPARE(m_form->Document()->album().IndexText, (QStringList{u"eins"_s, u"zwei"_s}));
    }

    // --- holidays page -----------------------------------------------------------------

    // Adding, editing and deleting entries: the list stays in date order, the file is
    // written at once, and the design page's grid shows the entry when it becomes active.
    void holidayList()
    {
        // Written before the window is opened, so the page has both lines from the start. The
        // second one has no date and must neither get lost nor stop the reading.
        writeAll(HolidaysFile, "24.12.2027;Heiligabend\r\nkein Datum;Notiz\r\n");
        openForm(1);
        showPage(kHolidays);
        QTreeWidget *list = m_form->HolidaysPage()->Dates();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(0), u"kein Datum"_s); // unreadable: last

        // Makes a script for the entry dialog. Date and text are captured by value, because the
        // script runs only when a button is clicked, long after this call has returned. It fits
        // the buttons for adding and editing, which open a TDateEntryForm.
        const auto answer = [](QDate date, QString text) {
            return [date, text](QDialog *dialog) {
                auto *entry = static_cast<TDateEntryForm *>(dialog);
                entry->DatePick()->setDate(date);
                entry->EDescr()->setText(text);
                return int(QDialog::Accepted);
            };
        };
        m_dialogs.run = answer(QDate(2027, 1, 5), u"Geburtstag Anna"_s);
        child<QPushButton>(m_form.get(), u"BtnAdd"_s)->click();
        QCOMPARE(list->currentItem()->text(0), u"05.01.2027"_s);
        // Sorted in by its date, 5 January before 24 December, and not added at the end; the new
        // entry is the selected one.
        QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), 0);
        // The unreadable line is written back word for word in the last place.
        QCOMPARE(readAll(HolidaysFile), QByteArray("05.01.2027;Geburtstag Anna\r\n"
                                                   "24.12.2027;Heiligabend\r\n"
                                                   "kein Datum;Notiz\r\n"));

        // An empty description adds nothing.
        m_dialogs.run = answer(QDate(2027, 2, 2), QString());
        child<QPushButton>(m_form.get(), u"BtnAdd"_s)->click();
        QCOMPARE(list->topLevelItemCount(), 3);

        showPage(kDesign);
        // Read after the change of page, since the preview takes up a changed holiday list when
        // the design page becomes active.
        const THolyArray &table = preview().Marks.holidays;
        QVERIFY(std::any_of(table.begin(), table.end(), [](const THoliday &h) {
            return h.Date == QDate(2027, 1, 5) && h.Name == u"Geburtstag Anna"_s;
        }));
        QVERIFY(preview().Marks.showHolidays);

        // The unreadable entry can be edited into a real one, then deleted.
        showPage(kHolidays);
        list->setCurrentItem(list->topLevelItem(2));
        m_dialogs.run = answer(QDate(2027, 12, 31), u"Silvester"_s);
        child<QPushButton>(m_form.get(), u"BtnEdit"_s)->click();
        // With a real date the entry takes part in the order like the others. It stays in row 2
        // here only because 31 December comes after 24 December.
        QCOMPARE(list->topLevelItem(2)->text(0), u"31.12.2027"_s);
        list->setCurrentItem(list->topLevelItem(0));
        // The one answer is for the question before deleting. A question more than that would
        // count as unexpected and fail in cleanup.
        m_dialogs.answers = {QMessageBox::Yes};
        child<QPushButton>(m_form.get(), u"BtnDelete"_s)->click();
        QCOMPARE(readAll(HolidaysFile),
                 QByteArray("24.12.2027;Heiligabend\r\n31.12.2027;Silvester\r\n"));
    }

    // A file written month first ("mm/dd/yyyy", as the shipped one) shows its dates in the
    // regional format, in date order; the file keeps its form.
    void holidayDatesShowInTheRegionalFormat()
    {
        // "12/25/2026" can only be month first. "04/03/2026" could be read either way and has to
        // come out as 3 April, in the same form as the rest of the file.
        const QByteArray stored = "12/25/2026;1. Weihnachtstag\r\n04/03/2026;Karfreitag\r\n"
                                  "01/01/2027;Neujahr\r\n";
        writeAll(HolidaysFile, stored);
        openForm(1);
        showPage(kHolidays);
        QTreeWidget *list = m_form->HolidaysPage()->Dates();
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(0);
        const QLocale regional = RegionalFormat::startupLocale();
        // The expected texts are formatted with the same locale the page uses, so only the dates
        // and their order are fixed here.
        QCOMPARE(shown, (QStringList{RegionalFormat::formatDate(QDate(2026, 4, 3), regional),
                                     RegionalFormat::formatDate(QDate(2026, 12, 25), regional),
                                     RegionalFormat::formatDate(QDate(2027, 1, 1), regional)}));
        QVERIFY(m_form->HolidaysPage()->SaveHolidayList());
        // Saving writes the new order, but still month first. Written in the regional form, the
        // file would change its meaning for the next reader.
        QCOMPARE(readAll(HolidaysFile), QByteArray("04/03/2026;Karfreitag\r\n"
                                                   "12/25/2026;1. Weihnachtstag\r\n"
                                                   "01/01/2027;Neujahr\r\n"));
    }

    // The page reads a line of 1 MB cut, as the calendar does, and says so on standard error.
    // "Alter / Jahre anzeigen" ticked in the list of calendar files: one undoable step, and
    // the list that is built anew does not pull the ticked entry from under the view.
    void calendarFileYearsSwitch()
    {
        openForm(1);
        showPage(kHolidays);
        // Nothing is written to this path: the test is about the entry in the list, not about the
        // events of a file.
        const QString ics = m_pictures.filePath(u"familie.ics"_s);
        m_form->Document()->setCalendarFiles({TCalendarFile{ics, false}});
        QTreeWidget *files = m_form->HolidaysPage()->CalendarFiles();
        QCOMPARE(files->topLevelItemCount(), 1);
        QTreeWidgetItem *item = files->topLevelItem(0);
        item->setCheckState(1, Qt::Checked);
        QCOMPARE(m_form->Document()->album().CalendarFiles.first().showYears, true);
        // Compares the addresses. The view is still busy with the tick when the document reports
        // the change, so deleting the entry at that moment would leave the view, and this test,
        // with a dangling pointer.
        QCOMPARE(files->topLevelItem(0), item); // the same entry, ticked
        QCOMPARE(item->checkState(1), Qt::Checked);
        m_form->Document()->undoStack()->undo();
        QCOMPARE(m_form->Document()->album().CalendarFiles.first().showYears, false);
        // Fetched from the list again, because after an undo the entry need not be the same
        // object.
        QCOMPARE(files->topLevelItem(0)->checkState(1), Qt::Unchecked);
    }

    // A calendar file is read in the background: the page says so at once instead of
    // waiting, then lists the file's events and names what it leaves out by its reasons.
    void calendarFileIsReadInTheBackground()
    {
        openForm(1);
        showPage(kHolidays);
        QByteArray events;
        // Every event lasts from 1900 to 2900 and so falls on each day of the period, far more at
        // once than can be shown.
        for (int i = 0; i < 20000; ++i)
            events += "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19000101\r\nDTEND;VALUE=DATE:29000101"
                      "\r\nSUMMARY:E" +
                      QByteArray::number(i) + "\r\nEND:VEVENT\r\n";
        // One event without a readable date, to be counted separately from those left out for
        // their number.
        events += "BEGIN:VEVENT\r\nDTSTART:soon\r\nSUMMARY:Kaputt\r\nEND:VEVENT\r\n";
        const QString ics = m_pictures.filePath(u"tausend-jahre.ics"_s);
        QVERIFY(writeAll(ics, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n"));
        m_form->PageEnvironment().sources->calendarFiles().clear();
        m_form->Document()->setCalendarFiles({TCalendarFile{ics, false}});
        QTreeWidget *list = m_form->HolidaysPage()->ComputedDates();
        const auto texts = [list] {
            QStringList shown;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shown << list->topLevelItem(i)->text(1);
            return shown;
        };
        // Looked at before the event loop runs again, so this is what the user sees at once. A
        // page that waited for the file would show the events here already.
        QCOMPARE(texts(), QStringList{u"Wird gelesen …"_s});
        // Lets the event loop run until the result arrives, for 20 seconds at most.
        QTRY_VERIFY_WITH_TIMEOUT(texts().size() > 1, 20000);
        const QStringList shown = texts();
        // 20000 readable events less 19992 leaves 8, that is E0 to E7; E8 is the first one that
        // must not appear.
        QCOMPARE(shown.first(), u"Nicht gezeigte Termine: 19992, weil es mehr sind, als der "
                                u"Zeitraum zeigen kann; 1 unlesbar"_s);
        QVERIFY(shown.contains(u"E0"_s));
        QVERIFY(!shown.contains(u"E8"_s));
    }

    void longHolidayLineIsCut()
    {
        openForm(1);
        const QString file = m_work->filePath(u"holidays.txt"_s);
        QVERIFY(writeAll(file, "24.12.2027;" + QByteArray(1024 * 1024, 'X') + "\r\n"));
        // Has to come before the loading. It also demands the warning: if the message does not
        // come, the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"holidays\\.txt: 1 lines "_s));
        m_form->HolidaysPage()->LoadHolidayList(file);
        QTreeWidget *list = m_form->HolidaysPage()->Dates();
        QCOMPARE(list->topLevelItemCount(), 1);
        // The date in front is still read; only the description is cut, to exactly the longest
        // length allowed.
        QCOMPARE(list->topLevelItem(0)->text(1), QString(MaxHolidayNameLength, u'X'));
    }

    // A list that cannot be saved says so; the page keeps the entry.
    void unwritableHolidayFile()
    {
        openForm(1);
        THolidaysPage *page = m_form->HolidaysPage();
        const QString blocker = m_work->filePath(u"file"_s);
        QVERIFY(writeAll(blocker, "x"));
        // The path leads through a plain file as if it were a folder. That fails for root too,
        // whom missing write permission would not stop.
        page->LoadHolidayList(blocker + u"/holidays.txt"_s);
        m_dialogs.run = [](QDialog *dialog) {
            static_cast<TDateEntryForm *>(dialog)->EDescr()->setText(u"X"_s);
            return int(QDialog::Accepted);
        };
        page->BtnAddClick();
        QCOMPARE(page->Dates()->topLevelItemCount(), 1);
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().contains(u"holidays.txt"_s));
    }

    // On a full disk every save fails safely: the old bytes stay, the user is told (the
    // window by a message, the command line on standard error with exit status 1), and a
    // project stays modified.
    void savesOnAFullDisk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("project") << u"project"_s;
        QTest::newRow("holidays list") << u"holidays"_s;
        QTest::newRow("any file") << u"file"_s;
        QTest::newRow("settings and window position on closing") << u"settings"_s;
        QTest::newRow("language choice") << u"language"_s;
        QTest::newRow("PDF from the window") << u"pdf window"_s;
        QTest::newRow("PDF from the command line") << u"pdf"_s;
        QTest::newRow("PNG from the command line") << u"png"_s;
    }
    void savesOnAFullDisk()
    {
        QFETCH(QString, kind);
        const bool commandLine = kind == u"pdf"_s || kind == u"png"_s;
        TFullDisk disk(m_work->filePath(u"disk"_s));
        // Without a real small file system the writes are made to fail inside this process only,
        // which is enough for the other rows.
        if (commandLine && !disk.mounted())
            QSKIP("the command line runs in a process of its own, which the test's gate does "
                  "not reach; it needs the small file system (root)");
        // The settings store lies on the full disk for this test.
        const auto restoreSettings = qScopeGuard([] {
            QSettings::setPath(
                QSettings::NativeFormat, QSettings::UserScope,
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        });
        // Only affects QSettings objects created later, so it comes before the window is opened.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, disk.path(u"config"_s));
        // The PNG export is given a folder and names the pages itself. The old file therefore has
        // the name of the first page, to see whether it survives.
        QString file = disk.path(kind == u"png"_s ? u"page-01.png"_s : u"saved"_s);
        QByteArray before = "24.12.2027;Heiligabend\r\n";
        if (kind == u"settings"_s || kind == u"language"_s) {
            // Asked for after the path was changed, so this is the store on the full disk.
            file = QSettings(SettingsOrganization, SettingsApplication).fileName();
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            before = "[Global]\nAssistent=0\nLanguage=/nirgends/english.lng\n";
        }
        QVERIFY(writeAll(file, before));
        if (kind != u"project"_s && kind != u"file"_s)
            openForm(1);
        // Filled last: the old file and the project of the window have to be written while there
        // is still room.
        disk.fill();

        if (kind == u"project"_s) {
            TAlbum album;
            album.Name = u"Voll"_s;
            album.FileName = file;
            album.Modified = true;
            const TProjectFileResult saved = album.SaveToFile(german());
            QVERIFY(!saved.ok);
            QVERIFY(!saved.error.isEmpty());
            QVERIFY(album.Modified);
        } else if (kind == u"holidays"_s) {
            THolidaysPage *page = m_form->HolidaysPage();
            page->LoadHolidayList(file);
            m_dialogs.run = [](QDialog *dialog) {
                static_cast<TDateEntryForm *>(dialog)->EDescr()->setText(QString(300, u'X'));
                return int(QDialog::Accepted);
            };
            // On the real file system a slightly longer list may still fit, so entries are added
            // until the message comes, 800 at most. With the simulated full disk the first save
            // has to fail already.
            for (int i = 0; i < (disk.mounted() ? 800 : 1) && m_dialogs.told.isEmpty(); ++i)
                page->BtnAddClick();
            QCOMPARE(m_dialogs.told.size(), 1);
            QVERIFY(m_dialogs.told.first().contains(u"saved"_s));
        } else if (kind == u"file"_s) {
            const TWriteResult written = WriteFileSafely(file, QByteArray(200 * 1024, 'y'));
            QVERIFY(!written.ok);
            QVERIFY(!written.error.isEmpty());
        } else if (kind == u"settings"_s || kind == u"language"_s) {
            if (kind == u"settings"_s)
                QVERIFY(m_form->close());
            else
                m_form->SwitchLanguage(QString());
            QCOMPARE(m_dialogs.told.size(), 1); // settings and position: one message
            QVERIFY2(m_dialogs.told.first().contains(QFileInfo(file).fileName()),
                     qPrintable(m_dialogs.told.first()));
        } else if (kind == u"pdf window"_s) {
            m_dialogs.run = [](QDialog *) { return int(QDialog::Accepted); }; // the print form
            // The name of a file that exists already, which is why a second question follows.
            m_dialogs.fileNames = {file};
            // The small picture prints blurred: go on; then replace the file.
            m_dialogs.answers = {QMessageBox::Yes, QMessageBox::Yes};
            m_form->PrintController()->saveCalendarAsPdf();
            QCOMPARE(m_dialogs.told.size(), 1);
            QVERIFY(m_dialogs.told.first().contains(u"saved"_s));
        } else {
            QProcess program;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The language is fixed because the message is searched for an English text below.
            RunProgram::chooseLanguage(env, RunProgram::Language::English);
            program.setProcessEnvironment(env);
            program.start(QStringLiteral(KVP_PROGRAM),
                          {kind == u"pdf"_s ? u"--export-pdf"_s : u"--export-png"_s,
                           kind == u"pdf"_s ? file : disk.path(QString()), u"--dpi"_s, u"36"_s,
                           m_form->Document()->album().FileName});
            QVERIFY(program.waitForFinished(60000));
            QCOMPARE(program.exitCode(), 1);
            const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
            QVERIFY2(errors.contains(u"Cannot export"_s), qPrintable(errors));
        }
        // The common check for every kind: whatever way the save took, the old file still has the
        // same bytes.
        QCOMPARE(readAll(file), before);
        // No temporary file is left behind.
        QStringList left = QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden);
        // What is left after taking out the old file and the one that fills the disk can only come
        // from the failed save. The listing includes hidden files, since temporary ones may start
        // with a dot.
        left.removeAll(QFileInfo(file).fileName());
        left.removeAll(u"filler"_s);
        QCOMPARE(left, QStringList());
    }

    // The switch belongs to the project.
    void useHolidaysSwitch()
    {
        openForm(1);
        m_form->Document()->undoStack()->setClean();
        showPage(kHolidays);
        // openForm switches the holidays on, so one click switches them off.
        child<QCheckBox>(m_form.get(), u"ChkUseHolidays"_s)->click();
        QVERIFY(!m_form->Document()->album().UseHolidays);
        QVERIFY(m_form->Document()->isModified());
        showPage(kDesign);
        // Shows the way from the project to the page: the preview must not keep the marks it had
        // before the switch.
        QVERIFY(!preview().Marks.showHolidays);
    }
};

// Provides a main function with a QApplication, which widgets need. The moc file follows because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestDesignPages)
#include "tst_designpages.moc"
