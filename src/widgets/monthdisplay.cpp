#include "widgets/monthdisplay.h"

#include "widgets/sheetview.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The grab area of an edge line: the edge itself and two pixels either side.
constexpr int kGrabAbove = 2;
constexpr int kGrabHeight = 5;

// An edge of the selected element: a dashed line in the selection colour, easy to see on
// pictures and paper alike, with the vertical-resize cursor over its grab area.
class TEdgeLine : public QWidget {
public:
    // While its edge is dragged the line draws nothing, but stays shown: hiding it would
    // end its hold on the mouse.
    bool dragged = false;

    explicit TEdgeLine(QWidget *parent) : QWidget(parent)
    {
        setCursor(Qt::SplitVCursor);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (dragged)
            return;
        QPainter painter(this);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(0, kGrabAbove, width(), kGrabAbove);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        painter.drawLine(0, kGrabAbove, width(), kGrabAbove);
    }
};

} // namespace

TMonthDisplay::TMonthDisplay(QWidget *parent)
    : TPaperPreview(parent), m_topLine(new TEdgeLine(this)), m_bottomLine(new TEdgeLine(this))
{
    m_topLine->setObjectName(QStringLiteral("TopLine"));
    m_bottomLine->setObjectName(QStringLiteral("BottomLine"));
    m_topLine->installEventFilter(this);
    m_bottomLine->installEventFilter(this);
}

QPoint TMonthDisplay::pageOffset() const
{
    return SheetView(Paper(), size()).page.topLeft();
}

int TMonthDisplay::EdgeY(const QWidget *line)
{
    return line->y() + kGrabAbove;
}

void TMonthDisplay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_bandY >= 0) {
        // A drag step repaints only the strips of the old and the new dotted line (the
        // grabbed page is in device pixels).
        const qreal ratio = m_dragBackground.devicePixelRatio();
        painter.drawPixmap(
            QRectF(event->rect()), m_dragBackground,
            QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(m_topLine->x(), m_bandY, m_topLine->x() + m_topLine->width(), m_bandY);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawLine(m_topLine->x(), m_bandY, m_topLine->x() + m_topLine->width(), m_bandY);
        return;
    }
    const TPaperInfo paper = Paper();
    const TSheetView view = SheetView(paper, size());
    if (paper.sheet)
        DrawSheetBackground(painter, view);
    painter.save();
    painter.translate(view.page.topLeft());
    TPaintTarget target{&painter, true, view.page.size(), paper.size, paper.dpi, view.bleed};
    target.devicePixelRatio = devicePixelRatioF();
    m_geometry = m_page.Paint(target);
    painter.restore();
    if (paper.sheet)
        DrawSheetGuides(painter, view);
    placeSelectionLines();
}

// The selected element's band is marked by its top and bottom line; with no selection the
// lines stay where they were last placed.
void TMonthDisplay::placeSelectionLines()
{
    if (!m_geometry.valid || m_page.ActiveArea == teNone || m_dragLine)
        return;
    const int index = IndexOfType(m_page.Elements, m_page.ActiveArea);
    if (index < 0)
        return;
    const QRect band = m_geometry.bands[index].rect().translated(pageOffset());
    m_topLine->setGeometry(band.left(), band.top() - kGrabAbove, band.width(), kGrabHeight);
    m_bottomLine->setGeometry(band.left(), band.top() + band.height() - 1 - kGrabAbove,
                              band.width(), kGrabHeight);
    m_topLine->show();
    m_bottomLine->show();
    m_topLine->raise();
    m_bottomLine->raise();
}

// --- selecting a band ------------------------------------------------------------------

void TMonthDisplay::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TMonthDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clicked = m_pressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    m_pressed = false;
    if (clicked)
        click(event->position().toPoint().y());
}

