#pragma once

#include "calendar/calendarsetup.h"
#include "document/stepname.h"
#include "project/album.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <vector>

class TMotiveLoader;
class TThumb;
class TThumbList;

// What a change touched, so that each listener redraws only what shows it.
enum class TDocAspect {
    Title,       // the calendar's title
    Elements,    // order, ticks, heights and fonts of the page elements
    Layout,      // margins, fit switch, grid style, page frame, picture effect
    Period,      // start, end, first weekday
    FrontPage,   // title, text and fonts of the front page
    AdText,      // the line along every page's edge
    Holidays,    // what the month grids mark: holidays, own dates, week numbers, moon
    Motives,     // motives added, removed or moved
    MotiveTexts, // a motive's title or description
    Project,     // another project (or none) is open, or it was saved under a new name
};

enum class TMarginSide { Top, Left, Right, Bottom };

// The open calendar: the project's values, its motives (picture, title, description and
// thumbnail, in page order), the current motive, the file and the modified state. Every
// change goes through a method here and onto the undo stack; pages, previews, the caption
// and the actions listen to the signals and never to each other. Knows nothing of widgets.
class TCalendarDocument : public QObject {
    Q_OBJECT
public:
    explicit TCalendarDocument(QObject *parent = nullptr);
    ~TCalendarDocument() override;

    // --- the project -------------------------------------------------------------------
    bool isOpen() const { return m_open; }
    // The project's values; the defaults of a new project while none is open.
    const TAlbum &album() const { return m_album; }
    QString fileName() const { return m_album.FileName; }
    // Changed since it was opened or saved: a step of the undo stack between the saved
    // state and now changes the project file.
    bool isModified() const;
    QUndoStack *undoStack() { return &m_undo; }
    // The names of the steps Undo and Redo would take, in the language of the moment
    // (empty when there is none).
    QString undoStepName() const;
    QString redoStepName() const;

    // A new project of that name, with the values new calendars start with: its month grids
    // show the holidays of `holidayRegion` (empty: none), its first page is `firstMonth`.
    void newProject(const QString &name, const QString &holidayRegion = QString(),
                    const QDate &firstMonth = QDate::currentDate());
    // Takes a project read from its file and loads its motives with their thumbnails: the
    // first screen of them at once, the rest between the window's events (motivesLoading
    // tells how far). Pictures that no longer exist keep their places, marked missing.
    void openProject(TAlbum album);
    // Motives of the project opened are still being loaded.
    bool isLoadingMotives() const;
    // Loads the rest at once (before work on every motive, such as printing).
    void finishLoadingMotives();
    void closeProject();
    // Writes the project to its file when it is changed, or under a new name in any case
    // (which it keeps on success).
    TProjectFileResult save(const QLocale &regional);
    TProjectFileResult saveAs(const QString &fileName, const QLocale &regional);

    // Asks whoever edits a value that is typed but not yet confirmed to hand it over now:
    // before a save, a print, an export, a page change or closing.
    void commitPendingEdits();

    // --- motives -----------------------------------------------------------------------
    int motiveCount() const;
    // The picture as the project keeps it, and with the texts of its folder's library.
    QString motivePath(int index) const;
    TMotive motive(int index) const;
    // The entries the motive grid shows, in page order; only the document changes them.
    // While motives load, entries not loaded yet hold only the picture's name.
    TThumbList *motiveList() const { return m_motives.get(); }
    // The motive whose page the previews show; -1 without motives.
    int currentMotive() const { return m_current; }
    void setCurrentMotive(int index);
    // The pictures of motives whose file is gone, in page order.
    QStringList missingPictures() const;
    // The calendar's pages for the motives, the start and the end.
    int pageCount() const;

    // Adds pictures before `at` (or after the last motive). A prepared entry per path
    // (from the picture selection) is taken as it is; without one the document makes it.
    void insertMotives(int at, const QStringList &paths,
                       std::vector<std::unique_ptr<TThumb>> entries = {});
    void removeMotives(QList<int> indexes);
    // Moves the selected motives before `dropIndex`; returns where the first one lands.
    int moveMotives(const QList<int> &selected, int dropIndex);
    // Writes the texts to the motive's entry and to its folder's library.
    void setMotiveTexts(int index, const QString &title, const QStringList &description);
    // Points a motive to its picture's new place (a picture that was moved or renamed).
    // Every other motive whose picture is gone and whose file name is found in the same
    // folder moves along. A picture keeps the texts the new folder's library has for it;
    // where it has none, the motive's texts are carried there. Returns the number of
    // motives pointed to new places (0 when `picture` is no file).
    int relinkMotives(int index, const QString &picture);

