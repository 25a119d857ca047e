#include "app/mainform.h"

#include "app/motivetextsnotices.h"
#include "app/pages/datapage.h"
#include "app/pages/designpage.h"
#include "app/pages/holidayspage.h"
#include "app/pages/motivespage.h"
#include "app/printcontroller.h"
#include "app/projectcommands.h"
#include "common/regionalformat.h"
#include "dialogs/adtextform.h"
#include "dialogs/assistform.h"
#include "dialogs/fontdlg.h"
#include "dialogs/helpwindow.h"
#include "dialogs/imgselform.h"
#include "dialogs/infoform.h"
#include "dialogs/motiveform.h"
#include "dialogs/printform.h"
#include "dialogs/printshopform.h"
#include "dialogs/waitform.h"
#include "document/calendardocument.h"
#include "holidays/holidayregistry.h"
#include "i18n/babylon.h"
#include "project/globals.h"
#include "startup/languages.h"
#include "startup/printshopsettings.h"
#include "startup/qtlanguage.h"
#include "startup/settings.h"
#include "thumbs/filesystem.h"
#include "web/versioncheck.h"
#include "widgets/artwork.h"
#include "widgets/formtranslator.h"
#include "widgets/navbar.h"
#include "widgets/programprinter.h"
#include "widgets/thumblistview.h"
#include "widgets/userdialogs.h"
#include "widgets/windowposition.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPageMotives = 0;
constexpr int kPageDesign = 1;
constexpr int kPageData = 2;
constexpr int kPageHolidays = 3;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// What preparing a page needs of the program: its effect masks, holidays and regional
// names, and the sources of its marks, which the window's pages, print jobs and holidays
// list share: the program's holiday rules and one cache of the calendar files.
TPageEnvironment programPageEnvironment()
{
    // The rules are read when first asked for, not while the window comes up.
    return TPageEnvironment{
        FramesDir, HolidaysFile, RegionalFormat::startupLocale(),
        std::make_shared<TMarkSources>(std::make_shared<const THolidayRegistry>(HolidayRulesDir))};
}

// What the pages are given: the document, the previews' printer, the dialogs and the
// environment of their pages.
TPageContext pageContext(TCalendarDocument *document, TProgramPrinter *printer,
                         TUserDialogs *dialogs, std::function<TFontDlg *()> fontDialog,
                         const TPageEnvironment &environment)
{
    return TPageContext{document, printer, dialogs, std::move(fontDialog), environment};
}

// The status bar's first panel names the page that is shown.
QString pageCaption(int page)
{
    switch (page) {
    case kPageMotives:
        return Translate(u"PanelCaptMotives"_s, u"Motive verwalten"_s);
    case kPageDesign:
        return Translate(u"PanelCaptDesign"_s, u"Darstellungsoptionen"_s);
    case kPageData:
        return Translate(u"PanelCaptData"_s, u"Kalenderoptionen"_s);
    default:
        return QString();
    }
}

// The widget whose text the clipboard actions work on.
QWidget *focusedEdit()
{
    QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus) ||
        qobject_cast<QTextEdit *>(focus))
        return focus;
    return nullptr;
}

} // namespace

