#pragma once

#include <QMargins>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// What a print shop asks for around a page: the finished (trimmed) page, a bleed beyond
// it on every side that is cut away, room for crop marks outside the bleed, and a strip at
// the top of the page kept free for a wire binding.
struct TSheetFormat {
    QSizeF trim;      // the finished page in millimetres, as it stands (orientation applied)
    double bleed = 0; // millimetres on every side
    bool cropMarks = false;
    double binding = 0; // millimetres at the top of the page that the layout keeps free
    bool operator==(const TSheetFormat &) const = default;
};

// The sizes a page may have, and the most bleed and binding that make sense, in millimetres.
constexpr double MinPaperSide = 50;
constexpr double MaxPaperSide = 2000;
constexpr double MaxBleed = 20;
// The crop marks: a gap outside the bleed, then the mark; the sheet keeps a little more.
constexpr double CropMarkGap = 2;
constexpr double CropMarkLength = 5;
constexpr double CropMarkRoom = 8;

// Why a sheet cannot be made (a translated sentence), or empty when it can: a page below
// 50 mm or above 2 m, a bleed outside 0 to 20 mm, a binding that leaves less than 50 mm.
QString SheetFormatProblem(const TSheetFormat &format);

// Where everything lies on the sheet, in millimetres from its top-left corner and in
// device pixels at a resolution.
struct TSheetLayout {
    QSizeF sheet;  // mm: the whole sheet (the PDF's media box)
    QRectF bleed;  // mm: the bleed box
    QRectF trim;   // mm: the trim box
    QRectF page;   // mm: the part of the trim that the calendar page fills (below the binding)
    QSize sheetPx; // the sheet in device pixels
    QRect pagePx;  // the calendar page in device pixels
    // How far beyond the calendar page its painting may continue into the bleed, in device
    // pixels: nothing at the top when a binding keeps that strip free.
    QMargins bleedPx;
    double dpi = 300;
};
TSheetLayout LayoutSheet(const TSheetFormat &format, double dpi);

// Millimetres in device pixels.
inline int MmToPixels(double mm, double dpi)
{
    return int(std::lround(mm / 25.4 * dpi));
}

// The crop marks in the sheet's corners, outside the bleed, in the sheet's coordinates.
void DrawCropMarks(QPainter &painter, const TSheetLayout &layout);
