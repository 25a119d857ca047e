/*
 * Checks that TranslateForm replaces the texts of a window with those of a language file, and
 * leaves alone what belongs to the user or is marked as fixed. Window builds a dialog with German
 * texts, and kLanguageFile holds the English ones. The section is the object name of the form; a
 * key is the object name of the component, the property and "_X", such as BtnOK_Text_X. Before
 * each test init() writes the file and loads it into a new TBabylon, so no window registered by
 * one test is known to the next.
 */
#include "i18n/babylon.h"
#include "testsupport.h"
#include "widgets/filedialogsetting.h"
#include "widgets/formtranslator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Creates a widget that the parent owns. The parent must already have a layout. A tag of 0 sets no
// property at all, so the widget counts as untagged.
template<typename W> W *named(QWidget *parent, const QString &name, int tag = 0)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    if (tag)
        w->setProperty("tag", tag);
    parent->layout()->addWidget(w);
    return w;
}

// A small dialog with one component of each kind the translator knows.
struct Window {
    // The only member held by value. The widgets below hang from it directly or through the tabs
    // or the menu, and are deleted with it.
    QWidget form;
    QLabel *label;
    QLabel *taggedLabel;
    QPushButton *ok;
    QCheckBox *check;
    QRadioButton *radio;
    QGroupBox *group;
    QLineEdit *edit;
    QComboBox *combo;
    QListWidget *list;
    QListWidget *taggedList;
    QListWidget *checkList;
    QToolButton *tool;
    QTabWidget *tabs;
    QWidget *page;
    QTreeWidget *tree;
    QMenu *menu;
    QAction *action;
    TFileDialogSetting *openDialog;

    Window()
    {
        form.setObjectName(u"FontDlg"_s);
        form.setWindowTitle(u"Schriftart"_s);
        // Must come before the first call of named(), which adds to this layout.
        new QVBoxLayout(&form);
        label = named<QLabel>(&form, u"LblSize"_s);
        label->setText(u"Größe"_s);
        label->setToolTip(u"Größe in Punkt"_s);
        // Tag 1 marks a text that must not be translated, here the name of a font.
        taggedLabel = named<QLabel>(&form, u"LblFace"_s, 1);
        taggedLabel->setText(u"Arial"_s);
        ok = named<QPushButton>(&form, u"BtnOK"_s);
        ok->setText(u"OK"_s);
        check = named<QCheckBox>(&form, u"ChkBold"_s);
        check->setText(u"Fett"_s);
        radio = named<QRadioButton>(&form, u"RBMondayFirst"_s);
        radio->setText(u"Montag"_s);
        group = named<QGroupBox>(&form, u"GBBorders"_s);
        group->setTitle(u"Ränder"_s);
        edit = named<QLineEdit>(&form, u"ETitle"_s);
        edit->setText(u"user text"_s);
        combo = named<QComboBox>(&form, u"CBCalStyle"_s);
        combo->addItems({u"Klassisch"_s, u"Box"_s, u"Zeile"_s});
        // Not the first entry, so a translation that refills the box and loses the selection is
        // noticed.
        combo->setCurrentIndex(2);
        list = named<QListWidget>(&form, u"LBElements"_s);
        list->addItems({u"Bild"_s, u"Kalender"_s});
        taggedList = named<QListWidget>(&form, u"LBFonts"_s, 1);
        taggedList->addItems({u"Arial"_s});
        // Has no tag, yet its entries must stay as they are. Apart from the name, the check mark
        // is what sets it apart from LBElements.
        checkList = named<QListWidget>(&form, u"CLBShown"_s);
        auto *item = new QListWidgetItem(u"Bild"_s, checkList);
        item->setCheckState(Qt::Checked);
        // The tag holds back the caption only; the tool tip is still translated.
        tool = named<QToolButton>(&form, u"SBColor"_s, 1);
        tool->setText(u"Farbe"_s);
        tool->setToolTip(u"Farbe wählen"_s);
        tabs = named<QTabWidget>(&form, u"PageControl"_s);
        // Needs no parent here, as addTab() hands it to the tabs. The tab text is looked up under
        // the name of the page, not of the tab widget.
        page = new QWidget;
        page->setObjectName(u"TSMotives"_s);
        tabs->addTab(page, u"Motive"_s);
        tree = named<QTreeWidget>(&form, u"LBDates"_s);
        tree->setHeaderLabels({u"Datum"_s, u"Name"_s});
        menu = new QMenu(&form);
        menu->setObjectName(u"MenFile"_s);
        menu->setTitle(u"Datei"_s);
        action = menu->addAction(u"Beenden"_s);
        action->setObjectName(u"MenFileExit"_s);
        // The arguments are name, filter, title and owner. The owner lets TranslateForm find it
        // from the form, although it is not added to the layout.
        openDialog = new TFileDialogSetting(u"OpenDialog"_s, u"Kalender-Alben (*.alx)"_s,
                                            u"Öffnen"_s, &form);
    }
};