TMainForm::TMainForm(TUserDialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_document(std::make_unique<TCalendarDocument>()),
      m_pageEnvironment(programPageEnvironment()), m_printer(new TProgramPrinter(this)),
      m_pageControl(new QTabWidget), m_motivesPage(new TMotivesPage(*m_document, m_dialogs)),
      m_dataPage(new TDataPage(pageContext(
          m_document.get(), m_printer, &m_dialogs, [this] { return FontDlg(); },
          m_pageEnvironment))),
      m_designPage(new TDesignPage(pageContext(
          m_document.get(), m_printer, &m_dialogs, [this] { return FontDlg(); },
          m_pageEnvironment))),
      m_holidaysPage(new THolidaysPage(*m_document, m_dialogs, m_pageEnvironment)),
      m_projectCommands(new TProjectCommands(*m_document, m_dialogs,
                                             m_pageEnvironment.sources->rules(), this, this))
{
    // The window's thread does not wait for a library another program keeps locked: what
    // it wanted to write is written later (motive texts) or at the next scan (thumbnails).
    TFileSystem::SetThreadLockPatience(std::chrono::milliseconds(100));
    setObjectName(u"MainForm"_s);
    setWindowTitle(u"Kelvo Pictarium"_s);
    setWindowIcon(Artwork::ProgramIcon());
    resize(1000, 680);

    m_pageControl->setObjectName(u"PageControl"_s);
    m_pageControl->addTab(m_motivesPage, u"Kalender-Motive verwalten"_s);
    m_pageControl->addTab(m_designPage, u"Gestaltung"_s);
    m_pageControl->addTab(m_dataPage, u"Zeitraum und Optionen"_s);
    m_pageControl->addTab(m_holidaysPage, u"Feiertage und eigene Termine"_s);

    buildActions();
    buildMenus();
    buildNavBar();
    buildStatusBar();

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(u"SplitterNavBar"_s);
    splitter->setHandleWidth(5);
    splitter->addWidget(m_navBar);
    splitter->addWidget(m_pageControl);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({201, 800});
    setCentralWidget(splitter);

    updateCaption();
    TranslateForm(this, true);
    updateUndoTexts();

    m_designPage->FillEffects(FramesDir);
    m_holidaysPage->LoadHolidayList(HolidaysFile);
    connect(m_pageControl, &QTabWidget::currentChanged, this, &TMainForm::PageControlChange);
    connect(m_motivesPage, &TMotivesPage::selectionChanged, this, &TMainForm::updateActions);
    connect(m_motivesPage, &TMotivesPage::statusText, this, &TMainForm::setStatusText);
    connect(m_motivesPage, &TMotivesPage::progress, this, &TMainForm::setProgress);
    connect(m_projectCommands, &TProjectCommands::statusText, this,
            [this](int panel, const QString &text) {
                setStatusText(panel, text);
                if (isVisible())
                    m_panels[panel]->repaint(); // the motives load on this thread
            });
    connect(m_projectCommands, &TProjectCommands::progress, this, &TMainForm::setProgress);
    // Destroyed with the window: nothing may reach it afterwards.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, &TMainForm::updateActions);
    connectDocument();

    m_pageControl->setCurrentIndex(kPageMotives);
    showPageState(kPageMotives);
    documentChanged(TDocAspect::Project);
    createDialogs();
    RestoreWindowPosition(this);
}

// Made when first needed: the dialog's fonts cost the program's start time.
TFontDlg *TMainForm::FontDlg() const
{
    if (!m_fontDlg)
        m_fontDlg = new TFontDlg(const_cast<TMainForm *>(this));
    return m_fontDlg;
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    disconnect(m_focusConnection);
    m_document->undoStack()->disconnect(this);
    m_document->disconnect(this);
    // The pages show the document's motive list: they go before the document does.
    delete takeCentralWidget();
    m_document.reset();
}

void TMainForm::connectDocument()
{
    connect(m_document.get(), &TCalendarDocument::changed, this, &TMainForm::documentChanged);
    connect(m_document.get(), &TCalendarDocument::modifiedChanged, this,
            [this](bool modified) { setWindowModified(m_document->isOpen() && modified); });
    // Said over whatever window the texts were typed in (the motive dialog, mostly).
    const auto over = [this]() -> QWidget * {
        return QApplication::activeWindow() ? QApplication::activeWindow() : this;
    };
    connect(m_document.get(), &TCalendarDocument::motiveTextsNotStored, this,
            [this, over](const QString &path) { TellTextsNotStored(m_dialogs, over(), path); });
    connect(m_document.get(), &TCalendarDocument::motiveTextsPending, this,
            [this, over](const QString &path, qint64 holder) {
                TellTextsPending(m_dialogs, over(), path, holder);
            });
    connect(m_document.get(), &TCalendarDocument::motiveTextsKeptForFolder, this,
            [this, over](const QString &path, const QString &keptIn) {
                TellTextsKeptForFolder(m_dialogs, over(), path, keptIn);
            });
    QUndoStack *stack = m_document->undoStack();
    connect(stack, &QUndoStack::indexChanged, this, &TMainForm::updateUndoTexts);
    connect(stack, &QUndoStack::cleanChanged, this, &TMainForm::updateUndoTexts);
}

void TMainForm::documentChanged(TDocAspect aspect)
{
    switch (aspect) {
    case TDocAspect::Project:
        m_pageControl->setCurrentIndex(kPageMotives);
        setProjectTabsVisible(m_document->isOpen());
        if (m_document->isOpen() && !m_groupFunctions->Expanded())
            m_groupFunctions->SetExpanded(true);
        updateCaption();
        updateMotiveCount();
        showPageState(m_pageControl->currentIndex());
        break;
    case TDocAspect::Title:
        updateCaption();
        break;
    case TDocAspect::Motives:
        updateMotiveCount();
        updateActions();
        break;
    default:
        break;
    }
}

namespace {

// What a text field can undo and redo itself.
struct TOwnUndo {
    bool undo = false;
    bool redo = false;
};
std::optional<TOwnUndo> ownUndo(QWidget *widget)
{
    if (qobject_cast<QAbstractSpinBox *>(widget))
        widget = widget->findChild<QLineEdit *>();
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return TOwnUndo{line->isUndoAvailable(), line->isRedoAvailable()};
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return TOwnUndo{plain->document()->isUndoAvailable(), plain->document()->isRedoAvailable()};
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return TOwnUndo{rich->document()->isUndoAvailable(), rich->document()->isRedoAvailable()};
    return std::nullopt;
}

} // namespace

// A text field takes Ctrl+Z and Ctrl+Y for itself even when it has nothing to undo or redo.
// Then the keys go on to the project's undo and redo, so that the field's own steps come
// first and the project's after them.
bool TMainForm::passesUndoKeyOn(QObject *watched, QEvent *event) const
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    const std::optional<TOwnUndo> own = ownUndo(widget);
    if (!own)
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    const auto matches = [&pressed](const QAction *action) {
        return action->shortcuts().contains(pressed);
    };
    if (matches(action(u"AcEditUndo")))
        return !own->undo;
    if (matches(action(u"AcEditRedo")))
        return !own->redo;
    return false;
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (passesUndoKeyOn(watched, event)) {
        event->ignore();
        return true;
    }
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window || window == this)
        return false; // the main window: its own action shows its page's help
    showHelp(THelpWindow::ContextOfWindow(window, m_helpContext));
    return true;
}

