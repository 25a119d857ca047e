/*
 * Works out where a page's margins, bands and picture go, as pixel rectangles, without painting or
 * keeping state between calls. LayoutPage takes the sheet from PaperAndMargins and stacks the
 * bands inside it. PlacePicture then fits or crops a picture into one band, and ExtendIntoBleed
 * widens that placement where BleedReached finds it at the paper's edge. A layout that cannot be
 * made leaves valid unset, so callers test it before using the rectangles.
 */
#include "render/pagegeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Converting a double outside the int range is undefined: such values (from a damaged
// project, say) are clamped first.
double intRange(double x)
{
    // Comparisons with NaN are false, so clamp would pass it on unchanged to the int conversion.
    if (std::isnan(x))
        return 0;
    return std::clamp(x, double(std::numeric_limits<int>::min()),
                      double(std::numeric_limits<int>::max()));
}

} // namespace

int RoundHalfEven(double x)
{
    return int(intRange(std::nearbyint(intRange(x))));
}

int Trunc(double x)
{
    // A product such as 7016 * (299 / 7016) may land a hair below the whole number it is.
    return int(intRange(x < 0 ? std::ceil(x - 1e-9) : std::floor(x + 1e-9)));
}

TPaperRect PaperAndMargins(const TPageMargins &m, QSize paperSize, bool screen, QSize client)
{
    TPaperRect result;
    const int PW = paperSize.width();
    const int PH = paperSize.height();
    TRectL r;
    if (screen) {
        r = TRectL{0, 0, client.width() - 1, client.height() - 1};
        const int w = r.Right - r.Left;
        const int h = r.Bottom - r.Top;
        if (w <= 0 || h <= 0 || PW <= 0 || PH <= 0)
            return result;
        // The tighter side sets the scale: paper of 2100 x 2970 in 400 x 600 compares 4.95 with
        // 5.25, so the width decides and the sheet becomes 400 x 565.
        result.scale = double(PH) / h > double(PW) / w ? double(h) / PH : double(w) / PW;
        const int pw = Trunc(PW * result.scale);
        const int ph = Trunc(PH * result.scale);
        r.Left = w / 2 + r.Left - pw / 2;
        r.Right = r.Left + pw;
        r.Top = h / 2 + r.Top - ph / 2;
        r.Bottom = r.Top + ph;
        result.paper = r;
        // Even a margin of 0 keeps one pixel here, so the inner area stays off the sheet's
        // outline; on paper it may lie on the edge.
        r.Left += std::max(RoundHalfEven(pw * m.Left / 100), 1);
        r.Top += std::max(RoundHalfEven(ph * m.Top / 100), 1);
        r.Right -= std::max(RoundHalfEven(pw * m.Right / 100), 1);
        r.Bottom -= std::max(RoundHalfEven(ph * m.Bottom / 100), 1);
    } else {
        r.Left = RoundHalfEven(PW * m.Left / 100);
        r.Right = PW - RoundHalfEven(PW * m.Right / 100);
        r.Top = RoundHalfEven(PH * m.Top / 100);
        r.Bottom = PH - RoundHalfEven(PH * m.Bottom / 100);
    }
    result.inner = r;
    // This stays in unscaled paper pixels on screen too; LayoutPage applies the scale. The margins
    // are rounded together here but singly above: 5 % at the top and bottom of 2970 leaves 2673
    // here and 2674 in the rectangle.
    result.havail = PH - RoundHalfEven((m.Top + m.Bottom) * PH / 100);
    result.valid = true;
    return result;
}

TPageGeometry LayoutPage(const TElements &elements, const TPageMargins &m, int frameType,
                         QSize paperSize, bool screen, QSize client, int lineWidth)
{
    TPageGeometry g;
    const TPaperRect sheet = PaperAndMargins(m, paperSize, screen, client);
    if (!sheet.valid)
        return g;
    g.scale = sheet.scale;
    g.paper = sheet.paper;
    // The width between the side margins, on screen as on paper, so that the preview
    // shows what is printed.
    g.wref = sheet.inner.width();
    g.havail = sheet.havail;
    TRectL r = sheet.inner;

    g.frame = r;
    const int lw = std::max(1, lineWidth);
    if (frameType == 1) {
        // The area is not inset for a single line: the bands still start at the frame's top, and
        // only the height they share shrinks.
        g.havail -= 4 * lw;
    } else if (frameType == 2) {
        r = TRectL{r.Left + 2 * lw, r.Top + 2 * lw, r.Right - 2 * lw, r.Bottom - 2 * lw};
        g.havail -= 8 * lw;
    }
    g.area = r;
    g.pxToSpace = r.Bottom != r.Top ? 10000.0 / (r.Bottom - r.Top) : 0;
    for (int i = 0; i < ElementCount; ++i) {
        // Space counts ten-thousandths of the height: 5000 of 2673 at scale 1 gives 1336. Checked
        // plays no part, so an element that is not drawn still takes the room its Space gives it.
        const int bh = Trunc(g.havail * (elements[i].Space / 10000.0) * g.scale);
        g.bands[i] = TRectL{r.Left, r.Top, r.Right, r.Top + bh};
        r.Top += bh;
    }
    g.valid = true;
    return g;
}

