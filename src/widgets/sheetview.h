#pragma once

#include "widgets/papersize.h"

#include <QMargins>
#include <QRect>
#include <QRectF>

class QPainter;

// How a print shop's sheet shows in a preview: the bleed box fitted into the control, the
// page (below the binding) inside it, and the lines of the trim, the bleed and the binding.
struct TSheetView {
    QRect page;     // where the page is laid out (without a sheet: the whole control)
    QMargins bleed; // how far the page's painting reaches past its paper, in screen pixels
    QRectF bleedBox;
    QRectF trim;
    double bindingY = 0; // the binding's line; the trim's top when there is no binding
};
TSheetView SheetView(const TPaperInfo &paper, QSize control);

// The bleed under the page, tinted; then, over the page, the lines.
void DrawSheetBackground(QPainter &painter, const TSheetView &view);
void DrawSheetGuides(QPainter &painter, const TSheetView &view);
