#pragma once

#include "render/monthpage.h"

#include "widgets/paperpreview.h"

#include <QPixmap>

// The live preview of a calendar page: the page scaled into the control, keeping the
// paper's proportions. Everything it shows is painted by TMonthPage, the same code that
// prints. A click selects the element whose band lies at that height; two lines mark the
// selected element's top and bottom edge, and dragging one moves height between the
// element and its neighbour.
class TMonthDisplay : public TPaperPreview {
    Q_OBJECT
public:
    explicit TMonthDisplay(QWidget *parent = nullptr);

    TMonthPage &Page() { return m_page; }
    const TMonthPage &Page() const { return m_page; }

    // The lines at the top and bottom edge of the selected element. Each is a few pixels
    // high so that it is easy to grab; EdgeY is the edge it marks.
    QWidget *TopLine() const { return m_topLine; }
    QWidget *BottomLine() const { return m_bottomLine; }
    static int EdgeY(const QWidget *line);
    const TPageGeometry &Geometry() const { return m_geometry; }
    // Where the dotted line of a drag is drawn; -1 while no edge is dragged.
    int RubberBandY() const { return m_bandY; }

signals:
    // The user picked the element at `index` by clicking its band.
    void ElementSelected(int index);
    // A drag gave the element at `index` a new height.
    void SpaceChanged(int index, int newSpace);
    // After both SpaceChanged of one drag: the two elements' new heights.
    void SpacesMoved(int from, int fromSpace, int to, int toSpace);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeSelectionLines();
    // Where the page lies in the control: beside a print shop's bleed it is smaller.
    QPoint pageOffset() const;
    void click(int y);
    void lineMouseMove(QWidget *line, int y);
    void lineMouseUp(QWidget *line, int y);
    // Moves `units` of height from one element to another and reports both.
    void moveSpace(int from, int to, int units);
    QRect bandRect(int y) const;

    TMonthPage m_page;
    TPageGeometry m_geometry;
    QWidget *m_topLine;
    QWidget *m_bottomLine;
    bool m_pressed = false;
    // While dragging: the page as it was when the drag began, and the dotted line's place.
    QWidget *m_dragLine = nullptr;
    QPixmap m_dragBackground;
    int m_bandY = -1;
};