QRect PictureRect(const TRectL &band, int wref, QSize picture, QSizeF dpi, double scale,
                  bool fitImage)
{
    const int margin = RoundHalfEven(wref * 0.05);
    const int left = band.Left + margin;
    const int aw = band.Right - margin - left;
    const int bh = band.height();
    const int bw = picture.width();
    const int bh0 = picture.height();
    if (bw <= 0 || bh0 <= 0)
        return {};
    int W = Trunc(bw * (dpi.width() / 96) * scale);
    int H = Trunc(bh0 * (dpi.height() / 96) * scale);
    // With fitImage a small picture is enlarged to the width as well; without it, only one that is
    // too wide changes here.
    if (fitImage || W > aw) {
        W = aw;
        H = Trunc(bh0 * (double(aw) / bw));
    }
    // The height has the last word: 800 x 600 fitted to a width of 900 is 675 high, and a band 400
    // high brings it to 533 x 400.
    if (H > bh) {
        H = bh;
        W = Trunc(bw * (double(bh) / bh0));
    }
    return QRect(left + aw / 2 - W / 2, band.Top + bh / 2 - H / 2, W, H);
}

TPicturePlacement PlacePicture(const TRectL &band, int wref, QSize picture, QSizeF dpi,
                               double scale, bool fitImage, bool fill)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    if (!fill)
        return {PictureRect(band, wref, picture, dpi, scale, fitImage),
                QRectF(QPointF(0, 0), QSizeF(picture))};
    const QRect dest = band.rect();
    if (dest.isEmpty())
        return {};
    // The largest part of the picture with the band's proportions, around its centre.
    const double k =
        std::max(double(dest.width()) / picture.width(), double(dest.height()) / picture.height());
    // For a band of 900 x 400 and a picture of 800 x 600, k is 1.125: the full width shows, and
    // 355.6 of the height from y = 122.2.
    const QSizeF shown(dest.width() / k, dest.height() / k);
    const QPointF corner((picture.width() - shown.width()) / 2,
                         (picture.height() - shown.height()) / 2);
    return {dest, QRectF(corner, shown)};
}

QMargins BleedReached(const QRect &r, const QRect &paper, const QMargins &bleed, int tolerance)
{
    // The gap to each edge of the paper (QRect's right and bottom are the last pixels
    // inside); a side within the tolerance reaches across it and the bleed.
    const int left = r.left() - paper.left();
    const int top = r.top() - paper.top();
    const int right = paper.right() - r.right();
    const int bottom = paper.bottom() - r.bottom();
    // The gap is added to the bleed: with a bleed of 35, a gap of 2 gives 37, and a side already 3
    // beyond the edge gives 32.
    return QMargins(left <= tolerance ? bleed.left() + left : 0,
                    top <= tolerance ? bleed.top() + top : 0,
                    right <= tolerance ? bleed.right() + right : 0,
                    bottom <= tolerance ? bleed.bottom() + bottom : 0);
}

TPicturePlacement ExtendIntoBleed(const TPicturePlacement &placed, QSize picture,
                                  const QRect &paper, const QMargins &bleed, int tolerance)
{
    if (placed.isEmpty() || picture.isEmpty())
        return placed;
    // A gap within the tolerance is returned even where the bleed is 0, hence the resets below.
    QMargins grow = BleedReached(placed.dest, paper, bleed, tolerance);
    // A side with no bleed to reach stays as it is.
    if (bleed.left() <= 0)
        grow.setLeft(0);
    if (bleed.top() <= 0)
        grow.setTop(0);
    if (bleed.right() <= 0)
        grow.setRight(0);
    if (bleed.bottom() <= 0)
        grow.setBottom(0);
    if (grow.isNull())
        return placed;
    const QRect dest = placed.dest.marginsAdded(grow);
    // Page pixels per picture pixel, and the point of the page that shows the centre of the
    // part shown so far: it stays in place.
    const QRectF d = QRectF(placed.dest);
    const QRectF &s = placed.source;
    const QRectF d2 = QRectF(dest);
    double k = d.width() / s.width();
    const QPointF centre = d.center();
    const QPointF source = s.center();
    const auto needs = [](double pagePart, double picturePart) {
        return picturePart > 0 ? pagePart / picturePart : 0.0;
    };
    // The scale rises only where the picture left beyond the centre is too small to reach the new
    // edge. A whole 800 x 600 picture at k = 1 with 10 of bleed all round needs 410/400 and
    // 310/300, so k becomes 1.033 and about 3.2 picture pixels are cut at the left and right.
    k = std::max({k, needs(centre.x() - d2.left(), source.x()),
                  needs(d2.right() - centre.x(), picture.width() - source.x()),
                  needs(centre.y() - d2.top(), source.y()),
                  needs(d2.bottom() - centre.y(), picture.height() - source.y())});
    const QRectF shown(QPointF(source.x() - (centre.x() - d2.left()) / k,
                               source.y() - (centre.y() - d2.top()) / k),
                       QSizeF(d2.width() / k, d2.height() / k));
    // Floating-point error may put the part a hair outside the picture; the intersection keeps the
    // source within it.
    return {dest, shown.intersected(QRectF(QPointF(0, 0), QSizeF(picture)))};
}
