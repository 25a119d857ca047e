#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

// The boxes a print shop needs on every page, in millimetres measured from the top-left
// corner of the sheet the pages were drawn on.
struct TSheetBoxes {
    QSizeF media; // the whole sheet: trim + 2*bleed + 2*room for crop marks
    QRectF bleed; // what is printed, the part beyond the trim cut off
    QRectF trim;  // the finished page
};

// A rectangle in PDF user space (points, y upwards), as a page dictionary holds it.
struct TPdfBox {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

struct TPdfPageBoxes {
    TPdfBox media;
    TPdfBox bleed;
    TPdfBox trim;
};

double MillimetresToPoints(double millimetres);

// Why the boxes cannot be set (a translated sentence), empty when they can: every box has
// a size, the trim box lies inside the bleed box and the bleed box inside the sheet.
QString SheetBoxesProblem(const TSheetBoxes &boxes);

// The boxes in points for a page whose sheet's top-left corner is at (left, top): the
// drawing stays where it is whatever the page's own height.
TPdfPageBoxes PlaceSheetBoxes(const TSheetBoxes &boxes, double left, double top);
