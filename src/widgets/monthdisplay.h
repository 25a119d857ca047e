#pragma once

#include "render/monthpage.h"

#include <QWidget>

class QFrame;
class TProgramPrinter;

// The live preview of a calendar page: the page scaled into the control, keeping the
// paper's proportions, with two lines marking the selected element's band. Everything
// it shows is painted by TMonthPage, the same code that prints.
class TMonthDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TMonthDisplay(QWidget *parent = nullptr);

    TMonthPage &Page() { return m_page; }
    const TMonthPage &Page() const { return m_page; }

    // The printer whose paper the preview shows (not owned); without one an A4 sheet in
    // portrait at 300 dpi.
    void SetPrinter(TProgramPrinter *printer);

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
    TProgramPrinter *m_printer = nullptr;
    TPageGeometry m_geometry;
    QFrame *m_topLine;
    QFrame *m_bottomLine;
};
