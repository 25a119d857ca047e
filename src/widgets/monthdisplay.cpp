#include "widgets/monthdisplay.h"

#include <QFrame>
#include <QPainter>

namespace {

QFrame *selectionLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setCursor(Qt::SplitVCursor);
    line->hide();
    return line;
}

} // namespace

TMonthDisplay::TMonthDisplay(QWidget *parent)
    : TPaperPreview(parent), m_topLine(selectionLine(this)), m_bottomLine(selectionLine(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TMonthDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TPaperInfo paper = Paper();
    m_geometry = m_page.Paint(TPaintTarget{&painter, true, size(), paper.size, paper.dpi});
    placeSelectionLines();
}

// The selected element's band is marked by its top and bottom line; with no selection the
// lines stay where they were last placed.
void TMonthDisplay::placeSelectionLines()
{
    if (!m_geometry.valid || m_page.ActiveArea == teNone)
        return;
    const int index = IndexOfType(m_page.Elements, m_page.ActiveArea);
    if (index < 0)
        return;
    const TRectL &band = m_geometry.bands[index];
    m_topLine->setGeometry(band.Left, band.Top, band.width(), 1);
    m_bottomLine->setGeometry(band.Left, band.Bottom - 1, band.width(), 1);
    m_topLine->show();
    m_bottomLine->show();
}

void TMonthDisplay::PrintPage(QPainter &painter, QSize paper, QSizeF dpi)
{
    m_page.Paint(TPaintTarget{&painter, false, {}, paper, dpi});
}
