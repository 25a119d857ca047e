#pragma once

#include "printshop/sheetboxes.h"

#include <QByteArray>
#include <QString>

struct TPdfBytes {
    QByteArray bytes;
    int pages = 0;
    QString error; // a translated sentence; empty when the bytes are the result
};

// Qt's PDF with MediaBox, BleedBox and TrimBox set on every page (see PlaceBoxesOnPages).
// Qt rounds a page to whole points, so its pages may differ from the sheet by up to a point.
TPdfBytes SetPageBoxes(const QByteArray &pdf, const TSheetBoxes &boxes);
