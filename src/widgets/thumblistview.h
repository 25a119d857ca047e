#pragma once

#include "thumbs/screenthumbnails.h"
#include "thumbs/thumblist.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

class QMimeData;

// What each cell of the grid shows.
enum TDisplayInfo { doFileName, doFileSize, doFileDate, doImageSize, doDescr, doOrder };
using TDisplayOptions = QList<TDisplayInfo>;
enum TThumbStyle { tsNone, tsSingle, tsLowered, tsRaised };

// The entries of one thumbnail list as a grid of equal cells: the thumbnail, up to four
// text lines and, optionally, the motive title and description beside it. The view owns
// its list, follows the list's scan, keeps a multiple selection, takes mouse and keyboard,
// and drags its entries within the grid (its owner reorders them) or out of the program
// as files.
//
// Indexes are those of the shown list. Sizes are in device-independent pixels.
class TThumbListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int Margin = 5;
    // The cell of a thumbnail: an 80-pixel picture band and its frame.
    static constexpr int CellCore = 92;
    static constexpr int DescriptionWidth = 154;
    // Where the pointer scrolls the grid during a drag.
    static constexpr int DragScrollZone = 25;

    explicit TThumbListView(QWidget *parent = nullptr);
    ~TThumbListView() override;

    // --- properties --------------------------------------------------------------------
    TDisplayOptions DisplayOptions() const { return m_displayOptions; }
    void SetDisplayOptions(const TDisplayOptions &options);
    bool Shows(TDisplayInfo info) const { return m_displayOptions.contains(info); }
    TSortOrder SortOrder() const { return m_sortOrder; }
    void SetSortOrder(TSortOrder order);
    TThumbStyle ThumbStyle() const { return m_thumbStyle; }
    void SetThumbStyle(TThumbStyle style);

    bool VirtualAdd = false; // the list keeps images; nothing is released on scrolling
    // Own entries dropped within the grid are handed to entriesDropped (the owner reorders
    // what the grid shows); without it a drag within the grid is refused.
    bool ForwardOwnDrops = false;
    bool OLEDragDrop = false;     // a drag carries the selected files to other programs
    bool AcceptFileDrops = false; // files dropped from other programs go to filesDropped
    // For a shown list of entries from many folders: the file of the entry at an index.
    std::function<QString(int index)> PathOfEntry;
    // A warning about the entry at an index (a picture that will print blurred), shown as
    // a sign on its cell and in its tooltip; empty for none.
    std::function<QString(int index)> WarningOfEntry;
    // A short note on the entry at an index ("ohne Seite"), written across its picture,
    // which is shown faded, and repeated in its tooltip; empty for none.
    std::function<QString(int index)> NoteOfEntry;

    // --- the list ----------------------------------------------------------------------
    TThumbList *ThumbList() const { return m_list; }
    QString Folder() const { return m_folder; }
    // Shows a folder: its library at once, then what its scan finds.
    void OpenFolder(const QString &folder);
    void CloseFolder();
    // Shows a list that someone else owns and changes (the project's motives); the grid
    // follows its events until it shows something else. Null shows nothing.
    void ShowList(TThumbList *list);
    // The owner changed the shown list outside the grid: counts and layout anew.
    void EntriesChanged();
    bool Scanning() const { return m_list && m_list->Scanning(); }

    int Count() const;
    TThumb *Thumbs(int index) const;
    int IndexOfName(const QString &name) const;
    // The full path of an entry's file (empty when unknown).
    QString FilePath(int index) const;

    // --- selection ---------------------------------------------------------------------
    int ItemIndex() const { return m_itemIndex; }
    int SelCount() const { return m_selCount; }
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    void Select(int index);
    void SelectAll();
    void DeselectAll();
    void SelectRange(int from, int to, bool value);
    TThumb *SelectedThumb() const;
    // The selected indexes in order.
    QList<int> SelectedIndexes() const;

    // --- geometry ----------------------------------------------------------------------
    void UpdateLayout();
    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    QSize CellSize() const { return {m_colWidth, m_rowHeight}; }
    int TopRow() const;
    int VisibleRows() const;
    // The entry under a point of the viewport; Count() for the free cell after the last
    // entry; -1 elsewhere.
    int ItemAt(const QPoint &point) const;
    QRect CellRect(int index) const;
    // The band of a cell its picture is centred in (ThumbnailSide high).
    QRect PictureRect(int index) const;
    bool IsItemVisible(int index) const;
    void MakeVisible(int index);
    void InvalidateItem(int index);

    // --- drop marker -------------------------------------------------------------------
    int DropIndex() const { return m_dropIndex; }
    void ShowDropMarker(const QPoint &point);
    void HideDropMarker();
    // Whether own entries may be dropped before `target`: not where they already are.
    bool CanDropOwnAt(int target) const;

    // What a drag of the selected entries carries.
    QMimeData *SelectionMimeData() const;
    // Whether the data was dragged from this grid.
    bool IsOwnDrag(const QMimeData *data) const;

signals:
    void thumbChanged(); // ItemIndex changed
    void clicked();
    void doubleClicked();
    void delKeyPressed();
    void listChanged(TThumbNotifyType type, int index);
    void progress(int percent);
    void entriesDropped(int dropIndex);                         // with ForwardOwnDrops
    void filesDropped(const QStringList &paths, int dropIndex); // with AcceptFileDrops

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void makeList();
    void attachList(TThumbList *list);
    void releaseList();
    void resetState();
    void listChange(TThumbNotifyType type, int index);
    void releaseHiddenThumbnails();
    void paintCell(QPainter &painter, int index, const QRect &cell);
    // The cell within its frame lines.
    QRect interior(const QRect &cell) const;
    int pictureBandWidth() const;
    // What a cell shows of an entry on a screen of this device pixel ratio, with that ratio.
    QImage shownPicture(int index, const TThumb &thumb, qreal ratio);
    QString warningOf(int index) const;
    QString noteOf(int index) const;
    void paintDropMarker(QPainter &painter);
    int lineHeight() const;
    void setItemIndex(int index);
    void startDrag();
    void refreshSelected();
    void dragScrollStep();
    bool acceptsDrag(const QMimeData *data) const;

    TThumbList *m_list = nullptr; // the own list, or one shown for its owner
    std::unique_ptr<TThumbList> m_ownList;
    QString m_folder;
    TDisplayOptions m_displayOptions{doFileName, doFileSize, doFileDate, doImageSize, doDescr};
    TSortOrder m_sortOrder = soNone;
    TThumbStyle m_thumbStyle = tsRaised;
    QColor m_thumbBackground;

    int m_colWidth = 2 * Margin + CellCore;
    int m_rowHeight = 2 * Margin + CellCore;
    int m_colCount = 1;
    int m_rowCount = 0;
    int m_itemIndex = -1;
    int m_selCount = 0;
    int m_anchor = 0;
    int m_dropIndex = -1;
    int m_firstVisible = 0;

    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_dragStarted = false;
    QTimer m_dragScrollTimer;
    int m_dragScrollDirection = 0;
    TScreenThumbnails m_screenThumbnails;
};
