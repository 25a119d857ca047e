// The thumbnail grid: its list, layout, scrolling and drawing. Mouse, keyboard and drag
// and drop are in thumblistinput.cpp.
#include "widgets/thumblistview.h"

#include "common/datetimevalue.h"
#include "common/folderpath.h"
#include "i18n/babylon.h"
#include "widgets/thumbcelltexts.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

using namespace Qt::StringLiterals;

// Shows a list of thumbnails as a scrolling grid of equal cells. The list is either an own one
// filled by OpenFolder or one lent through ShowList; both reach the view through m_list and report
// changes to listChange. UpdateLayout derives columns, rows and scroll range from options, font
// and viewport size, and the geometry and painting methods rely on its results, so it must run
// after a change to one of these or to the entry count. The scroll bar counts rows, not pixels.
// paintCell loads missing images on demand, and scrolling releases those that left the view.
TThumbListView::TThumbListView(QWidget *parent)
    : QAbstractScrollArea(parent), m_thumbBackground(palette().color(QPalette::Button))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // paintEvent fills the exposed area itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
    m_dragScrollTimer.setInterval(500);
    connect(&m_dragScrollTimer, &QTimer::timeout, this, &TThumbListView::dragScrollStep);
    // A decoded picture arrives after the paint that asked for it; this repaint lets shownPicture
    // fetch it.
    connect(&m_screenThumbnails, &TScreenThumbnails::decoded, viewport(),
            qOverload<>(&QWidget::update));
    UpdateLayout();
}

TThumbListView::~TThumbListView()
{
    // A lent list can outlive the view, and its callbacks hold this pointer; closing takes them
    // off.
    CloseFolder();
}

// --- properties ------------------------------------------------------------------------

void TThumbListView::SetDisplayOptions(const TDisplayOptions &options)
{
    // Equal options leave the layout alone; the comparison includes their order.
    if (options == m_displayOptions)
        return;
    m_displayOptions = options;
    UpdateLayout();
    viewport()->update();
}

void TThumbListView::SetSortOrder(TSortOrder order)
{
    // Kept even without a list, because OpenFolder passes it to the list it fills.
    m_sortOrder = order;
    if (m_list)
        m_list->SetSortOrder(order);
    viewport()->update();
}

void TThumbListView::SetThumbStyle(TThumbStyle style)
{
    // The style changes the frame and the interior but not the cell size, so a repaint is enough
    // and no new layout is needed.
    m_thumbStyle = style;
    viewport()->update();
}

// --- the list --------------------------------------------------------------------------

void TThumbListView::makeList()
{
    // While m_ownList exists, m_list points to it, so the own list is emptied and used again with
    // its callbacks still attached.
    if (m_ownList) {
        m_ownList->Clear();
        return;
    }
    releaseList();
    // VirtualAdd is read here, when the own list is created; it has to be set before the first
    // OpenFolder to reach the list.
    m_ownList = std::make_unique<TThumbList>(VirtualAdd);
    m_ownList->FastResample = false;
    attachList(m_ownList.get());
}

// Both callbacks capture this, so an attached list must pass through releaseList before the view
// goes away.
void TThumbListView::attachList(TThumbList *list)
{
    m_list = list;
    m_list->OnListChange = [this](TThumbNotifyType type, int index) { listChange(type, index); };
    m_list->OnProgress = [this](int percent) { emit progress(percent); };
}

void TThumbListView::releaseList()
{
    // A lent list lives on and must stop calling this view. It must still exist at this point, so
    // its owner shows something else here before destroying it. The own list needs no such step,
    // as it is destroyed below.
    if (m_list && m_list != m_ownList.get()) {
        m_list->OnListChange = nullptr;
        m_list->OnProgress = nullptr;
    }
    // Cleared before the own list is destroyed, so Count() already gives 0 during its destruction.
    m_list = nullptr;
    m_ownList.reset();
}

// The list must belong to someone else: an own list is destroyed by releaseList before the new one
// is attached. Its sort order is left as the owner set it. Null leaves an empty grid.
void TThumbListView::ShowList(TThumbList *list)
{
    releaseList();
    resetState();
    // An empty folder makes FilePath ask PathOfEntry instead.
    m_folder.clear();
    if (list)
        attachList(list);
    EntriesChanged();
    verticalScrollBar()->setValue(0);
}

