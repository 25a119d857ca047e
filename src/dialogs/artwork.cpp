/*
 * Draws a calendar sheet with QPainter instead of loading an image. CalendarSheet prepares a
 * transparent pixmap and fits a portrait area into it, paintSheet draws the page there and has
 * paintPhoto fill the picture. Positions and sizes are fractions of the area, so one drawing
 * serves every size ProgramIcon asks for.
 */
#include "dialogs/artwork.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Artwork {

namespace {

// A small landscape: sky, sun, two hills.
void paintPhoto(QPainter &p, const QRectF &r)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0x3A, 0x7B, 0xD5));
    sky.setColorAt(1, QColor(0xBF, 0xE3, 0xFF));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD4, 0x3B));
    const qreal sun = r.height() * 0.22;
    p.drawEllipse(QRectF(r.right() - sun * 1.6, r.top() + sun * 0.5, sun, sun));
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.cubicTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.35,
                 r.left() + r.width() * 0.55, r.top() + r.height() * 0.55, r.right(),
                 r.top() + r.height() * 0.6);
    // The path began at the bottom left corner, so closing it runs along the lower edge; the front
    // hill begins partway up the side and needs both corners.
    back.lineTo(r.bottomRight());
    back.closeSubpath();
    p.setBrush(QColor(0x5B, 0x9E, 0x47));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(r.left(), r.top() + r.height() * 0.8);
    front.cubicTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.6,
                  r.left() + r.width() * 0.7, r.top() + r.height() * 0.9, r.right(),
                  r.top() + r.height() * 0.75);
    front.lineTo(r.bottomRight());
    front.lineTo(r.bottomLeft());
    front.closeSubpath();
    p.setBrush(QColor(0x3E, 0x7D, 0x32));
    p.drawPath(front);
}

// The sheet: rings at the top, the photo, and a grid of days with red Sundays.
void paintSheet(QPainter &p, const QRectF &area)
{
    const qreal w = area.width();
    // The larger top inset leaves room for the rings, which start 0.05 w above the sheet.
    const QRectF sheet = area.adjusted(w * 0.06, w * 0.08, -w * 0.06, -w * 0.03);
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xB0), std::max(1.0, w / 160)));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, w * 0.03, w * 0.03);

    const qreal margin = sheet.width() * 0.08;
    // The top gap is about 0.099 w, so the photo begins below the rings, which reach 0.04 w into
    // the sheet.
    const QRectF photo(sheet.left() + margin, sheet.top() + margin * 1.4,
                       sheet.width() - 2 * margin, sheet.height() * 0.5);
    paintPhoto(p, photo);

    const int columns = 7, rows = 5;
    const QRectF grid(photo.left(), photo.bottom() + margin * 0.8, photo.width(),
                      sheet.bottom() - photo.bottom() - margin * 1.6);
    const qreal cw = grid.width() / columns, ch = grid.height() / rows;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            p.setBrush(column == 6 ? QColor(0xE0, 0x3C, 0x31) : QColor(0x50, 0x5A, 0x66));
            // A mark fills 60 % of its cell's width and half its height, centred, which leaves
            // gaps between neighbours.
            const QRectF cell(grid.left() + column * cw + cw * 0.2,
                              grid.top() + row * ch + ch * 0.25, cw * 0.6, ch * 0.5);
            p.drawRoundedRect(cell, cell.height() / 3, cell.height() / 3);
        }
    }

    // Two rings holding the sheet.
    p.setPen(QPen(QColor(0x60, 0x68, 0x70), std::max(1.5, w / 60), Qt::SolidLine, Qt::RoundCap));
    for (const qreal x : {0.3, 0.7}) {
        const qreal cx = sheet.left() + sheet.width() * x;
        p.drawLine(QPointF(cx, sheet.top() - w * 0.05), QPointF(cx, sheet.top() + w * 0.04));
    }
}

} // namespace

QPixmap CalendarSheet(QSize size, qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels, while the painter works in logical units once the
    // ratio is set: 100 by 100 at ratio 2 gives 200 by 200 pixels, still drawn as 0 to 100.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet keeps a portrait shape, centred in a landscape picture.
    const qreal width = std::min<qreal>(size.width(), size.height() * 0.8);
    // A 48 by 48 picture gives an area 38.4 wide and 48 high, starting at x 4.8; in a picture
    // narrower than 4:5 the width limits it and the spare height is split.
    const QRectF area((size.width() - width) / 2, (size.height() - width / 0.8) / 2, width,
                      width / 0.8);
    paintSheet(p, area);
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(CalendarSheet(QSize(side, side), 1.0));
    return icon;
}

} // namespace Artwork
