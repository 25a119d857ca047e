/*
 * Turns a print shop's sheet format into nested boxes, first in millimetres and then in device
 * pixels, and draws the crop marks from the result. LayoutSheet checks nothing itself, so a format
 * must first get an empty answer from SheetFormatProblem. The marks are placed from the millimetre
 * boxes, not from the rounded pixels.
 */
#include "render/sheetlayout.h"

#include "i18n/babylon.h"

#include <QLocale>
#include <QPainter>
#include <QPen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A wrong value is named as given, a huge one shortened ("1E+308", not 309 digits).
QString millimetres(double mm)
{
    if (std::abs(mm) >= 1e6)
        return QLocale().toString(mm, 'g', 3);
    return QLocale().toString(mm, 'f', mm == std::round(mm) ? 0 : 1);
}

QRect toPixels(const QRectF &mm, double dpi)
{
    // The edges are rounded, not the width and height, so boxes that share an edge in millimetres
    // share it in pixels. QRect's corners are inclusive, hence the - 1: 0 to 210 mm at 300 dpi
    // gives pixels 0 to 2479, a width of 2480.
    const int left = MmToPixels(mm.left(), dpi);
    const int top = MmToPixels(mm.top(), dpi);
    return QRect(QPoint(left, top),
                 QPoint(MmToPixels(mm.right(), dpi) - 1, MmToPixels(mm.bottom(), dpi) - 1));
}

} // namespace

QString SheetFormatProblem(const TSheetFormat &format)
{
    const auto finite = [](double x) { return std::isfinite(x); };
    // NaN fails every comparison and would slip through the range checks, so finiteness is tested
    // separately.
    if (!finite(format.trim.width()) || !finite(format.trim.height()) ||
        format.trim.width() < MinPaperSide || format.trim.height() < MinPaperSide ||
        format.trim.width() > MaxPaperSide || format.trim.height() > MaxPaperSide)
        return Translate(u"PaperSizeRange"_s,
                         u"Das Papierformat %s ist nicht möglich: jede Seite muss zwischen 50 mm "
                         u"und 2 m lang sein."_s)
            .replace(u"%s"_s, millimetres(format.trim.width()) + u" × "_s +
                                  millimetres(format.trim.height()) + u" mm"_s);
    if (!finite(format.bleed) || format.bleed < 0 || format.bleed > MaxBleed)
        return Translate(u"BleedRange"_s, u"Der Beschnitt von %s mm ist nicht möglich: er muss "
                                          u"zwischen 0 und 20 mm liegen."_s)
            .replace(u"%s"_s, millimetres(format.bleed));
    // Relies on the height having passed the check above. A page 210 mm high may give up to 160 mm
    // to the binding.
    if (!finite(format.binding) || format.binding < 0 ||
        format.trim.height() - format.binding < MinPaperSide)
        return Translate(u"BindingRange"_s,
                         u"Der Rand für die Bindung von %s mm lässt keinen Platz für die Seite: "
                         u"es müssen mindestens 50 mm der Seitenhöhe bleiben."_s)
            .replace(u"%s"_s, millimetres(format.binding));
    return {};
}

TSheetLayout LayoutSheet(const TSheetFormat &format, double dpi)
{
    TSheetLayout layout;
    layout.dpi = dpi;
    // With 3 mm of bleed and crop marks this is 11 mm: an A4 portrait sheet becomes 232 × 319 mm,
    // its trim starting at (11, 11).
    const double outside = format.bleed + (format.cropMarks ? CropMarkRoom : 0);
    layout.sheet = QSizeF(format.trim.width() + 2 * outside, format.trim.height() + 2 * outside);
    layout.trim = QRectF(QPointF(outside, outside), format.trim);
    layout.bleed = layout.trim.adjusted(-format.bleed, -format.bleed, format.bleed, format.bleed);
    layout.page = layout.trim.adjusted(0, format.binding, 0, 0);
    layout.sheetPx =
        QSize(MmToPixels(layout.sheet.width(), dpi), MmToPixels(layout.sheet.height(), dpi));
    layout.pagePx = toPixels(layout.page, dpi);
    const QRect bleedPx = toPixels(layout.bleed, dpi);
    // Differences of rounded edges, so that page and bleed together end exactly on the bleed box.
    // In the example above at 300 dpi the left edges are 130 and 94, giving 36 pixels, where 3 mm
    // rounded alone would give 35.
    layout.bleedPx = QMargins(layout.pagePx.left() - bleedPx.left(),
                              format.binding > 0 ? 0 : layout.pagePx.top() - bleedPx.top(),
                              bleedPx.right() - layout.pagePx.right(),
                              bleedPx.bottom() - layout.pagePx.bottom());
    return layout;
}

void DrawCropMarks(QPainter &p, const TSheetLayout &layout)
{
    const double dpi = layout.dpi;
    const auto px = [dpi](double mm) { return mm / 25.4 * dpi; };
    // The layout must have been made with cropMarks set: the marks end 7 mm outside the bleed,
    // which lies beyond the sheet without the extra room. With 3 mm of bleed they run from 5 to 10
    // mm off the trim.
    const double bleed = layout.trim.left() - layout.bleed.left();
    const double from = bleed + CropMarkGap;
    const double to = from + CropMarkLength;
    // A quarter point, the usual weight of crop marks.
    QPen pen(Qt::black, 0.25 / 72 * dpi);
    // Qt's default square cap would lengthen each mark by half the pen's width at both ends, into
    // the gap.
    pen.setCapStyle(Qt::FlatCap);
    p.save();
    p.setPen(pen);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF trim(px(layout.trim.left()), px(layout.trim.top()), px(layout.trim.width()),
                      px(layout.trim.height()));
    const double a = px(from);
    const double b = px(to);
    for (const double x : {trim.left(), trim.right()}) {
        p.drawLine(QPointF(x, trim.top() - a), QPointF(x, trim.top() - b));
        p.drawLine(QPointF(x, trim.bottom() + a), QPointF(x, trim.bottom() + b));
    }
    for (const double y : {trim.top(), trim.bottom()}) {
        p.drawLine(QPointF(trim.left() - a, y), QPointF(trim.left() - b, y));
        p.drawLine(QPointF(trim.right() + a, y), QPointF(trim.right() + b, y));
    }
    p.restore();
}