// Counts the selection again from the entries' own flags, since the owner may have added, removed
// or marked entries without the grid's methods.
void TThumbListView::EntriesChanged()
{
    m_selCount = 0;
    for (int i = 0; i < Count(); ++i)
        m_selCount += Thumbs(i)->Selected ? 1 : 0;
    // With the focus at 7 and 5 entries left it moves to 4; with no entries left it becomes -1,
    // which means no focus.
    if (m_itemIndex >= Count())
        m_itemIndex = Count() - 1;
    UpdateLayout();
    viewport()->update();
}

// Resets the positions that refer to the former list. It neither lays out nor repaints; the
// callers do that afterwards.
void TThumbListView::resetState()
{
    m_itemIndex = -1;
    m_firstVisible = 0;
    m_selCount = 0;
    m_anchor = 0;
    m_dropIndex = -1;
}

void TThumbListView::OpenFolder(const QString &folder)
{
    makeList();
    resetState();
    // Set before the folder is opened, so that the entries come in under the wanted order.
    m_list->SetSortOrder(m_sortOrder);
    m_list->OpenFolder(folder, true); // compacted when it closes
    // Read back from the list rather than taken from the argument. FilePath puts the file name
    // directly behind it, so it must end with its separator.
    m_folder = m_list->Folder();
    UpdateLayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TThumbListView::CloseFolder()
{
    releaseList();
    resetState();
    m_folder.clear();
    UpdateLayout();
    viewport()->update();
}

int TThumbListView::Count() const
{
    if (!m_list)
        return 0;
    return m_list->Count();
}

// Checks for a missing list and a negative index; the upper bound is left to the list. Null is a
// possible result, and callers with an unchecked index must test for it.
TThumb *TThumbListView::Thumbs(int index) const
{
    if (!m_list || index < 0)
        return nullptr;
    return m_list->Thumbs(index);
}

// Searches from the start and returns the first match, ignoring case. In a list from many folders
// a name may occur more than once, and the later ones are not found here.
int TThumbListView::IndexOfName(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Thumbs(i)->FileName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TThumbListView::FilePath(int index) const
{
    const TThumb *thumb = Thumbs(index);
    if (!thumb)
        return QString();
    // No folder means a lent list, whose entries may lie anywhere; without PathOfEntry their path
    // stays unknown.
    if (m_folder.isEmpty())
        return PathOfEntry ? PathOfEntry(index) : QString();
    // A name that is not a plain file name gives an empty path instead of being joined to the
    // folder.
    return TThumbList::IsPlainFileName(thumb->FileName) ? m_folder + thumb->FileName : QString();
}

void TThumbListView::listChange(TThumbNotifyType type, int index)
{
    // The view stays where the user looks while a scan fills it.
    if (type == tnNewFile) {
        // An entry put in before the focused one: the focus stays with its entry.
        if (index >= 0) {
            // With the focus at 5, a new entry at 3 or at 5 moves it to 6, while one at 6 leaves
            // it. The anchor follows the same rule. A focus of -1 stays.
            if (m_itemIndex >= index)
                ++m_itemIndex;
            if (m_anchor >= index)
                ++m_anchor;
        }
        UpdateLayout();
        viewport()->update();
    } else if (type == tnUpdateFile) {
        viewport()->update();
    }
    // Sent last, so receivers already see the shifted focus and the new layout. Types not handled
    // above are passed on as well.
    emit listChanged(type, index);
}

// --- geometry --------------------------------------------------------------------------

int TThumbListView::lineHeight() const
{
    return fontMetrics().height();
}

// Starts from the bare cell of 2 * 5 + 92 = 102 pixels a side. With a line height of 16, four text
// lines make it 166 high, and the description makes it 154 wider, so 256. The order number adds
// nothing, as it is drawn over the picture.
void TThumbListView::UpdateLayout()
{
    m_rowHeight = 2 * Margin + CellCore;
    m_colWidth = 2 * Margin + CellCore;
    if (m_list) {
        for (const TDisplayInfo info : {doFileName, doFileSize, doFileDate, doImageSize}) {
            if (Shows(info))
                m_rowHeight += lineHeight();
        }
        if (Shows(doDescr))
            m_colWidth += DescriptionWidth;
    }
    const QSize client = viewport()->size();
    // At least one column, since ItemAt, CellRect and others divide by it. A viewport 800 wide
    // holds 800 / 256 = 3 columns.
    m_colCount = m_list ? std::max(1, client.width() / m_colWidth) : 1;
    // Rounded up: 10 entries in 3 columns give (10 + 2) / 3 = 4 rows.
    m_rowCount = m_list ? (Count() + m_colCount - 1) / m_colCount : 0;
    const int visible = VisibleRows();
    QScrollBar *bar = verticalScrollBar();
    // The last value puts the last row at the bottom: 4 rows with 3 visible give 0 to 1. A
    // shrinking range pulls the value down with it, which can call scrollContentsBy, so the sizes
    // above must be set before.
    bar->setRange(0, std::max(0, m_rowCount - visible));
    bar->setPageStep(std::max(1, visible));
    bar->setSingleStep(1);
}

int TThumbListView::TopRow() const
{
    return verticalScrollBar()->value();
}

// Counts rows that fit completely, but at least one, so that paging and MakeVisible work in a very
// low viewport. A height of 500 with rows of 166 gives 3; the cut fourth row is not counted.
int TThumbListView::VisibleRows() const
{
    return std::max(1, viewport()->height() / std::max(1, m_rowHeight));
}

int TThumbListView::ItemAt(const QPoint &point) const
{
    // The strip right of the last column must be refused: its column number would equal m_colCount
    // and name the first cell of the next row.
    if (point.x() < 0 || point.y() < 0 || point.x() >= m_colCount * m_colWidth)
        return -1;
    // With 3 columns, cells of 256 x 166 and top row 2, the point (300, 200) lies in row 2 + 1 = 3
    // and column 1, so index 10.
    const int index = (TopRow() + point.y() / m_rowHeight) * m_colCount + point.x() / m_colWidth;
    // Count() itself is a valid answer, the place for a drop after the last entry, so callers must
    // not take the result for an existing entry.
    return index <= Count() ? index : -1;
}

// Viewport coordinates: a row above the top row gets a negative y. The index must not be negative
// but may reach past the last entry.
QRect TThumbListView::CellRect(int index) const
{
    const int row = index / m_colCount;
    const int column = index % m_colCount;
    return {column * m_colWidth, (row - TopRow()) * m_rowHeight, m_colWidth, m_rowHeight};
}

bool TThumbListView::IsItemVisible(int index) const
{
    if (index < 0)
        return false;
    const int row = index / m_colCount;
    // A row cut off at the bottom counts as not visible, so MakeVisible scrolls it in completely.
    return row >= TopRow() && row < TopRow() + VisibleRows();
}

void TThumbListView::MakeVisible(int index)
{
    if (index < 0 || IsItemVisible(index))
        return;
    const int row = index / m_colCount;
    // Scrolls as little as possible: a row above becomes the top row, a row below the last full
    // one. With 3 visible rows, row 9 gives 9 - 3 + 1 = 7, showing rows 7 to 9.
    verticalScrollBar()->setValue(row < TopRow() ? row : std::max(0, row - VisibleRows() + 1));
}

void TThumbListView::InvalidateItem(int index)
{
    if (index >= 0)
        viewport()->update(CellRect(index));
}

void TThumbListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The width decides the column count and the height the scroll range. A scroll bar that
    // appears or goes changes the viewport too and comes through here.
    UpdateLayout();
}

// The base class passes distances in scroll bar units, which are rows here, so they are ignored
// and the viewport is painted anew.
void TThumbListView::scrollContentsBy(int, int)
{
    releaseHiddenThumbnails();
    viewport()->update();
}

// Thumbnails that left the view are decoded again from the library when they come back,
// so scrolling through thousands of entries keeps about one screen of them in memory.
void TThumbListView::releaseHiddenThumbnails()
{
    const int first = TopRow() * m_colCount;
    // With VirtualAdd the images stay; the position is still recorded so that the next call
    // compares with the right one.
    if (!m_list || VirtualAdd) {
        m_firstVisible = first;
        return;
    }
    const auto release = [this](int from, int to) {
        for (int i = std::max(0, from); i < std::min(to, Count()); ++i) {
            TThumb *thumb = Thumbs(i);
            // Entries without a record number or with NoPicture keep their image. For the others a
            // null image makes paintCell call LoadThumbnail when the cell is next painted.
            if (thumb->RecordNo > 0 && !thumb->NoPicture)
                thumb->Image = QImage();
        }
    };
    // Scrolling down releases what lies above: with 4 columns and top row 10, entries 0 to 39.
    if (first >= m_firstVisible)
        release(0, first);
    else
        release(m_firstVisible + VisibleRows() * m_colCount, Count());
    m_firstVisible = first;
}

// The whole name and the picture's size and texts, which a narrow cell shortens.
bool TThumbListView::viewportEvent(QEvent *event)
{
    // Other events must go to the base class, which hands the viewport's paint and mouse events to
    // their handlers.
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const TThumb *thumb = Thumbs(ItemAt(help->pos()));
    if (!thumb) {
        QToolTip::hideText();
        return true;
    }
    QStringList lines{thumb->FileName};
    if (thumb->Width > 0 && thumb->Height > 0)
        lines << u"%1 x %2"_s.arg(thumb->Width).arg(thumb->Height);
    if (!thumb->Title.trimmed().isEmpty())
        lines << thumb->Title;
    if (const QString warning = warningOf(ItemAt(help->pos())); !warning.isEmpty())
        lines << warning;
    if (const QString note = noteOf(ItemAt(help->pos())); !note.isEmpty())
        lines << note;
    if (!thumb->Notice.trimmed().isEmpty())
        lines << FormatMessage(
            Translate(u"FileNotice"_s, u"Aus der Bilddatei (wird nicht gedruckt): %s"_s),
            {thumb->Notice});
    // The cell's rectangle makes the tip vanish when the pointer moves to another cell.
    QToolTip::showText(help->globalPos(), lines.join(u'\n'), viewport(),
                       CellRect(ItemAt(help->pos())));
    return true;
}

void TThumbListView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Selected cells use the inactive highlight colours without focus, so they must be repainted.
    viewport()->update();
}

