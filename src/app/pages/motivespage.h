#pragma once

#include <QWidget>

#include <functional>

class QStatusBar;
class TCalendarDocument;
class TImgSelForm;
class TMotiveForm;
class TProgramPrinter;
class TThumbListView;
class TUserDialogs;
enum class TDocAspect;

// The motives page: the document's motives in page order as a grid of thumbnails with
// their titles and descriptions, and the commands on them: adding pictures through the
// picture selection, removing the marked motives, describing them in the motive dialog,
// reordering by dragging, and pictures dropped from a file manager. The grid's focused
// motive is the document's current motive.
class TMotivesPage : public QWidget {
    Q_OBJECT
public:
    TMotivesPage(TCalendarDocument &document, TUserDialogs &dialogs, QWidget *parent = nullptr);

    // The dialogs the commands show; made after the page.
    void SetDialogs(TImgSelForm *pictureSelection, TMotiveForm *motiveForm);
    // The output whose paper decides which motives' pictures will print blurred: those get
    // a warning sign in the grid.
    void SetPrinter(TProgramPrinter *printer);

    TThumbListView *AlbView() const { return m_albView; }
    int MotiveCount() const;
    int SelectedCount() const;

    // The commands. Each does nothing without an open project.
    void addPictures();
    void removeSelected();
    void describeSelected();
    // Asks where the focused motive's picture is now (see FindMotivePicture).
    void findPicture();
    // Whether the focused motive's picture is gone.
    bool FocusedPictureMissing() const;
    // Own motives dropped before `dropIndex`, and files dropped from other programs.
    void AlbViewDragDrop(int dropIndex);
    void AlbViewFilesDropped(const QStringList &paths, int dropIndex);

    // Where pictures that must be copied first come from (optical discs, write-protected
    // cards); tests stand in a folder of their own.
    std::function<bool(const QString &folder)> IsReadOnlyMedia;

signals:
    void selectionChanged();
    // A text for a panel of the window's status bar, and the progress of long work
    // (hidden when `maximum` is 0).
    void statusText(int panel, const QString &text);
    void progress(int value, int maximum);

private:
    void documentChanged(TDocAspect aspect);
    void showCurrentMotive(int index);
    // The picture's path, or that of its copy when it lies on read-only media (empty when
    // the copy failed; the failure is added to `failed`).
    QString usablePath(const QString &path, bool copy, QStringList &failed);
    // One message listing the pictures that could not be copied.
    void reportCopyFailures(const QStringList &failed);

    TCalendarDocument &m_document;
    TUserDialogs &m_dialogs;
    TThumbListView *m_albView;
    TImgSelForm *m_pictureSelection = nullptr;
    TMotiveForm *m_motiveForm = nullptr;
    bool m_printerAsked = false; // the printer is being built for the grid's warnings
};
