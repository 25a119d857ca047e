#pragma once

#include "render/sheetlayout.h"

#include <QSize>
#include <QString>

#include <optional>
#include <QSizeF>

class QPrinter;

// What the pages are laid out for: the printer's printable page in device pixels, its
// resolution and orientation.
struct TPaperInfo {
    QSize size = QSize(2480, 3508);
    QSizeF dpi = QSizeF(300, 300);
    bool landscape = false;
    // For a print shop: the sheet around the page, whose trim, bleed and binding the
    // previews show. `size` is then the page below the binding.
    std::optional<TSheetLayout> sheet;
    QString paperName; // "A3", "300 × 300 mm"
};

// The printer's paper; without a printer, or one that reports nothing usable, an A4
// sheet at 300 dpi in portrait.
TPaperInfo ReadPaperSize(const QPrinter *printer);
