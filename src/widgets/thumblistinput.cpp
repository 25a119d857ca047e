// The thumbnail grid's selection, mouse, keyboard and drag and drop.
#include "widgets/thumblistview.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Marks a drag of a grid's own entries: the process and the grid it came from.
const QString OwnEntriesMime = u"application/x-kelvo-pictarium-thumbs"_s;

QByteArray ownDragTag(const TThumbListView *view)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(view));
}

bool plainClick(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// --- selection -------------------------------------------------------------------------

bool TThumbListView::Selected(int index) const
{
    const TThumb *thumb = Thumbs(index);
    return thumb && thumb->Selected;
}

void TThumbListView::SetSelected(int index, bool selected)
{
    TThumb *thumb = Thumbs(index);
    if (!thumb || thumb->Selected == selected)
        return;
    thumb->Selected = selected;
    m_selCount = std::clamp(m_selCount + (selected ? 1 : -1), 0, Count());
    InvalidateItem(index);
}

void TThumbListView::Select(int index)
{
    // The focused entry is selected again when it lost its mark (after DeselectAll).
    if (index < 0 || index >= Count() || (index == m_itemIndex && Selected(index)))
        return;
    SelectRange(0, Count() - 1, false);
    SetSelected(index, true);
    m_anchor = index;
    m_itemIndex = index;
    emit thumbChanged();
    MakeVisible(index);
}

void TThumbListView::SelectAll()
{
    SelectRange(0, Count() - 1, true);
}

void TThumbListView::DeselectAll()
{
    SelectRange(0, Count() - 1, false);
    m_itemIndex = -1;
    m_selCount = 0;
}

void TThumbListView::SelectRange(int from, int to, bool value)
{
    if (from > to)
        std::swap(from, to);
    for (int i = std::max(0, from); i <= to && i < Count(); ++i)
        SetSelected(i, value);
}

TThumb *TThumbListView::SelectedThumb() const
{
    if (TThumb *focused = Thumbs(m_itemIndex))
        return focused;
    if (m_selCount == 1) {
        for (int i = 0; i < Count(); ++i) {
            if (Selected(i))
                return Thumbs(i);
        }
    }
    return nullptr;
}

QList<int> TThumbListView::SelectedIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < Count(); ++i) {
        if (Selected(i))
            indexes.append(i);
    }
    return indexes;
}

void TThumbListView::setItemIndex(int index)
{
    const int old = m_itemIndex;
    m_itemIndex = index;
    if (old != index)
        emit thumbChanged();
}

// Exactly the range between the anchor and the focused entry is selected.
static void selectOnlyRange(TThumbListView &view, int anchor, int focus)
{
    for (int i = 0; i < view.Count(); ++i)
        view.SetSelected(i, i >= std::min(anchor, focus) && i <= std::max(anchor, focus));
}

// --- mouse -----------------------------------------------------------------------------

void TThumbListView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    m_pressPos = event->position().toPoint();
    m_pressed = event->button() == Qt::LeftButton;
    m_dragStarted = false;
    const int old = m_itemIndex;
    const int index = ItemAt(m_pressPos);
    m_itemIndex = index;
    if (index >= 0 && index < Count()) {
        if (event->modifiers() & Qt::ShiftModifier) {
            selectOnlyRange(*this, m_anchor, index);
        } else if (plainClick(event->modifiers()) && !Selected(index)) {
            SelectRange(0, Count() - 1, false);
            SetSelected(index, true);
            m_anchor = index;
        }
    }
    if (m_itemIndex != old)
        emit thumbChanged();
}

void TThumbListView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (m_dragStarted) {
        m_dragStarted = false;
        return;
    }
    const int index = ItemAt(event->position().toPoint());
    setItemIndex(index < Count() ? index : -1);
    if (m_itemIndex < 0) {
        DeselectAll();
    } else if (event->modifiers() & Qt::ControlModifier) {
        SetSelected(m_itemIndex, !Selected(m_itemIndex));
        m_anchor = m_itemIndex;
    } else if (plainClick(event->modifiers()) && event->button() == Qt::LeftButton &&
               Selected(m_itemIndex) && m_selCount >= 2) {
        SelectRange(0, Count() - 1, false);
        SetSelected(m_itemIndex, true);
        m_anchor = m_itemIndex;
    }
    emit clicked();
}

void TThumbListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || m_dragStarted || m_selCount == 0 || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() <
        QApplication::startDragDistance())
        return;
    m_dragStarted = true;
    startDrag();
}

void TThumbListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    emit doubleClicked();
}

// --- keyboard --------------------------------------------------------------------------