// --- drawing ---------------------------------------------------------------------------

void TThumbListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QColor controlColor = palette().color(QPalette::Base);
    painter.fillRect(event->rect(), controlColor);
    if (m_list) {
        const int first = TopRow() * m_colCount;
        // One row more than VisibleRows, for the row cut off at the bottom. With top row 2, 3
        // columns and 3 full rows, this covers entries 6 to 17.
        const int last = std::min(Count(), first + (VisibleRows() + 1) * m_colCount);
        for (int i = first; i < last; ++i) {
            const QRect cell = CellRect(i);
            if (cell.intersects(event->rect()))
                paintCell(painter, i, cell);
        }
    }
    paintDropMarker(painter);
}

namespace {

// 1-pixel lines as filled rectangles stay crisp at any device pixel ratio.
void edges(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    // right() and bottom() of a QRect name its last pixels, so the four lines lie inside the
    // rectangle. The second colour is drawn later and takes the top right and bottom left corners.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// Adds 40 to each channel and caps it, so 230 becomes 255 instead of leaving the valid range.
QColor lightened(const QColor &color)
{
    return QColor(std::min(255, color.red() + 40), std::min(255, color.green() + 40),
                  std::min(255, color.blue() + 40));
}

} // namespace

QRect TThumbListView::interior(const QRect &cell) const
{
    // Without a frame the fill covers the whole cell, margins included. With one, the line lies 6
    // pixels in and the interior starts at 7, leaving 88 of 102 pixels.
    if (m_thumbStyle == tsNone)
        return cell;
    return cell.adjusted(Margin + 2, Margin + 2, -(Margin + 2), -(Margin + 2));
}

int TThumbListView::pictureBandWidth() const
{
    // Gives 102 - 10 - 6 = 86 without the description and 256 - 10 - 6 - 160 = 80 with it.
    return m_colWidth - 2 * Margin - 6 - (Shows(doDescr) ? 160 : 0);
}

QRect TThumbListView::PictureRect(int index) const
{
    const QRect r = interior(CellRect(index));
    return {r.left() + 1, r.top() + 2, pictureBandWidth(), ThumbnailSide};
}

// Draws in layers: frame, fill, picture or missing sign, note, text lines, description, then order
// number and warning sign. Later layers cover earlier ones, so the order matters.
void TThumbListView::paintCell(QPainter &painter, int index, const QRect &cell)
{
    TThumb *thumb = Thumbs(index);
    if (!thumb)
        return;
    if (m_thumbStyle != tsNone) {
        const QRect frame = cell.adjusted(Margin + 1, Margin + 1, -(Margin + 1), -(Margin + 1));
        const bool raised = m_thumbStyle == tsRaised;
        if (m_thumbStyle == tsSingle)
            edges(painter, frame, Qt::black, Qt::black);
        else
            edges(painter, frame, raised ? Qt::white : Qt::black, raised ? Qt::black : Qt::white);
    }
    // Inside the frame lines: filling must not cover the lower and right edges.
    const QRect r = interior(cell);
    // Images are loaded when a cell is first painted, and again after releaseHiddenThumbnails has
    // dropped them.
    if (thumb->Image.isNull())
        thumb->LoadThumbnail();

    QColor fill = m_thumbBackground;
    QColor text = palette().color(QPalette::WindowText);
    if (thumb->Selected) {
        fill = palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive,
                               QPalette::Highlight);
        text = palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive,
                               QPalette::HighlightedText);
    }
    painter.fillRect(r, fill);

    const int usable = pictureBandWidth();
    if (!thumb->Image.isNull()) {
        // The picture may hold more pixels than it covers: 160 x 120 at ratio 2 measures 80 x 60
        // here. In a band 86 wide and 80 high it is then drawn 3 pixels from the left and 10 from
        // the top.
        const QImage picture = shownPicture(index, *thumb, viewport()->devicePixelRatioF());
        // At most 80 pixels, centred in the band.
        const QSize size =
            picture.deviceIndependentSize().toSize().boundedTo(QSize(ThumbnailSide, ThumbnailSide));
        const QRect band = PictureRect(index);
        const QRect target(band.left() + (band.width() - size.width()) / 2,
                           band.top() + (band.height() - size.height()) / 2, size.width(),
                           size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    } else if (thumb->Missing) {
        // The place of a motive whose picture is gone.
        const QRect box(r.left(), r.top() + 2, usable, ThumbnailSide);
        painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
        painter.drawRect(box.adjusted(4, 4, -4, -4));
        painter.drawText(box, Qt::AlignCenter, Translate(u"MotiveMissing"_s, u"fehlt"_s));
    }

    if (const QString note = noteOf(index); !note.isEmpty()) {
        // The picture fades behind the note, which reads on any picture.
        const QRect area(r.left(), r.top() + 2, usable, ThumbnailSide);
        painter.fillRect(area, QColor(255, 255, 255, 160));
        const QFontMetrics noteMetrics = fontMetrics();
        // A text 40 wide gets a strip of 50; a long one is held to the band less 8 pixels and
        // shortened.
        const int width = std::min(usable - 8, noteMetrics.horizontalAdvance(note) + 10);
        const QRect band(area.left() + (usable - width) / 2,
                         area.bottom() - noteMetrics.height() - 6, width, noteMetrics.height() + 4);
        painter.fillRect(band, QColor(64, 64, 64));
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, ShortenToWidth(note, noteMetrics, width));
    }

    // The missing sign and the note leave their own pen behind, so the text colour is set here.
    painter.setPen(text);
    const QFontMetrics metrics = fontMetrics();
    int line = 0;
    const auto textLine = [&](const QString &value) {
        // The picture band ends at 82, so the first line starts at 84. The counter moves on per
        // drawn line: with a height of 16 the fourth starts at 132. UpdateLayout must reserve a
        // line for the same options.
        const QRect box(r.left(), r.top() + 84 + lineHeight() * line++, usable, lineHeight());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                         ShortenToWidth(value, metrics, usable));
    };
    if (Shows(doFileName))
        textLine(thumb->FileName);
    if (Shows(doFileSize))
        textLine(ThumbFileSizeText(thumb->FileSize));
    if (Shows(doFileDate)) {
        const QDateTime date = DateTimeFromValue(thumb->FileDate);
        textLine(thumb->Owner ? thumb->Owner->Regional.toString(date, QLocale::ShortFormat)
                              : date.toString());
    }
    if (Shows(doImageSize)) {
        // An unknown size draws an empty text but still uses its line.
        textLine(thumb->Width == 0 && thumb->Height == 0
                     ? QString()
                     : u"%1 x %2"_s.arg(thumb->Width).arg(thumb->Height));
    }

    if (Shows(doDescr)) {
        // Right of the 80-pixel picture band, with a gap.
        const int left = r.left() + 90;
        const int right = r.right() - 4;
        QFont bold = font();
        bold.setBold(true);
        const bool blank = thumb->Title.trimmed().isEmpty();
        painter.setFont(blank ? font() : bold);
        const QRect titleBox(left, r.top() + 12, right - left, lineHeight());
        painter.drawText(
            titleBox, Qt::AlignLeft | Qt::AlignTop,
            blank ? u"[ --- ]"_s
                  : QFontMetrics(bold).elidedText(thumb->Title, Qt::ElideRight, titleBox.width()));
        painter.setFont(font());
        const QRect box(left, r.top() + 24 + lineHeight(), r.right() - 4 - left,
                        r.bottom() - 4 - (r.top() + 24 + lineHeight()));
        // A large font can use up the height, so a box without room is left out.
        if (box.height() > 2) {
            painter.fillRect(box, lightened(fill));
            edges(painter, box, palette().color(QPalette::Mid), palette().color(QPalette::Mid));
            // Only what prints in the description's place: a camera's name or a rights
            // notice from the file is in the tooltip, marked as such.
            const QString description =
                thumb->Description ? thumb->Description->join(u'\n') : QString();
            // The box has its own light fill, so it takes the normal text colour even in a
            // selected cell; the pen is set back afterwards for the order number.
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(box.adjusted(3, 3, -3, -3),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, description);
            painter.setPen(text);
        }
    }

    if (Shows(doOrder))
        painter.drawText(QPoint(r.left() + 20, r.top() + 5 + metrics.ascent()),
                         QString::number(thumb->Order + 1));
    if (!warningOf(index).isEmpty()) {
        const int side = 16;
        style()
            ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
            .paint(&painter, QRect(r.left() + 3, r.top() + 3, side, side));
    }
}

