#pragma once

#include "render/pagegeometry.h"

#include <QSize>
#include <QSizeF>

class QPainter;

// Where a page is painted: the screen preview (scaled into a client area) or a printed
// page (PDF, image or printer) at the device's resolution.
struct TPaintTarget {
    QPainter *painter = nullptr;
    bool screen = true;
    QSize client;                   // screen: the control's client size
    QSize paper = DefaultPaperSize; // printable page in device pixels
    QSizeF dpi = QSizeF(300, 300);  // the printer's resolution (also used on screen)
};