    // --- values ------------------------------------------------------------------------
    void setTitle(const QString &title);
    // False, changing nothing, when the margins would leave the page no room.
    bool setMargin(TMarginSide side, double percent);
    void setElementChecked(int row, bool checked);
    void moveElement(int from, int to);
    // Height moved between two elements by dragging an edge.
    void setElementSpaces(int first, int firstSpace, int second, int secondSpace);
    void resetElementSizes();
    void setElementFont(int row, const TFont &font);
    void setFitImages(bool on);
    void setFillImages(bool on);
    void setCalendarStyle(int style);
    void setFrameType(int type);
    void setPictureEffect(const QString &name);
    void setStartDate(const QDate &date);
    void setPeriodEnd(TPeriodEnd end);
    void setWeekday1Monday(bool monday);
    void setFrontPageTitle(const QString &title);
    void setFrontPageText(const QStringList &lines);
    void setFrontPageTitleFont(const TFont &font);
    void setFrontPageTextFont(const TFont &font);
    void setAdText(const QString &text);
    void setUseHolidays(bool use);
    void setHolidayRegion(const QString &region);
    void setCalendarFiles(const QList<TCalendarFile> &files);
    void setWeekNumbers(bool show);
    void setMoonPhases(bool show);

    // Whether margins leave the page room: none negative, opposite ones below 100 %.
    static bool MarginsLeaveRoom(const TAlbum &album);

signals:
    void changed(TDocAspect aspect);
    void modifiedChanged(bool modified);
    void currentMotiveChanged(int index);
    // See commitPendingEdits().
    void pendingEditsRequested();
    // While a project's motives load: `done` of `count` are loaded (done == count: all).
    void motivesLoading(int done, int count);
    // A motive's texts are set but could be written neither into the picture's library nor
    // into this user's: they last only as long as this session.
    void motiveTextsNotStored(const QString &picturePath);
    // Another program keeps the picture's library locked: the texts wait in this user's
    // library and go to the folder's once it is free (tried again every few seconds, and at
    // the folder's next opening). `lockHolder` is that program's process id, 0 if unknown.
    void motiveTextsPending(const QString &picturePath, qint64 lockHolder);
    // The picture's library has no room (its disk is full): the texts are kept in this
    // user's library `keptIn` and go to the folder's at its next opening that has room.
    void motiveTextsKeptForFolder(const QString &picturePath, const QString &keptIn);

private:
    friend class TValuesCommand;
    friend class TInsertMotivesCommand;
    friend class TRemoveMotivesCommand;
    friend class TReorderMotivesCommand;
    friend class TMotiveTextsCommand;
    friend class TSwapMotivesCommand;

    // Pushes one undoable change of the project's values; changes that leave the values
    // as they are push nothing. Changes with the same `mergeKey` in a row (typing) become
    // one step.
    void changeValues(const TStepName &name, TDocAspect aspect,
                      const std::function<void(TAlbum &)> &change, int mergeKey = -1);
    void applyValues(const TAlbum &values, TDocAspect aspect);
    TProjectFileResult write(const QLocale &regional, bool always);
    // One value of the project: a step when it differs.
    template<typename T>
    void setField(T TAlbum::*field, const T &value, const TStepName &name, TDocAspect aspect,
                  int mergeKey = -1);

    // The motive list and the project's picture paths change together, here only.
    void insertEntries(const QList<int> &positions, std::vector<std::unique_ptr<TThumb>> &entries,
                       const QStringList &paths);
    std::vector<std::unique_ptr<TThumb>> takeEntries(const QList<int> &positions,
                                                     QStringList *paths);
    void reorderEntries(const QList<int> &order);
    // Puts each held entry and path in the place of the one at its position, handing
    // back the ones it replaced.
    void swapEntries(const QList<int> &positions, std::vector<std::unique_ptr<TThumb>> &entries,
                     QStringList &paths);
    void applyMotiveTexts(int index, const QString &title, const QStringList &description);
    void motivesChanged();
    void storePendingTexts();

    void replaceProject(TAlbum album, bool open);
    void announceProject();
    void updateModified();
    void clampCurrent();

    TAlbum m_album;
    bool m_open = false;
    const std::unique_ptr<TThumbList> m_motives; // one object for the document's life
    TMotiveLoader *m_loader;                     // fills m_motives while a project opens
    int m_current = -1;
    QUndoStack m_undo;
    bool m_modified = false;
    QSet<QString> m_pendingTextFolders; // whose texts wait for a locked library
    QTimer m_pendingTextsRetry;
};