// Only the height counts: a click beside the paper at the height of a band selects it,
// and so does a click on the band of an element that is not shown.
void TMonthDisplay::click(int y)
{
    const TPaperInfo paper = Paper();
    const QRect page = SheetView(paper, size()).page;
    y -= page.top();
    const TPageGeometry g = LayoutPage(m_page.Elements, m_page.Borders, m_page.FrameType,
                                       paper.size, true, page.size());
    if (!g.valid)
        return;
    for (int i = 0; i < ElementCount; ++i) {
        if (g.bands[i].Top <= y && y <= g.bands[i].Bottom) {
            m_page.ActiveArea = m_page.Elements[i].ElType;
            update();
            emit ElementSelected(i);
            return;
        }
    }
}

// --- dragging an edge ------------------------------------------------------------------

bool TMonthDisplay::eventFilter(QObject *watched, QEvent *event)
{
    auto *line = qobject_cast<QWidget *>(watched);
    if (line != m_topLine && line != m_bottomLine)
        return TPaperPreview::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton)
            lineMouseMove(line, line->mapToParent(mouse->position().toPoint()).y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            lineMouseUp(line, line->mapToParent(mouse->position().toPoint()).y());
        return true;
    }
    return TPaperPreview::eventFilter(watched, event);
}

QRect TMonthDisplay::bandRect(int y) const
{
    return QRect(m_topLine->x(), y, m_topLine->width() + 1, 1);
}

void TMonthDisplay::lineMouseMove(QWidget *line, int y)
{
    if (m_page.ActiveArea == teNone)
        return;
    const int k = IndexOfType(m_page.Elements, m_page.ActiveArea);
    if (k < 0)
        return;
    const int edge = EdgeY(line);
    const int units = RoundHalfEven(std::abs(edge - y) * m_geometry.pxToSpace);
    if (line == m_topLine) {
        if (y < edge && (k == 0 || units >= m_page.Elements[k - 1].Space))
            return;
        if (y >= EdgeY(m_bottomLine))
            return;
    } else {
        if (y > edge && (k == ElementCount - 1 || units >= m_page.Elements[k + 1].Space))
            return;
        if (y <= EdgeY(m_topLine))
            return;
    }
    if (!m_dragLine) {
        // The drag begins: keep the page as it is, so that each step only redraws the
        // strips the dotted line leaves and enters.
        m_dragLine = line;
        static_cast<TEdgeLine *>(line)->dragged = true;
        m_dragBackground = grab();
    } else {
        update(bandRect(m_bandY));
    }
    m_bandY = y;
    update(bandRect(m_bandY));
}

void TMonthDisplay::lineMouseUp(QWidget *line, int y)
{
    if (m_page.ActiveArea == teNone)
        return;
    const int k = IndexOfType(m_page.Elements, m_page.ActiveArea);
    if (k < 0)
        return;
    m_bandY = -1;
    m_dragLine = nullptr;
    m_dragBackground = QPixmap();
    const int edge = EdgeY(line);
    const int units = RoundHalfEven(std::abs(edge - y) * m_geometry.pxToSpace);
    if (line == m_topLine && k > 0) {
        if (y > edge)
            moveSpace(k, k - 1, units);
        else
            moveSpace(k - 1, k, units);
    } else if (line == m_bottomLine && k < ElementCount - 1) {
        if (y >= edge)
            moveSpace(k + 1, k, units);
        else
            moveSpace(k, k + 1, units);
    }
    static_cast<TEdgeLine *>(line)->dragged = false;
    repaint();
}

// No element gives more than it has, so the sum of the heights stays the same.
void TMonthDisplay::moveSpace(int from, int to, int units)
{
    const int moved = std::min(m_page.Elements[from].Space, units);
    m_page.Elements[from].Space -= moved;
    m_page.Elements[to].Space += moved;
    emit SpaceChanged(from, m_page.Elements[from].Space);
    emit SpaceChanged(to, m_page.Elements[to].Space);
    emit SpacesMoved(from, m_page.Elements[from].Space, to, m_page.Elements[to].Space);
}