// The entries "must stay" and "never the user's text" are traps: if one shows up in the window, a
// text was replaced that should not be. Some keys are left out on purpose, such as
// CBCalStyle_Item1_X and LBDates_Column1_X, to show that the German text then remains. Tool
// buttons and tab pages use Caption where the others use Text.
const char kLanguageFile[] =
    "[Babylon]\r\nLanguage=English\r\n"
    "[FontDlg]\r\n"
    "FontDlg_Text_X=Font\r\n"
    "LblSize_Text_X=Size\r\nLblSize_Hint_X=Size in points\r\n"
    "LblFace_Text_X=must stay\r\n"
    "BtnOK_Text_X=Okay\r\n"
    "ChkBold_Text_X=Bold\r\n"
    "RBMondayFirst_Text_X=Monday\r\n"
    "GBBorders_Text_X=Margins\r\n"
    "ETitle_Hint_X=Calendar title\r\nETitle_Text_X=never the user's text\r\n"
    "CBCalStyle_Item0_X=Classic\r\nCBCalStyle_Item2_X=Line\r\n"
    "LBElements_Item1_X=Calendar\r\n"
    "LBFonts_Item0_X=must stay\r\n"
    "CLBShown_Item0_X=must stay\r\n"
    "SBColor_Caption_X=must stay\r\nSBColor_Hint_X=Choose colour\r\n"
    "TSMotives_Caption_X=Motives\r\n"
    "LBDates_Column0_X=Date\r\n"
    "MenFile_Text_X=File\r\nMenFileExit_Text_X=Exit\r\n"
    "OpenDialog_Filter_X=Calendar albums (*.alx)\r\nOpenDialog_Title_X=Open\r\n";

} // namespace

class TestFormTranslator : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, not once for all. The file must be written before TBabylon is given
    // its path.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(TestSupport::writeAll(m_dir.filePath(u"english.lng"_s), kLanguageFile));
        m_babylon = std::make_unique<TBabylon>(m_dir.filePath(u"english.lng"_s));
        // 1 selects the language of the file; 0 is the built-in German.
        m_babylon->SetLanguage(1);
    }

    void translatesEachKind()
    {
        Window w;
        // With false the form is translated once and not remembered, which the empty Forms() at
        // the end confirms.
        TranslateForm(*m_babylon, &w.form, false);
        QCOMPARE(w.form.windowTitle(), u"Font"_s);
        QCOMPARE(w.label->text(), u"Size"_s);
        QCOMPARE(w.label->toolTip(), u"Size in points"_s);
        QCOMPARE(w.taggedLabel->text(), u"Arial"_s);
        QCOMPARE(w.ok->text(), u"Okay"_s);
        QCOMPARE(w.check->text(), u"Bold"_s);
        QCOMPARE(w.radio->text(), u"Monday"_s);
        QCOMPARE(w.group->title(), u"Margins"_s);
        QCOMPARE(w.edit->toolTip(), u"Calendar title"_s);
        // The file has a text for this field, but what the user typed wins. Only the tool tip
        // changes.
        QCOMPARE(w.edit->text(), u"user text"_s);
        QCOMPARE(w.combo->itemText(0), u"Classic"_s);
        // Has no key in the file, so it keeps its German text between two translated entries.
        QCOMPARE(w.combo->itemText(1), u"Box"_s);
        QCOMPARE(w.combo->itemText(2), u"Line"_s);
        QCOMPARE(w.combo->currentIndex(), 2);
        QCOMPARE(w.list->item(0)->text(), u"Bild"_s);
        QCOMPARE(w.list->item(1)->text(), u"Calendar"_s);
        QCOMPARE(w.taggedList->item(0)->text(), u"Arial"_s);
        QCOMPARE(w.checkList->item(0)->text(), u"Bild"_s);
        QCOMPARE(w.tool->text(), u"Farbe"_s);
        QCOMPARE(w.tool->toolTip(), u"Choose colour"_s);
        QCOMPARE(w.tabs->tabText(0), u"Motives"_s);
        QCOMPARE(w.tree->headerItem()->text(0), u"Date"_s);
        QCOMPARE(w.tree->headerItem()->text(1), u"Name"_s);
        QCOMPARE(w.menu->title(), u"File"_s);
        QCOMPARE(w.action->text(), u"Exit"_s);
        QCOMPARE(w.openDialog->filter(), u"Calendar albums (*.alx)"_s);
        QCOMPARE(w.openDialog->title(), u"Open"_s);
        QVERIFY(m_babylon->Forms().isEmpty());
    }

    // With language 0 the texts set in Window remain, and so does the selected entry of the combo
    // box.
    void germanEngineKeepsDesignTexts()
    {
        TBabylon german{QString()};
        german.SetLanguage(0);
        Window w;
        TranslateForm(german, &w.form, false);
        QCOMPARE(w.form.windowTitle(), u"Schriftart"_s);
        QCOMPARE(w.ok->text(), u"OK"_s);
        QCOMPARE(w.combo->itemText(0), u"Klassisch"_s);
        QCOMPARE(w.combo->currentIndex(), 2);
    }

    void registeredWindowsFollowLanguageChanges()
    {
        Window w;
        TranslateForm(*m_babylon, &w.form, true);
        // Registering the same form twice must leave a single entry in the list.
        TranslateForm(*m_babylon, &w.form, true);
        QCOMPARE(m_babylon->Forms(), QList<QObject *>{&w.form});

        // Puts the German text back by hand, so that the next line has something to translate.
        w.ok->setText(u"OK"_s);
        // The language was 1 already. Setting it again must still translate the registered
        // windows.
        m_babylon->SetLanguage(1);
        QCOMPARE(w.ok->text(), u"Okay"_s);
    }

    // Passes if the call returns: a null form is accepted even when it is to be registered.
    void noControlIsHarmless() { TranslateForm(*m_babylon, nullptr, true); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TBabylon> m_babylon;
};

// Widgets need a full QApplication, which this macro sets up.
QTEST_MAIN(TestFormTranslator)
#include "tst_formtranslator.moc"
