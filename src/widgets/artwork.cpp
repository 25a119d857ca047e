#include "widgets/artwork.h"

#include <QIcon>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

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
    const QRectF sheet = area.adjusted(w * 0.06, w * 0.08, -w * 0.06, -w * 0.03);
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xB0), std::max(1.0, w / 160)));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, w * 0.03, w * 0.03);

    const qreal margin = sheet.width() * 0.08;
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

QImage SamplePhoto()
{
    QImage photo(100, 73, QImage::Format_RGB32);
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    paintPhoto(p, QRectF(0, 0, 100, 73));
    return photo;
}

QPixmap CalendarSheet(QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet keeps a portrait shape, centred in a landscape picture.
    const qreal width = std::min<qreal>(size.width(), size.height() * 0.8);
    const QRectF area((size.width() - width) / 2, (size.height() - width / 0.8) / 2, width,
                      width / 0.8);
    paintSheet(p, area);
    return pixmap;
}

namespace {

const QColor kInk(0x3C, 0x46, 0x52);
const QColor kPaper(Qt::white);
const QColor kAccent(0x2F, 0x7B, 0xD6);
const QColor kGreen(0x3E, 0x9B, 0x3A);
const QColor kRed(0xD6, 0x3A, 0x2F);

// A sheet of paper with a folded corner in the unit square's left part.
void paintSheetGlyph(QPainter &p, const QRectF &r)
{
    QPainterPath sheet;
    const qreal fold = r.width() * 0.3;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(sheet);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void paintPictureGlyph(QPainter &p, const QRectF &r)
{
    p.setBrush(kPaper);
    p.drawRect(r);
    paintPhoto(
        p, r.adjusted(r.width() * 0.12, r.height() * 0.15, -r.width() * 0.12, -r.height() * 0.15));
}

void paintBadge(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(Qt::white, radius * 0.45, Qt::SolidLine, Qt::RoundCap));
    const qreal arm = radius * 0.55;
    p.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    if (plus)
        p.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}

void paintPencil(QPainter &p, const QPointF &tip, qreal length)
{
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.setPen(QPen(kInk, length * 0.06));
    p.setBrush(QColor(0xF2, 0xB6, 0x32));
    p.drawRect(QRectF(length * 0.25, -length * 0.12, length * 0.75, length * 0.24));
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(length * 0.25, -length * 0.12);
    point.lineTo(length * 0.25, length * 0.12);
    point.closeSubpath();
    p.setBrush(QColor(0xF5, 0xDE, 0xB3));
    p.drawPath(point);
    p.restore();
}

// Draws a glyph into a square of side `s`.
void paintGlyph(QPainter &p, Glyph glyph, qreal s)
{
    const qreal w = std::max(1.0, s / 16);
    p.setPen(QPen(kInk, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QRectF page(s * 0.2, s * 0.08, s * 0.6, s * 0.84);
    switch (glyph) {
    case Glyph::New:
        paintSheetGlyph(p, page);
        paintBadge(p, QPointF(s * 0.72, s * 0.74), s * 0.22, kGreen, true);
        break;
    case Glyph::Open: {
        p.setBrush(QColor(0xE8, 0xB9, 0x4A));
        p.drawRect(QRectF(s * 0.08, s * 0.22, s * 0.84, s * 0.66));
        p.setBrush(QColor(0xF6, 0xD3, 0x7A));
        QPainterPath front;
        front.moveTo(s * 0.08, s * 0.88);
        front.lineTo(s * 0.2, s * 0.42);
        front.lineTo(s * 0.96, s * 0.42);
        front.lineTo(s * 0.86, s * 0.88);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case Glyph::Save:
    case Glyph::SaveAs: {
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8), s * 0.08, s * 0.08);
        p.setBrush(kPaper);
        p.drawRect(QRectF(s * 0.26, s * 0.1, s * 0.48, s * 0.3));
        p.drawRect(QRectF(s * 0.22, s * 0.56, s * 0.56, s * 0.34));
        if (glyph == Glyph::SaveAs)
            paintPencil(p, QPointF(s * 0.5, s * 0.98), s * 0.55);
        break;
    }
    case Glyph::Delete:
        p.setBrush(QColor(0xC9, 0xCF, 0xD6));
        p.drawRect(QRectF(s * 0.24, s * 0.28, s * 0.52, s * 0.64));
        p.drawLine(QPointF(s * 0.14, s * 0.2), QPointF(s * 0.86, s * 0.2));
        p.drawLine(QPointF(s * 0.4, s * 0.1), QPointF(s * 0.6, s * 0.1));
        for (const qreal x : {0.38, 0.5, 0.62})
            p.drawLine(QPointF(s * x, s * 0.4), QPointF(s * x, s * 0.8));
        break;
    case Glyph::PageSetup:
        paintSheetGlyph(p, page);
        for (const qreal y : {0.4, 0.55, 0.7})
            p.drawLine(QPointF(s * 0.3, s * y), QPointF(s * 0.7, s * y));
        break;
    case Glyph::Print:
        p.setBrush(kPaper);
        p.drawRect(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.3));
        p.setBrush(QColor(0x8A, 0x94, 0xA0));
        p.drawRoundedRect(QRectF(s * 0.08, s * 0.34, s * 0.84, s * 0.4), s * 0.06, s * 0.06);
        p.setBrush(kPaper);
        p.drawRect(QRectF(s * 0.28, s * 0.6, s * 0.44, s * 0.32));
        break;
    case Glyph::AddPictures:
    case Glyph::Remove:
        paintPictureGlyph(p, QRectF(s * 0.06, s * 0.14, s * 0.72, s * 0.6));
        paintBadge(p, QPointF(s * 0.72, s * 0.72), s * 0.24,
                   glyph == Glyph::AddPictures ? kGreen : kRed, glyph == Glyph::AddPictures);
        break;
    case Glyph::Describe:
        paintSheetGlyph(p, page);
        for (const qreal y : {0.4, 0.55})
            p.drawLine(QPointF(s * 0.3, s * y), QPointF(s * 0.62, s * y));
        paintPencil(p, QPointF(s * 0.42, s * 0.96), s * 0.6);
        break;
    case Glyph::Web:
        p.setBrush(QColor(0xD8, 0xEA, 0xFB));
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.32, s * 0.1, s * 0.36, s * 0.8));
        p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5));
        break;
    case Glyph::Help: {
        p.setBrush(kAccent);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        QFont font;
        font.setBold(true);
        font.setPixelSize(std::max(1, int(s * 0.62)));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
}

// Paints an icon on demand, at the size and pixel ratio it is shown.
class PaintedEngine : public QIconEngine {
public:
    using Painter = std::function<void(QPainter &, qreal side)>;
    explicit PaintedEngine(Painter paint) : m_paint(std::move(paint)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        m_paint(*painter, std::min(rect.width(), rect.height()));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new PaintedEngine(m_paint); }

private:
    Painter m_paint;
};

} // namespace

QIcon CommandIcon(Glyph glyph)
{
    return QIcon(
        new PaintedEngine([glyph](QPainter &p, qreal side) { paintGlyph(p, glyph, side); }));
}

QIcon ProgramIcon()
{
    return QIcon(new PaintedEngine([](QPainter &p, qreal side) {
        const qreal width = side * 0.8;
        paintSheet(p, QRectF((side - width) / 2, 0, width, side));
    }));
}

} // namespace Artwork
