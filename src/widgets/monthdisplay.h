#pragma once

#include "render/monthpage.h"

#include "widgets/paperpreview.h"

class QFrame;

// The live preview of a calendar page: the page scaled into the control, keeping the
// paper's proportions, with two lines marking the selected element's band. Everything
// it shows is painted by TMonthPage, the same code that prints.
class TMonthDisplay : public TPaperPreview {
    Q_OBJECT
public:
    explicit TMonthDisplay(QWidget *parent = nullptr);

    TMonthPage &Page() { return m_page; }
    const TMonthPage &Page() const { return m_page; }

    // Draws the page for a printer or any paint device at its resolution.
    void PrintPage(QPainter &painter, QSize paper, QSizeF dpi);

    // The lines at the top and bottom edge of the selected element (for dragging).
    QFrame *TopLine() const { return m_topLine; }
    QFrame *BottomLine() const { return m_bottomLine; }
    const TPageGeometry &Geometry() const { return m_geometry; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeSelectionLines();

    TMonthPage m_page;
    TPageGeometry m_geometry;
    QFrame *m_topLine;
    QFrame *m_bottomLine;
};
