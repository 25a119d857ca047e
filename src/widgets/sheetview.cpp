#include "widgets/sheetview.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Room between the bleed box and the control's edges.
constexpr int kRoom = 4;

} // namespace

TSheetView SheetView(const TPaperInfo &paper, QSize control)
{
    TSheetView view;
    view.page = QRect(QPoint(0, 0), control);
    if (!paper.sheet || control.isEmpty())
        return view;
    const TSheetLayout &sheet = *paper.sheet;
    const double dpi = sheet.dpi;
    const auto px = [dpi](double mm) { return mm / 25.4 * dpi; };
    const QRectF bleed(px(sheet.bleed.left()), px(sheet.bleed.top()), px(sheet.bleed.width()),
                       px(sheet.bleed.height()));
    const double s = std::min((control.width() - 2 * kRoom) / bleed.width(),
                              (control.height() - 2 * kRoom) / bleed.height());
    if (s <= 0)
        return view;
    // Sheet pixels to control pixels, the bleed box centred.
    const QPointF origin((control.width() - bleed.width() * s) / 2 - bleed.left() * s,
                         (control.height() - bleed.height() * s) / 2 - bleed.top() * s);
    const auto map = [&](const QRectF &mm) {
        return QRectF(origin.x() + px(mm.left()) * s, origin.y() + px(mm.top()) * s,
                      px(mm.width()) * s, px(mm.height()) * s);
    };
    view.bleedBox = map(sheet.bleed);
    view.trim = map(sheet.trim);
    const QRectF page = map(sheet.page);
    view.bindingY = page.top();
    // The page lays itself out in a client one pixel larger than its paper.
    view.page = QRect(int(std::lround(page.left())), int(std::lround(page.top())),
                      int(std::lround(page.width())) + 1, int(std::lround(page.height())) + 1);
    view.bleed = QMargins(
        int(std::lround(sheet.bleedPx.left() * s)), int(std::lround(sheet.bleedPx.top() * s)),
        int(std::lround(sheet.bleedPx.right() * s)), int(std::lround(sheet.bleedPx.bottom() * s)));
    return view;
}

void DrawSheetBackground(QPainter &p, const TSheetView &view)
{
    p.fillRect(view.bleedBox, QColor(0xFB, 0xE3, 0xE3));
    // The binding's strip stays free: hatched.
    if (view.bindingY > view.trim.top())
        p.fillRect(QRectF(view.trim.left(), view.trim.top(), view.trim.width(),
                          view.bindingY - view.trim.top()),
                   QBrush(QColor(0xB0, 0xB0, 0xB0), Qt::BDiagPattern));
}

void DrawSheetGuides(QPainter &p, const TSheetView &view)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1, Qt::DashLine));
    p.drawRect(view.bleedBox.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawRect(view.trim.adjusted(0, 0, -1, -1));
    if (view.bindingY > view.trim.top()) {
        p.setPen(QPen(QColor(0x20, 0x60, 0xD0), 1, Qt::DashLine));
        p.drawLine(QPointF(view.trim.left(), view.bindingY),
                   QPointF(view.trim.right(), view.bindingY));
    }
    p.restore();
}