// --- building --------------------------------------------------------------------------

QAction *TMainForm::action(const char16_t *name) const
{
    auto *found = findChild<QAction *>(QString::fromUtf16(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(found);
    return found;
}

QAction *TMainForm::makeAction(const QString &name, const QString &text,
                               const QKeySequence &shortcut)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

// Every key is given explicitly: the platforms' standard keys differ (on X11 "Save as"
// has none, and "Delete" includes Ctrl+D).
void TMainForm::buildActions()
{
    const auto on = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, handler);
    };
    on(makeAction(u"AcCalNew"_s, u"&Neu..."_s, QKeySequence(u"Ctrl+N"_s)),
       &TMainForm::AcCalNewExecute);
    TProjectCommands *project = m_projectCommands;
    connect(makeAction(u"AcCalOpen"_s, u"Ö&ffnen..."_s, QKeySequence(u"Ctrl+O"_s)),
            &QAction::triggered, project, &TProjectCommands::openCalendar);
    connect(makeAction(u"AcCalSave"_s, u"&Speichern"_s, QKeySequence(u"Ctrl+S"_s)),
            &QAction::triggered, project, &TProjectCommands::save);
    connect(makeAction(u"AcCalSaveAs"_s, u"Speichern &unter..."_s, QKeySequence(u"Ctrl+Shift+S"_s)),
            &QAction::triggered, project, &TProjectCommands::saveAs);
    connect(makeAction(u"AcCalDelete"_s, u"&Löschen"_s), &QAction::triggered, project,
            &TProjectCommands::deleteProject);
    connect(makeAction(u"AcEditAdText"_s, u"Werbe&text bearbeiten..."_s), &QAction::triggered,
            project, &TProjectCommands::editAdText);
    makeAction(u"AcCalPrint"_s, u"&Drucken..."_s, QKeySequence(u"Ctrl+P"_s));
    makeAction(u"AcCalSavePdf"_s, u"Als &PDF speichern..."_s);
    makeAction(u"AcCalPrintShop"_s, u"Für Druc&kerei speichern..."_s);
    makeAction(u"MenPrinterSetup"_s, u"Drucker &einrichten..."_s);
    connect(makeAction(u"AcAddImages"_s, u"Bilder &hinzufügen..."_s, QKeySequence(u"Ins"_s)),
            &QAction::triggered, m_motivesPage, &TMotivesPage::addPictures);
    connect(makeAction(u"AcRemoveImage"_s, u"&Entfernen"_s, QKeySequence(Qt::Key_Delete)),
            &QAction::triggered, m_motivesPage, &TMotivesPage::removeSelected);
    connect(makeAction(u"AcEditImageDescr"_s, u"&Beschreibung bearbeiten..."_s),
            &QAction::triggered, m_motivesPage, &TMotivesPage::describeSelected);
    connect(makeAction(u"AcFindPicture"_s, u"Bild &suchen..."_s), &QAction::triggered,
            m_motivesPage, &TMotivesPage::findPicture);
    buildUndoActions();
    connect(makeAction(u"AcEditCut"_s, u"&Ausschneiden"_s, QKeySequence(u"Ctrl+X"_s)),
            &QAction::triggered, this, [this] { editAction("cut"); });
    connect(makeAction(u"AcEditCopy"_s, u"&Kopieren"_s, QKeySequence(u"Ctrl+C"_s)),
            &QAction::triggered, this, [this] { editAction("copy"); });
    connect(makeAction(u"AcEditPaste"_s, u"&Einfügen"_s, QKeySequence(u"Ctrl+V"_s)),
            &QAction::triggered, this, [this] { editAction("paste"); });
    connect(makeAction(u"AcHelpContents"_s, u"I&nhalt"_s), &QAction::triggered, this,
            [this] { showHelp(0); });

    connect(makeAction(u"MenFileExit"_s, u"&Beenden"_s, QKeySequence(u"Ctrl+Q"_s)),
            &QAction::triggered, this, &QWidget::close);
    connect(makeAction(u"MenHelpHelp"_s, u"&Hilfe..."_s, QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, [this] { showHelp(m_helpContext); });
    connect(makeAction(u"MenAssistant"_s, u"&Assistent..."_s), &QAction::triggered, this, [this] {
        if (m_projectCommands->querySaveChanges())
            ShowAssistant();
    });
    connect(makeAction(u"MenCheckUpdate"_s, u"Auf neue &Versionen prüfen..."_s),
            &QAction::triggered, this, [this] { CheckForUpdate(ProgramVersion); });
    connect(makeAction(u"MenInfo"_s, u"&Info..."_s), &QAction::triggered, this,
            [this] { m_dialogs.Run(m_infoForm); });
    using Artwork::Glyph;
    const std::pair<const char16_t *, Glyph> icons[] = {
        {u"AcCalNew", Glyph::New},          {u"AcCalOpen", Glyph::Open},
        {u"AcCalSave", Glyph::Save},        {u"AcCalSaveAs", Glyph::SaveAs},
        {u"AcCalDelete", Glyph::Delete},    {u"MenPrinterSetup", Glyph::PageSetup},
        {u"AcCalPrint", Glyph::Print},      {u"AcCalSavePdf", Glyph::SaveAs},
        {u"AcCalPrintShop", Glyph::SaveAs}, {u"AcAddImages", Glyph::AddPictures},
        {u"AcRemoveImage", Glyph::Remove},  {u"AcEditImageDescr", Glyph::Describe},
        {u"AcFindPicture", Glyph::Open},    {u"MenHelpHelp", Glyph::Help}};
    for (const auto &[name, glyph] : icons)
        action(name)->setIcon(Artwork::CommandIcon(glyph));
    // The pages from anywhere in the window, not only from inside a page.
    QAction *next = makeAction(u"AcNextPage"_s, u"Nächste Seite"_s);
    next->setShortcuts({QKeySequence(u"Ctrl+Tab"_s), QKeySequence(u"Ctrl+PgDown"_s)});
    connect(next, &QAction::triggered, this, [this] { switchPage(1); });
    QAction *previous = makeAction(u"AcPreviousPage"_s, u"Vorige Seite"_s);
    previous->setShortcuts({QKeySequence(u"Ctrl+Shift+Tab"_s), QKeySequence(u"Ctrl+PgUp"_s)});
    connect(previous, &QAction::triggered, this, [this] { switchPage(-1); });
    for (QAction *action : findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        addAction(action); // shortcuts work wherever the focus is
}

// The next or previous page that is shown, round the end.
void TMainForm::switchPage(int step)
{
    const int count = m_pageControl->count();
    for (int i = 1; i < count; ++i) {
        const int page = ((m_pageControl->currentIndex() + step * i) % count + count) % count;
        if (m_pageControl->isTabVisible(page) && m_pageControl->isTabEnabled(page)) {
            m_pageControl->setCurrentIndex(page);
            // The page's first control takes the focus, as a click on its tab gives it.
            if (QWidget *first = m_pageControl->currentWidget()->nextInFocusChain();
                first && m_pageControl->currentWidget()->isAncestorOf(first))
                first->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TMainForm::buildUndoActions()
{
    QUndoStack *stack = m_document->undoStack();
    QAction *undo = makeAction(u"AcEditUndo"_s, u"&Rückgängig"_s, QKeySequence(u"Ctrl+Z"_s));
    connect(undo, &QAction::triggered, this, [this, stack] {
        m_document->commitPendingEdits();
        stack->undo();
    });
    QAction *redo = makeAction(u"AcEditRedo"_s, u"&Wiederholen"_s);
    // Both of the usual keys, on every platform.
    redo->setShortcuts({QKeySequence(u"Ctrl+Y"_s), QKeySequence(u"Ctrl+Shift+Z"_s)});
    connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
}

// The undo actions name the step they undo or redo.
void TMainForm::updateUndoTexts()
{
    const QUndoStack *stack = m_document->undoStack();
    QAction *undo = action(u"AcEditUndo");
    QAction *redo = action(u"AcEditRedo");
    undo->setEnabled(stack->canUndo());
    redo->setEnabled(stack->canRedo());
    undo->setText(stack->canUndo() ? Translate(u"UndoStep"_s, u"&Rückgängig: %s"_s)
                                         .replace(u"%s"_s, m_document->undoStepName())
                                   : Translate(u"UndoNone"_s, u"&Rückgängig"_s));
    redo->setText(stack->canRedo() ? Translate(u"RedoStep"_s, u"&Wiederholen: %s"_s)
                                         .replace(u"%s"_s, m_document->redoStepName())
                                   : Translate(u"RedoNone"_s, u"&Wiederholen"_s));
}

void TMainForm::buildMenus()
{
    menuBar()->setObjectName(u"MainMenu"_s);
    QMenu *file = menuBar()->addMenu(u"&Datei"_s);
    file->setObjectName(u"MenFile"_s);
    file->addActions(
        {action(u"AcCalNew"), action(u"AcCalOpen"), action(u"AcCalSave"), action(u"AcCalSaveAs")});
    file->addSeparator();
    file->addAction(action(u"AcCalDelete"));
    file->addSeparator();
    file->addActions({action(u"MenPrinterSetup"), action(u"AcCalPrint"), action(u"AcCalSavePdf"),
                      action(u"AcCalPrintShop")});
    file->addSeparator();
    file->addAction(action(u"MenFileExit"));

    QMenu *edit = menuBar()->addMenu(u"&Bearbeiten"_s);
    edit->setObjectName(u"MenEdit"_s);
    edit->addActions({action(u"AcEditUndo"), action(u"AcEditRedo")});
    edit->addSeparator();
    edit->addActions({action(u"AcEditCut"), action(u"AcEditCopy"), action(u"AcEditPaste")});
    edit->addSeparator();
    edit->addAction(action(u"AcEditAdText"));

    QMenu *language = menuBar()->addMenu(u"&Sprache"_s);
    language->setObjectName(u"MenLanguage"_s);
    buildLanguageMenu(language);

    QMenu *help = menuBar()->addMenu(u"&Hilfe"_s);
    help->setObjectName(u"MenHelp"_s);
    help->addActions({action(u"MenHelpHelp"), action(u"AcHelpContents")});
    help->addSeparator();
    help->addAction(action(u"MenAssistant"));
    help->addSeparator();
    help->addAction(action(u"MenCheckUpdate"));
    help->addSeparator();
    help->addAction(action(u"MenInfo"));

    // The motive grid's context menu: the commands on motives.
    TThumbListView *grid = m_motivesPage->AlbView();
    auto *separator = new QAction(grid);
    separator->setSeparator(true);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addActions({action(u"AcAddImages"), action(u"AcRemoveImage"), action(u"AcEditImageDescr"),
                      separator, action(u"AcFindPicture")});
}

// One entry per language: German and each language file found; the active one is ticked.
void TMainForm::buildLanguageMenu(QMenu *menu)
{
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    const QString active = GlobalBabylon ? GlobalBabylon->FileName() : QString();
    for (const TLanguage &language : AvailableLanguages(DataDir)) {
        // Each language by its own first letter (Deutsch, English, ...).
        QAction *choice = menu->addAction(u'&' + language.name);
        // Named after the language, not translated: each reads in its own language.
        choice->setObjectName(u"MenLanguage_"_s + language.name);
        choice->setProperty("tag", 1);
        choice->setCheckable(true);
        choice->setChecked(QFileInfo(language.file) == QFileInfo(active) ||
                           (language.file.isEmpty() && active.isEmpty()));
        group->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, file = language.file] { SwitchLanguage(file); });
    }
}

void TMainForm::SwitchLanguage(const QString &file)
{
    SwitchGlobalBabylon(file);
    EnglishActive = GlobalBabylon->LanguageIndex() != 0;
    ApplyQtLanguage(EnglishActive);
    TellIfSettingsNotSaved(m_dialogs, this, SaveLanguageChoice(file));
    // The texts the windows set themselves: told by a language change, or set here.
    QEvent change(QEvent::LanguageChange);
    for (QWidget *window : QApplication::topLevelWidgets())
        QApplication::sendEvent(window, &change);
    updateCaption();
    updateUndoTexts();
    updateMotiveCount();
    showPageState(m_pageControl->currentIndex());
    m_designPage->FillEffects(FramesDir);
    m_dataPage->Retranslate();
    m_holidaysPage->Retranslate();
}

void TMainForm::buildNavBar()
{
    m_navBar = new TNavBar;
    m_navBar->setObjectName(u"NavBar"_s);

    TNavBarGroup *calendar = m_navBar->AddGroup(u"NavBarGroupCalendar"_s, u"Kalender"_s, true);
    for (const char16_t *name :
         {u"AcCalNew", u"AcCalOpen", u"AcCalSave", u"AcCalSaveAs", u"AcCalDelete",
          u"MenPrinterSetup", u"AcCalPrint", u"AcCalSavePdf", u"AcCalPrintShop"})
        calendar->AddAction(action(name));

    m_groupFunctions = m_navBar->AddGroup(u"NavBarGroupFunctions"_s, u"Funktionen"_s, false);
    for (const char16_t *name : {u"AcAddImages", u"AcRemoveImage", u"AcEditImageDescr"})
        m_groupFunctions->AddAction(action(name));

    TNavBarGroup *info = m_navBar->AddGroup(u"NavBarGroupInfo"_s, u"Informationen"_s, false);
    m_infoText = new QLabel;
    m_infoText->setObjectName(u"LInfoText"_s);
    m_infoText->setProperty("tag", 1); // the active page's text, set by code
    m_infoText->setWordWrap(true);
    m_infoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_infoText->setContentsMargins(5, 5, 5, 5);
    info->SetContent(m_infoText);

    TNavBarGroup *products =
        m_navBar->AddGroup(u"NavBarGroupProducts"_s, u"Weitere Produkte..."_s, true);
    QAction *web = makeAction(u"NavBarItemWeb"_s, u"Kelvo Pictarium im Web"_s);
    web->setIcon(Artwork::CommandIcon(Artwork::Glyph::Web));
    connect(web, &QAction::triggered, this,
            [this] { OpenLink(m_dialogs, this, QUrl(TInfoForm::MakerAddress())); });
    products->AddAction(web);
}

void TMainForm::buildStatusBar()
{
    statusBar()->setObjectName(u"StatusBar"_s);
    const int widths[3] = {300, 200, 0};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel;
        m_panels[i]->setObjectName(u"StatusPanel"_s + QString::number(i));
        m_panels[i]->setProperty("tag", 1);        // texts of the moment, set by code
        m_panels[i]->setTextFormat(Qt::PlainText); // they may name the user's files
        if (widths[i] > 0)
            m_panels[i]->setMinimumWidth(widths[i]);
        if (i > 0)
            m_panels[i]->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    m_progressBar = new QProgressBar;
    m_progressBar->setObjectName(u"ProgressBar"_s);
    m_progressBar->setMaximumHeight(16);
    m_progressBar->hide();
    statusBar()->addWidget(m_progressBar, 1);
}

// The windows made once at start and shown again and again, in the program's order.
void TMainForm::createDialogs()
{
    m_infoForm = new TInfoForm(this);
    connect(m_infoForm, &TInfoForm::linkRequested, this,
            [this](const QUrl &url) { OpenLink(m_dialogs, m_infoForm, url); });
    m_assistForm = new TAssistForm(this);
    m_waitForm = new TWaitForm(this);
    m_adTextForm = new TFormAdText(this);
    m_imgSelForm = new TImgSelForm(m_dialogs, this);
    m_motiveForm = new TMotiveForm(this);
    m_printForm = new TPrintForm(m_dialogs, m_printer, this);
    m_printShopForm = new TPrintShopForm(m_dialogs, this);
    m_helpWindow = std::make_unique<THelpWindow>();
    connect(m_helpWindow.get(), &THelpWindow::linkRequested, this,
            [this](const QUrl &url) { OpenLink(m_dialogs, m_helpWindow.get(), url); });
    m_motivesPage->SetDialogs(m_imgSelForm, m_motiveForm);
    m_projectCommands->SetAdTextForm(m_adTextForm);

    m_printController = new TPrintController({m_document.get(), &m_dialogs, m_printer, m_printForm,
                                              m_printShopForm, m_waitForm, this, m_pageEnvironment},
                                             this);
    m_motivesPage->SetPrinter(m_printer);
    connect(action(u"AcCalPrint"), &QAction::triggered, m_printController,
            &TPrintController::printCalendar);
    connect(action(u"AcCalSavePdf"), &QAction::triggered, m_printController,
            &TPrintController::saveCalendarAsPdf);
    connect(action(u"MenPrinterSetup"), &QAction::triggered, m_printController,
            &TPrintController::setUpPrinter);
    connect(m_dataPage, &TDataPage::printFrontPageRequested, m_printController,
            &TPrintController::printFrontPageWithSetup);
    connect(m_printController, &TPrintController::statusText, this,
            [this](const QString &text) { setStatusText(2, text); });
    // The previews take the new paper's proportions and orientation.
    connect(m_printController, &TPrintController::paperChanged, this, [this] {
        m_designPage->UpdatePreview();
        m_dataPage->UpdateFrontPage();
    });
    connect(action(u"AcCalPrintShop"), &QAction::triggered, m_printController,
            &TPrintController::saveForPrintShop);
    m_printController->applyPrintShopSettings(LoadPrintShopSettings());
    qApp->installEventFilter(this);
}

// --- state -----------------------------------------------------------------------------

void TMainForm::updateCaption()
{
    QString caption = u"Kelvo Pictarium"_s;
    if (m_document->isOpen() && !isBlank(m_document->album().Name))
        caption += u" - "_s + m_document->album().Name;
    // Qt shows "*" at the placeholder while the project has unsaved changes.
    setWindowTitle(caption + u"[*]"_s);
    setWindowModified(m_document->isOpen() && m_document->isModified());
}

void TMainForm::updateActions()
{
    const auto enable = [this](const char16_t *name, bool enabled) {
        action(name)->setEnabled(enabled);
    };
    const bool project = m_document->isOpen();
    const bool motivesActive = m_pageControl->currentIndex() == kPageMotives;
    const bool selection = m_motivesPage->SelectedCount() > 0;
    enable(u"AcCalSave", project);
    enable(u"AcCalSaveAs", project);
    enable(u"AcCalDelete", project);
    enable(u"AcCalPrint", project);
    enable(u"AcCalSavePdf", project);
    enable(u"AcCalPrintShop", project);
    enable(u"AcAddImages", project && motivesActive);
    enable(u"AcRemoveImage", project && selection && motivesActive);
    enable(u"AcEditImageDescr", project && selection && motivesActive);
    enable(u"AcFindPicture", project && motivesActive && m_motivesPage->FocusedPictureMissing());
    enable(u"AcEditAdText", project);
    const bool edit = focusedEdit() != nullptr;
    enable(u"AcEditCut", edit);
    enable(u"AcEditCopy", edit);
    enable(u"AcEditPaste", edit);
}

QString TMainForm::GetInfoText(int page)
{
    switch (page) {
    case kPageMotives:
        return Translate(
            u"InfoMotives"_s,
            u"Hier werden die Motive für Ihren Kalender verwaltet.\nVerwenden Sie die Funktionen "
            u"\"Bilder hinzufügen\" und \"Beschreibungen\" ändern, um den Kalender individuell "
            u"zu gestalten. Die Motive werden in der festgelegten Reihenfolge verwendet. Ziehen "
            u"Sie die Bilder an eine andere Stelle, wenn Sie die Reihenfolge verändern "
            u"möchten.\nEXIF- und/oder IPTC-Tags werden berücksichtigt, sofern die Bilder diese "
            u"Informationen enthalten."_s);
    case kPageDesign:
        return Translate(
            u"InfoLayout"_s,
            u"Hier wählen Sie das Layout Ihres Kalenders.\nMit den Linien ober- und unterhalb "
            u"des ausgewählten Kalenderelements können Sie durch Ziehen dessen Größe "
            u"verändern.\nHinweis:\nDie eingestellte Schriftgröße wird im Schriftartendialog "
            u"ignoriert, da sie relativ zur Größe des Papierformates berechnet wird."_s);
    case kPageData:
        return Translate(
            u"InfoData"_s,
            u"Hier werden u.a. die notwendigen Kalenderdaten festgelegt.\nInsbesondere wird "
            u"hier auch der Druckumfang (Anzahl der Kalenderblätter) festgelegt - je nachdem, "
            u"wie viele Motive verfügbar sind."_s);
    case kPageHolidays:
        return Translate(
            u"InfoHolidays"_s,
            u"An dieser Stelle können Sie Feiertage und eigene Termine festlegen, die im "
            u"Kalenderbereich erscheinen sollen. Dieser werden jedoch nur im Block-Modus mit "
            u"Text angezeigt."_s);
    default:
        return QString();
    }
}

void TMainForm::setStatusText(int panel, const QString &text)
{
    if (panel == 0 && text.isEmpty()) {
        showPageCaption(m_pageControl->currentIndex());
        return;
    }
    if (panel == 0)
        m_captionPage = -1;
    m_panels[panel]->setText(text);
}

// Remembered, so that a change of language can say it again in the new language.
void TMainForm::showPageCaption(int page)
{
    m_captionPage = page;
    m_panels[0]->setText(pageCaption(page));
}

void TMainForm::setProgress(int value, int maximum)
{
    m_progressBar->setMaximum(std::max(1, maximum));
    m_progressBar->setValue(value);
    m_progressBar->setVisible(maximum > 0);
}

void TMainForm::PageControlChange(int index)
{
    // A value typed on the page that is left counts.
    m_document->commitPendingEdits();
    showPageState(index);
}

// The status panel, help context, information text and actions of the page shown.
void TMainForm::showPageState(int index)
{
    const int contexts[] = {600, 200, 300, 800};
    if (index >= kPageMotives && index <= kPageHolidays)
        m_helpContext = contexts[index];
    if (index >= kPageMotives && index <= kPageData)
        showPageCaption(index);
    else if (m_captionPage >= 0)
        showPageCaption(m_captionPage); // the holidays page keeps the status panel
    m_infoText->setText(GetInfoText(index).replace(u"\r\n"_s, u"\n"_s));
    updateActions();
}

void TMainForm::setProjectTabsVisible(bool visible)
{
    for (const int page : {kPageDesign, kPageData, kPageHolidays})
        m_pageControl->setTabVisible(page, visible);
}

void TMainForm::updateMotiveCount()
{
    const int count = m_document->motiveCount();
    setStatusText(1,
                  FormatMessage(count == 0 ? Translate(u"NoMotivesYet"_s, u"noch keine Motive..."_s)
                                : count == 1 ? Translate(u"OneMotive"_s, u"%d Motiv"_s)
                                             : Translate(u"nMotives"_s, u"%d Motive"_s),
                                {QString::number(count)}));
}

void TMainForm::editAction(const char *slot)
{
    if (QWidget *edit = focusedEdit())
        QMetaObject::invokeMethod(edit, slot);
}

void TMainForm::showHelp(int context)
{
    m_helpWindow->ShowContext(context);
}

// --- life cycle ------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // After the window has painted, as the first activation does.
    if (m_firstActivate)
        QTimer::singleShot(0, this, &TMainForm::FirstActivation);
}

void TMainForm::FirstActivation()
{
    if (!m_firstActivate)
        return;
    m_firstActivate = false;
    // Once the window is up and painted: reading the rules is not part of the start.
    QTimer::singleShot(300, this, &TMainForm::tellHolidayRuleProblems);
    const QStringList projects = QDir(LastDir).entryList({u"*"_s + ProjectExtension}, QDir::Files);
    m_assistForm->SetChoice(projects.isEmpty() ? TAssistForm::Choice::NewProject
                                               : TAssistForm::Choice::OpenProject);
    if (!CommandLineFile.isEmpty())
        OpenProject(CommandLineFile);
    else if (ShowAssistantAtStart)
        ShowAssistant();
}

// Damaged lines of the holiday rules are named once, soon after the window has come up;
// the rules are read then, so that the holidays page opens without reading them.
void TMainForm::tellHolidayRuleProblems()
{
    const QList<THolidayRuleProblem> &problems = m_pageEnvironment.sources->rules().problems();
    if (problems.isEmpty())
        return;
    constexpr qsizetype shown = 10;
    QStringList lines;
    for (qsizetype i = 0; i < problems.size() && i < shown; ++i)
        lines << problems.at(i).text();
    if (problems.size() > shown)
        lines << Translate(u"MoreProblems"_s, u"... und %d weitere"_s)
                     .replace(u"%d"_s, QString::number(problems.size() - shown));
    m_dialogs.Tell(this, QMessageBox::Warning, Translate(u"Info"_s, u"Hinweis"_s),
                   Translate(u"HolidayRulesDamaged"_s,
                             u"Diese Zeilen der Feiertagsregeln können nicht gelesen werden; "
                             u"die übrigen Regeln gelten:\n\n%s"_s)
                       .replace(u"%s"_s, lines.join(u'\n')));
}

void TMainForm::ShowAssistant()
{
    m_assistForm->Prepare(ShowAssistantAtStart, m_projectCommands->proposedFirstMonth());
    const int result = m_dialogs.Run(m_assistForm);
    // The tick box counts however the assistant was closed.
    ShowAssistantAtStart = !m_assistForm->DontShowNextTime();
    if (result != QDialog::Accepted)
        return;
    switch (m_assistForm->Chosen()) {
    case TAssistForm::Choice::NewProject:
        if (m_projectCommands->newProject(m_assistForm->ProjectName(), m_assistForm->FirstMonth()))
            m_motivesPage->addPictures();
        break;
    case TAssistForm::Choice::OpenProject:
        m_projectCommands->openCalendar();
        break;
    case TAssistForm::Choice::Program:
        break;
    }
}

bool TMainForm::OpenProject(const QString &fileName)
{
    return m_projectCommands->openProject(fileName);
}

void TMainForm::OpenRequestedProject(const QString &fileName)
{
    // A request can arrive while a dialog runs its own event loop: it waits for the dialog.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, [this, fileName] { OpenRequestedProject(fileName); });
        return;
    }
    if (m_projectCommands->querySaveChanges())
        OpenProject(fileName);
}

void TMainForm::AcCalNewExecute()
{
    if (m_projectCommands->newCalendar())
        m_motivesPage->addPictures();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!m_projectCommands->querySaveChanges()) {
        event->ignore();
        return;
    }
    // One message is enough: both go to the same file.
    const TWriteResult settings = SaveSettings();
    const TWriteResult position = SaveWindowPosition(this);
    TellIfSettingsNotSaved(m_dialogs, this, settings.ok ? position : settings);
    m_helpWindow->close();
    event->accept();
}
