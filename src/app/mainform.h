#pragma once

#include "calendar/calendarsetup.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QTabWidget;
class TAssistForm;
class TCalendarDocument;
class TDataPage;
class TDesignPage;
class TFontDlg;
class TFormAdText;
class THelpWindow;
class THolidaysPage;
class TImgSelForm;
class TInfoForm;
class TMotiveForm;
class TMotivesPage;
class TNavBar;
class TNavBarGroup;
class TPrintController;
class TPrintForm;
class TPrintShopForm;
class TProgramPrinter;
class TProjectCommands;
class TUserDialogs;
class TWaitForm;
enum class TDocAspect;

// The main window: the navigation bar on the left, the four pages (motives, design,
// period and front page, holidays), the status bar, the menus and the actions with the
// rules that enable them. It owns the calendar document; the pages, the caption and the
// actions follow the document's signals. The commands live with their owners: the motive
// commands with the motives page, New/Open/Save/Save as/Delete in TProjectCommands,
// printing in TPrintController.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // `dialogs` answers every modal question; it outlives the window.
    explicit TMainForm(TUserDialogs &dialogs, QWidget *parent = nullptr);
    ~TMainForm() override;

    // What the window does at its first activation: damaged holiday rules named, then the
    // command-line file, or else the start assistant when it is switched on. Runs once.
    void FirstActivation();
    void ShowAssistant();
    static QString GetInfoText(int page);
    int HelpContext() const { return m_helpContext; }
    // Opens a project file as the assistant or the command line asks.
    bool OpenProject(const QString &fileName);
    // A project file handed over by a second start: opened through the usual save question
    // once no modal dialog is open any more.
    void OpenRequestedProject(const QString &fileName);
    // Asks the maker's server for the newest version and tells the user (webcommands.cpp).
    void CheckForUpdate(const QString &version);
    // Speaks the language of that file (empty: German) from now on, in every window, and
    // remembers the choice for the user.
    void SwitchLanguage(const QString &file);

    TCalendarDocument *Document() const { return m_document.get(); }
    // What the window's pages are prepared with: also what its print jobs get.
    const TPageEnvironment &PageEnvironment() const { return m_pageEnvironment; }
    TProjectCommands *ProjectCommands() const { return m_projectCommands; }
    TPrintController *PrintController() const { return m_printController; }
    TAssistForm *AssistForm() const { return m_assistForm; }
    TFormAdText *AdTextForm() const { return m_adTextForm; }
    TWaitForm *WaitForm() const { return m_waitForm; }
    TImgSelForm *ImgSelForm() const { return m_imgSelForm; }
    TMotiveForm *MotiveForm() const { return m_motiveForm; }
    TInfoForm *InfoForm() const { return m_infoForm; }
    THelpWindow *HelpWindow() const { return m_helpWindow.get(); }
    QTabWidget *PageControl() const { return m_pageControl; }
    TMotivesPage *MotivesPage() const { return m_motivesPage; }
    TDesignPage *DesignPage() const { return m_designPage; }
    TDataPage *DataPage() const { return m_dataPage; }
    THolidaysPage *HolidaysPage() const { return m_holidaysPage; }
    TFontDlg *FontDlg() const;
    TPrintForm *PrintForm() const { return m_printForm; }
    TProgramPrinter *ProgramPrinter() const { return m_printer; }

protected:
    // F1 in a dialog opens the help at that dialog's context.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // True when an undo or redo key pressed in a text field is the project's to handle.
    bool passesUndoKeyOn(QObject *watched, QEvent *event) const;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The handlers of the actions that need more than one command.
    void AcCalNewExecute();
    void PageControlChange(int index);
    void tellHolidayRuleProblems();

    // The window's action of that name.
    QAction *action(const char16_t *name) const;
    QAction *makeAction(const QString &name, const QString &text,
                        const QKeySequence &shortcut = {});
    void buildActions();
    void buildUndoActions();
    void buildMenus();
    void buildLanguageMenu(QMenu *menu);
    void buildNavBar();
    void buildStatusBar();
    void createDialogs();
    void connectDocument();
    void showPageState(int index);
    void documentChanged(TDocAspect aspect);
    void updateCaption();
    void updateActions();
    void updateUndoTexts();
    void updateMotiveCount();
    void setProjectTabsVisible(bool visible);
    void switchPage(int step);
    // Texts of the status bar's panels; an empty first panel shows the page's caption.
    void setStatusText(int panel, const QString &text);
    void showPageCaption(int page);
    void setProgress(int value, int maximum);
    void editAction(const char *slot);
    void showHelp(int context);

    TUserDialogs &m_dialogs;
    std::unique_ptr<TCalendarDocument> m_document;
    // What the window's pages and print jobs are prepared with.
    TPageEnvironment m_pageEnvironment;
    TProgramPrinter *m_printer;
    TNavBar *m_navBar = nullptr;
    TNavBarGroup *m_groupFunctions = nullptr;
    QLabel *m_infoText = nullptr;
    // Shared by the design page and the period page.
    mutable TFontDlg *m_fontDlg = nullptr; // see FontDlg()
    QTabWidget *m_pageControl;
    TMotivesPage *m_motivesPage;
    TDataPage *m_dataPage;
    TDesignPage *m_designPage;
    THolidaysPage *m_holidaysPage;
    TProjectCommands *m_projectCommands;
    TPrintController *m_printController = nullptr;
    QLabel *m_panels[3] = {};
    QProgressBar *m_progressBar = nullptr;
    int m_helpContext = 600;
    int m_captionPage = -1; // the page whose caption the first status panel shows
    bool m_firstActivate = true;
    QMetaObject::Connection m_focusConnection;

    TInfoForm *m_infoForm = nullptr;
    TAssistForm *m_assistForm = nullptr;
    TWaitForm *m_waitForm = nullptr;
    TFormAdText *m_adTextForm = nullptr;
    TImgSelForm *m_imgSelForm = nullptr;
    TMotiveForm *m_motiveForm = nullptr;
    TPrintShopForm *m_printShopForm = nullptr;
    TPrintForm *m_printForm = nullptr;
    // Without a parent, so that it stays usable while a dialog is open.
    std::unique_ptr<THelpWindow> m_helpWindow;
};