// A denser screen gets the picture decoded anew for its pixels; until it is ready (and
// where no file can be had) the library's thumbnail is shown pixel for pixel, smaller but
// never blurred by enlarging. Icons keep their size.
QImage TThumbListView::shownPicture(int index, const TThumb &thumb, qreal ratio)
{
    if (ratio <= 1 || thumb.NoPicture)
        return thumb.Image;
    QImage picture;
    if (const QString path = FilePath(index); !path.isEmpty()) {
        // Asks for the pixels the screen really needs, rounded up: at ratio 1.25 a side of 80
        // becomes 100.
        picture =
            m_screenThumbnails.Picture(path, thumb, int(std::ceil(ThumbnailSide * ratio)), ratio);
    }
    if (picture.isNull()) {
        picture = thumb.Image;
        // Changes the local copy, not the entry's image. At ratio 2 a thumbnail of 80 pixels then
        // measures 40.
        picture.setDevicePixelRatio(ratio);
    }
    return picture;
}

QString TThumbListView::noteOf(int index) const
{
    // The callback may be unset, and ItemAt can yield -1 or Count(); all of these give an empty
    // note, so the callback gets existing indexes only.
    return NoteOfEntry && index >= 0 && index < Count() ? NoteOfEntry(index) : QString();
}

QString TThumbListView::warningOf(int index) const
{
    return WarningOfEntry && index >= 0 && index < Count() ? WarningOfEntry(index) : QString();
}

