/*
 * Checks page boxes given in millimetres and converts them to PDF points. SheetBoxesProblem should
 * pass before PlaceSheetBoxes is used, which converts without checking.
 */
#include "printshop/sheetboxes.h"

#include "i18n/babylon.h"

using namespace Qt::StringLiterals;

namespace {

// Rounding of the caller's arithmetic must not refuse boxes that touch.
constexpr double slackMillimetres = 1e-6;

// Edges may coincide, or lie outside by up to the slack.
bool contains(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() - slackMillimetres &&
           inner.top() >= outer.top() - slackMillimetres &&
           inner.right() <= outer.right() + slackMillimetres &&
           inner.bottom() <= outer.bottom() + slackMillimetres;
}

bool hasArea(const QRectF &rect)
{
    return rect.width() > 0 && rect.height() > 0;
}

// PDF counts y upwards, so distances from the sheet's top are subtracted. With top at 859, a box
// from 5 to 298 mm runs from 844.8268 down to 14.2756 points.
TPdfBox placeRect(const QRectF &rect, double left, double top)
{
    return TPdfBox{left + MillimetresToPoints(rect.left()),
                   top - MillimetresToPoints(rect.bottom()),
                   left + MillimetresToPoints(rect.right()), top - MillimetresToPoints(rect.top())};
}

} // namespace

double MillimetresToPoints(double millimetres)
{
    return millimetres * 72.0 / 25.4;
}

QString SheetBoxesProblem(const TSheetBoxes &boxes)
{
    const QRectF sheet(QPointF(0, 0), boxes.media);
    // Sizes come first: the comparison of edges below expects left before right and top before
    // bottom. Negative sizes fail here as well.
    if (!hasArea(sheet) || !hasArea(boxes.bleed) || !hasArea(boxes.trim))
        return Translate(u"PrintShopEmptyBox"_s,
                         u"Der Bogen, der Anschnitt und das Endformat brauchen jeweils eine "
                         u"Breite und eine Höhe."_s);
    // The sheet starts at (0, 0), so a bleed box with a negative left or top is refused, beyond
    // the slack.
    if (!contains(sheet, boxes.bleed) || !contains(boxes.bleed, boxes.trim))
        return Translate(u"PrintShopBoxOutside"_s,
                         u"Das Endformat muss im Anschnitt liegen und der Anschnitt auf dem "
                         u"Bogen."_s);
    return {};
}

TPdfPageBoxes PlaceSheetBoxes(const TSheetBoxes &boxes, double left, double top)
{
    return TPdfPageBoxes{placeRect(QRectF(QPointF(0, 0), boxes.media), left, top),
                         placeRect(boxes.bleed, left, top), placeRect(boxes.trim, left, top)};
}