void TThumbListView::keyPressEvent(QKeyEvent *event)
{
    const int count = Count();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit doubleClicked();
        return;
    case Qt::Key_Delete:
        emit delKeyPressed();
        return;
    case Qt::Key_F5:
        refreshSelected();
        return;
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier) {
            SelectAll();
            return;
        }
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_Left:
        target = m_itemIndex - 1;
        break;
    case Qt::Key_Right:
        target = m_itemIndex + 1;
        break;
    case Qt::Key_Up:
        target = m_itemIndex - m_colCount;
        break;
    case Qt::Key_Down:
        target = m_itemIndex + m_colCount;
        break;
    case Qt::Key_PageUp:
        target = std::max(0, m_itemIndex - VisibleRows() * m_colCount);
        break;
    case Qt::Key_PageDown:
        target = std::min(count - 1, m_itemIndex + VisibleRows() * m_colCount);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (target < 0 || target >= count) {
        event->accept();
        return;
    }
    const int old = m_itemIndex;
    m_itemIndex = target;
    MakeVisible(target);
    if (event->modifiers() & Qt::ShiftModifier) {
        selectOnlyRange(*this, m_anchor, target);
    } else {
        SelectRange(0, count - 1, false);
        SetSelected(target, true);
        m_anchor = target;
    }
    if (old != target)
        emit thumbChanged();
}

// F5 makes the thumbnails of the selected entries anew; titles and descriptions stay.
void TThumbListView::refreshSelected()
{
    if (!m_list)
        return;
    if (m_selCount > 1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (const int i : SelectedIndexes())
            m_list->RefreshThumb(*Thumbs(i), true, FilePath(i));
        QApplication::restoreOverrideCursor();
        viewport()->update();
    } else if (TThumb *thumb = Thumbs(m_itemIndex)) {
        m_list->RefreshThumb(*thumb, true, FilePath(m_itemIndex));
        InvalidateItem(m_itemIndex);
    }
}

// --- dragging --------------------------------------------------------------------------

QMimeData *TThumbListView::SelectionMimeData() const
{
    auto *data = new QMimeData;
    data->setData(OwnEntriesMime, ownDragTag(this));
    if (OLEDragDrop) {
        QList<QUrl> urls;
        for (const int i : SelectedIndexes()) {
            const QString path = FilePath(i);
            if (!path.isEmpty())
                urls.append(QUrl::fromLocalFile(path));
        }
        data->setUrls(urls);
    }
    return data;
}

bool TThumbListView::IsOwnDrag(const QMimeData *data) const
{
    return data && data->data(OwnEntriesMime) == ownDragTag(this);
}

void TThumbListView::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(SelectionMimeData());
    if (const TThumb *thumb = SelectedThumb(); thumb && !thumb->Image.isNull())
        drag->setPixmap(QPixmap::fromImage(
            thumb->Image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Files leave the program as copies unless the user drags without Ctrl to a folder:
    // what a file manager does with the drop is the file manager's business.
    Qt::DropActions actions = Qt::CopyAction;
    Qt::DropAction preferred = Qt::CopyAction;
    if (OLEDragDrop && !(QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) {
        actions |= Qt::MoveAction;
        preferred = Qt::MoveAction;
    }
    drag->exec(actions, preferred);
    m_dragScrollTimer.stop();
    HideDropMarker();
    UpdateLayout();
    viewport()->update();
}

bool TThumbListView::CanDropOwnAt(int target) const
{
    return target >= 0 && target != m_itemIndex && target != m_itemIndex + 1;
}

bool TThumbListView::acceptsDrag(const QMimeData *data) const
{
    if (IsOwnDrag(data))
        return ForwardOwnDrops;
    return AcceptFileDrops && data && data->hasUrls();
}

void TThumbListView::ShowDropMarker(const QPoint &point)
{
    int target = ItemAt(point);
    if (target < 0)
        target = Count();
    if (target == m_dropIndex)
        return;
    m_dropIndex = target;
    viewport()->update();
}

void TThumbListView::HideDropMarker()
{
    if (m_dropIndex < 0)
        return;
    m_dropIndex = -1;
    viewport()->update();
}

void TThumbListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TThumbListView::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!acceptsDrag(data)) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    // Near the top or bottom edge the grid scrolls a row every half second.
    m_dragScrollDirection = point.y() < DragScrollZone                          ? -1
                            : point.y() > viewport()->height() - DragScrollZone ? 1
                                                                                : 0;
    if (m_dragScrollDirection == 0)
        m_dragScrollTimer.stop();
    else if (!m_dragScrollTimer.isActive())
        m_dragScrollTimer.start();

    ShowDropMarker(point);
    const bool allowed = IsOwnDrag(data) ? CanDropOwnAt(m_dropIndex) : true;
    if (allowed) {
        event->setDropAction(IsOwnDrag(data) ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TThumbListView::dragScrollStep()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + m_dragScrollDirection);
}

void TThumbListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dragScrollTimer.stop();
    HideDropMarker();
    QAbstractScrollArea::dragLeaveEvent(event);
}

void TThumbListView::dropEvent(QDropEvent *event)
{
    m_dragScrollTimer.stop();
    const QMimeData *data = event->mimeData();
    ShowDropMarker(event->position().toPoint());
    const int target = m_dropIndex;
    if (IsOwnDrag(data)) {
        if (!acceptsDrag(data) || !CanDropOwnAt(target)) {
            HideDropMarker();
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        HideDropMarker();
        emit entriesDropped(target);
        return;
    }
    HideDropMarker();
    if (!acceptsDrag(data)) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            paths.append(url.toLocalFile());
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!paths.isEmpty())
        emit filesDropped(paths, target);
}
