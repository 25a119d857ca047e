#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class TAssistForm;
class TDataPage;
class TDesignPage;
class TFontDlg;
class TPrintForm;
struct TCalendarJob;
struct TJobReport;
struct TPrintRange;
class TFormAdText;
class THelpWindow;
class THolidaysPage;
class TImgSelForm;
class TInfoForm;
class TMotiveForm;
class TMotivesPage;
class TNavBar;
class TNavBarGroup;
class TProgramPrinter;
class TUserDialogs;
class TWaitForm;

// The main window: the navigation bar on the left, the four pages (motives, design,
// period and front page, holidays), the status bar, the menus and the actions with the
// rules that enable them. The project commands (New, Open, Save, Save as, Delete) live in
// projectcommands.cpp.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // `dialogs` answers every modal question; it outlives the window.
    explicit TMainForm(TUserDialogs &dialogs, QWidget *parent = nullptr);
    ~TMainForm() override;

    // What the window does at its first activation: the command-line file, or else the
    // start assistant when it is switched on. Runs once.
    void FirstActivation();
    void ShowAssistant();
    void UpdateCaption();
    void UpdateActions();
    void PageControlChange(int index);
    static QString GetInfoText(int page);
    int HelpContext() const { return m_helpContext; }

    // The project commands. Each returns whether it went through.
    bool QuerySaveChanges();
    bool AcCalNewExecute();
    bool AcCalOpenExecute();
    bool AcCalSaveExecute();
    bool AcCalSaveAsExecute();
    bool AcCalDeleteExecute();
    bool NewProject(const QString &name);
    bool OpenProject(const QString &fileName);
    // The motives (motivecommands.cpp).
    void AcAddImagesExecute();
    void AcRemoveImageExecute();
    void AcEditImageDescrExecute();
    // Builds the motive grid from the project's pictures; drops those that no longer
    // exist from the project.
    void LoadMotives();
    // Own motives dropped before `dropIndex`, and files dropped from other programs.
    void AlbViewDragDrop(int dropIndex);
    void AlbViewFilesDropped(const QStringList &paths, int dropIndex);
    // Where pictures that must be copied first come from (optical discs, write-protected
    // cards); tests stand in a folder of their own.
    std::function<bool(const QString &folder)> IsReadOnlyMedia;
    void AcEditAdTextExecute();
    // Asks the maker's server for the newest version and tells the user (webcommands.cpp).
    void CheckForUpdate(const QString &version);
    // Printing and the PDF of the calendar (printcommands.cpp).
    void AcCalPrintExecute();
    void AcCalSavePdfExecute();
    void PrintFrontPage();
    void BtnPrintFrontpageClick();
    void MenFilePrinterSetupClick();
    void UpdateMotiveCount();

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
    TFontDlg *FontDlg() const { return m_fontDlg; }
    TPrintForm *PrintForm() const { return m_printForm; }
    TProgramPrinter *ProgramPrinter() const { return m_printer; }

signals:
    // A page of a print job or PDF is about to be drawn: its number in the calendar.
    void printPageStarted(int page);

protected:
    // F1 in a dialog opens the help at that dialog's context.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's action of that name.
    QAction *action(const char16_t *name) const;
    QAction *makeAction(const QString &name, const QString &text,
                        const QKeySequence &shortcut = {});
    void buildActions();
    void buildMenus();
    void buildNavBar();
    void buildStatusBar();
    void createDialogs();
    void setProjectTabsVisible(bool visible);
    void setStatusText(int panel, const QString &text);
    // Brings every control into line with the project that is open (or none).
    void showProject();
    // Forgets the open project without writing it.
    void releaseProject();
    // Adds pictures after the motives or before `insertAt`, copying those that lie on
    // read-only media into the Images folder first.
    void addPictures(const QStringList &paths, int insertAt);
    QString copyFromReadOnlyMedia(const QString &path, QStringList &failed);
    // One message listing the pictures that could not be copied.
    void reportCopyFailures(const QStringList &failed);
    void setProgress(int value, int maximum);
    void editAction(const char *slot);
    // Shows the print dialog; the pages it chose, or nothing when it was cancelled or the
    // project has no motives.
    std::optional<TPrintRange> askPrintRange();
    // The project's pages from motive `first` to `last`, the first in `firstMonth`, with
    // the texts the motive grid shows.
    TCalendarJob calendarJob(int first, int last, const QDate &firstMonth) const;
    // Runs `work` on another thread while the wait window shows the page lines and can
    // stop the job before its next page; the window stays responsive but takes no input.
    TJobReport runWithWaitWindow(
        const QString &firstLine,
        const std::function<TJobReport(const std::function<bool(int index)> &beforePage)> &work);
    // Tells the user that a job failed, and which pictures were missing from it.
    void reportJob(const TJobReport &report, const QString &failureText);
    void showHelp(int context);

    TUserDialogs &m_dialogs;
    TProgramPrinter *m_printer;
    TNavBar *m_navBar = nullptr;
    TNavBarGroup *m_groupFunctions = nullptr;
    QLabel *m_infoText = nullptr;
    // Shared by the design page and the period page.
    TFontDlg *m_fontDlg;
    QTabWidget *m_pageControl;
    TMotivesPage *m_motivesPage;
    TDataPage *m_dataPage;
    TDesignPage *m_designPage;
    THolidaysPage *m_holidaysPage;
    QLabel *m_panels[3] = {};
    QProgressBar *m_progressBar = nullptr;
    int m_helpContext = 600;
    bool m_firstActivate = true;

    TInfoForm *m_infoForm = nullptr;
    TAssistForm *m_assistForm = nullptr;
    TWaitForm *m_waitForm = nullptr;
    TFormAdText *m_adTextForm = nullptr;
    TImgSelForm *m_imgSelForm = nullptr;
    TMotiveForm *m_motiveForm = nullptr;
    TPrintForm *m_printForm = nullptr;
    // Without a parent, so that it stays usable while a dialog is open.
    std::unique_ptr<THelpWindow> m_helpWindow;
};