// "[" before the target entry and "]" after the entry before it.
void TThumbListView::paintDropMarker(QPainter &painter)
{
    if (m_dropIndex < 0)
        return;
    const QColor color = palette().color(QPalette::ButtonText);
    // The two halves are tested separately because they can lie in different rows: with 3 columns
    // and target 3, the closing one stands at the end of the first row and the opening one at the
    // start of the second. Target 0 has just the opening half, target Count() just the closing
    // one.
    if (m_dropIndex < Count() && IsItemVisible(m_dropIndex)) {
        const QRect c = CellRect(m_dropIndex);
        painter.fillRect(QRect(c.left() + 3, c.top() + 2, 2, c.height() - 2), color);
        painter.fillRect(QRect(c.left() + 3, c.top() + 2, 7, 2), color);
        painter.fillRect(QRect(c.left() + 3, c.bottom() - 1, 7, 2), color);
    }
    const int before = m_dropIndex - 1;
    if (before >= 0 && before < Count() && IsItemVisible(before)) {
        const QRect c = CellRect(before);
        painter.fillRect(QRect(c.right() - 2, c.top() + 2, 2, c.height() - 2), color);
        painter.fillRect(QRect(c.right() - 8, c.top() + 2, 7, 2), color);
        painter.fillRect(QRect(c.right() - 8, c.bottom() - 1, 7, 2), color);
    }
}
