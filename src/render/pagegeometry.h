#pragma once

#include "project/elements.h"

#include <QMargins>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <array>

// Rectangles as left, top, right and bottom, right and bottom lying outside, the way the
// page's formulas are written.
struct TRectL {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    QRect rect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    bool operator==(const TRectL &) const = default;
};

// Round half to even, Trunc toward zero: the page's two roundings.
int RoundHalfEven(double x);
int Trunc(double x);

struct TPageMargins {
    double Top = 0, Left = 0, Right = 0, Bottom = 0; // percent of the page
};

// Where everything of a calendar page goes, in the target's pixels.
struct TPageGeometry {
    bool valid = false;                     // false: a client area without width or height
    double scale = 1;                       // screen pixels per printer pixel (1 on the printer)
    TRectL paper;                           // screen only: the paper rectangle
    int wref = 0;                           // width between the side margins
    int havail = 0;                         // height shared by the elements, in printer pixels
    TRectL frame;                           // the (outer) page frame
    TRectL area;                            // the element area after margins and frame
    std::array<TRectL, ElementCount> bands; // every band, shown or not
    double pxToSpace = 0;                   // Space units per pixel of the element area
};

// The paper and the rectangle inside its margins. On screen the paper is scaled into the
// client area keeping its proportions, and each margin is at least one pixel; on the
// printer the margins are taken from the printable page.
struct TPaperRect {
    bool valid = false;
    double scale = 1;
    TRectL paper;   // screen only
    TRectL inner;   // inside the margins
    int havail = 0; // printer pixels between top and bottom margin
};
TPaperRect PaperAndMargins(const TPageMargins &margins, QSize paper, bool screen, QSize client);

// Lays out a page of the given printable size (device pixels) on the printer, or scaled
// into a client area of the given size on screen. The page frame's lines and the gap of
// the double frame are `lineWidth` device pixels wide (see TPaintTarget::lineWidth).
TPageGeometry LayoutPage(const TElements &elements, const TPageMargins &margins, int frameType,
                         QSize paper, bool screen, QSize client = QSize(), int lineWidth = 1);

// The picture's place in its band: natural size at 96 picture pixels per inch and the
// printer's resolution, shrunk (or with fitImage stretched) to the band less 5 % of the
// reference width on each side, then shrunk to the band's height.
QRect PictureRect(const TRectL &band, int wref, QSize picture, QSizeF dpi, double scale,
                  bool fitImage);

// Which part of a picture shows where on the page.
struct TPicturePlacement {
    QRect dest;    // on the page, in its pixels
    QRectF source; // in the picture's own (full-size) pixels
    bool isEmpty() const { return dest.isEmpty() || source.isEmpty(); }
};
// The picture's place as PictureRect gives it, the whole picture shown; or, filling, the
// whole band edge to edge, the picture cut to the band's proportions around its centre.
TPicturePlacement PlacePicture(const TRectL &band, int wref, QSize picture, QSizeF dpi,
                               double scale, bool fitImage, bool fill);
// A picture that reaches an edge of the paper (within `tolerance` pixels) continues past it
// by the bleed on that side: the extra room shows more of the picture at the same scale,
// and only where the picture has no more to show is it enlarged around the same centre
// (never stretched). Edges that stop inside the page stay where they are.
TPicturePlacement ExtendIntoBleed(const TPicturePlacement &placed, QSize picture,
                                  const QRect &paper, const QMargins &bleed, int tolerance);
// The sides of a rectangle that reach the paper's edges (within `tolerance` pixels) get the
// bleed of that side; the others none.
QMargins BleedReached(const QRect &rect, const QRect &paper, const QMargins &bleed, int tolerance);

// The printable page assumed when no printer can be asked: A4 portrait at 300 dpi, in
// device pixels.
constexpr QSize DefaultPaperSize(2480, 3508);
