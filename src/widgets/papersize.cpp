#include "widgets/papersize.h"

#include <QPrinter>

TPaperInfo ReadPaperSize(const QPrinter *printer)
{
    TPaperInfo info;
    if (!printer || !printer->isValid())
        return info;
    const QSize size = printer->pageRect(QPrinter::DevicePixel).size().toSize();
    const int dpi = printer->resolution();
    if (size.isEmpty() || dpi <= 0)
        return info;
    info.size = size;
    info.dpi = QSizeF(dpi, dpi);
    info.landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
    return info;
}
