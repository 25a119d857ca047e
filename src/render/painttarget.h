#pragma once

#include "render/pagegeometry.h"

#include <QMargins>
#include <QSize>
#include <QSizeF>

#include <algorithm>
#include <cmath>

class QPainter;
class TPictureOutput;

// Where a page is painted: the screen preview (scaled into a client area) or a printed
// page (PDF, image or printer) at the device's resolution.
struct TPaintTarget {
    QPainter *painter = nullptr;
    bool screen = true;
    QSize client;                   // screen: the control's client size
    QSize paper = DefaultPaperSize; // printable page in device pixels
    QSizeF dpi = QSizeF(300, 300);  // the printer's resolution (also used on screen)
    // On a print shop's sheet: how far past each edge of the paper the painter reaches into
    // the bleed (device pixels). What is drawn up to an edge continues there.
    QMargins bleed = QMargins();
    // Printed pages only: where pictures go instead of the painter, when set.
    TPictureOutput *pictures = nullptr;
    // Screen: the device pixels of one of the painter's pixels. Pictures and bitmaps are
    // made with that many more pixels, so that a denser screen shows them as sharp.
    double devicePixelRatio = 1;

    // The width of a line in device pixels: one pixel of the 96-dpi preview is 1/96 inch
    // on paper, never thinner than a hairline that prints (0.1 mm).
    int lineWidth() const
    {
        if (screen)
            return 1;
        const double dpiX = dpi.width() > 0 ? dpi.width() : 300;
        return std::max({1, int(std::lround(dpiX / 96)), int(std::ceil(dpiX * 0.1 / 25.4))});
    }
};
