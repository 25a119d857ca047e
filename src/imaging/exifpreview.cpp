#include "imaging/exifpreview.h"

#include "imaging/decodebudget.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <cmath>

namespace {

// How far the preview's aspect ratio may stray from the picture's (rounding of small
// sizes: 160 x 107 for 3:2).
constexpr double AspectTolerance = 0.02;
// The brightest a bar may be and still count as black (JPEG noise included).
constexpr int BlackLevel = 24;

double aspect(QSize size)
{
    return double(size.width()) / size.height();
}

// The mean of the brightest channel over an area.
double brightness(const QImage &image, const QRect &area)
{
    qint64 sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum += std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    }
    return area.isEmpty() ? 0 : double(sum) / (area.width() * area.height());
}

bool isBlack(const QImage &image, const QRect &area)
{
    return area.isEmpty() || brightness(image, area) <= BlackLevel;
}

// A bar of a camera's preview may reach a pixel further than the picture's aspect ratio
// says (160 x 107 for 3:2 has bars of 6.5 rows), and JPEG blurs its edge into the
// picture: an edge line much darker than the line two further in goes too.
QRect trimBarEdges(const QImage &preview, QRect inner, bool rows)
{
    for (int i = 0; i < 2; ++i) {
        const QRect first = rows ? QRect(inner.left(), inner.top(), inner.width(), 1)
                                 : QRect(inner.left(), inner.top(), 1, inner.height());
        const QRect last = rows ? QRect(inner.left(), inner.bottom(), inner.width(), 1)
                                : QRect(inner.right(), inner.top(), 1, inner.height());
        const QPoint inward = rows ? QPoint(0, 2) : QPoint(2, 0);
        if (brightness(preview, first) < 0.5 * brightness(preview, first.translated(inward)))
            rows ? inner.setTop(inner.top() + 1) : inner.setLeft(inner.left() + 1);
        if (brightness(preview, last) < 0.5 * brightness(preview, last.translated(-inward)))
            rows ? inner.setBottom(inner.bottom() - 1) : inner.setRight(inner.right() - 1);
    }
    return inner;
}

// The part of the preview that shows the picture: all of it, or what lies between black
// bars at its sides or at its top and bottom. Empty when it does not match the picture.
QRect pictureArea(const QImage &preview, QSize picture)
{
    const QRect whole = preview.rect();
    const double wanted = aspect(picture);
    if (std::abs(aspect(preview.size()) - wanted) <= AspectTolerance * wanted)
        return whole;
    if (aspect(preview.size()) > wanted) { // bars left and right
        const int width = int(std::lround(preview.height() * wanted));
        const int left = (preview.width() - width) / 2;
        const QRect inner(left, 0, width, preview.height());
        const bool bars =
            isBlack(preview, QRect(0, 0, left, preview.height())) &&
            isBlack(preview, QRect(inner.right() + 1, 0, preview.width() - inner.right() - 1,
                                   preview.height()));
        return bars ? trimBarEdges(preview, inner, false) : QRect();
    }
    const int height = int(std::lround(preview.width() / wanted)); // bars above and below
    const int top = (preview.height() - height) / 2;
    QRect inner(0, top, preview.width(), height);
    const bool bars = isBlack(preview, QRect(0, 0, preview.width(), top)) &&
                      isBlack(preview, QRect(0, inner.bottom() + 1, preview.width(),
                                             preview.height() - inner.bottom() - 1));
    return bars ? trimBarEdges(preview, inner, true) : QRect();
}

} // namespace

QImage Upright(const QImage &stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.transformed(QTransform().rotate(180));
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

QImage UsableExifPreview(const TPictureMetadata &metadata, QSize uprightPictureSize, int minSide)
{
    if (metadata.exifThumbnail.isEmpty() || uprightPictureSize.isEmpty())
        return {};
    // Embedded previews are tiny JPEGs; anything that claims to be large is no preview,
    // and is not decoded.
    QBuffer buffer;
    buffer.setData(metadata.exifThumbnail);
    QImageReader reader(&buffer, "jpeg");
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.width() > 1024 || stored.height() > 1024)
        return {};
    // The decoded preview, its 32-bit copy and its upright copy.
    const TDecodeReservation reservation(TDecodeBudget::Process(),
                                         qint64(stored.width()) * stored.height() * 4 * 3);
    if (!reservation.granted())
        return {};
    QImage preview;
    if (!reader.read(&preview))
        return {};
    preview = Upright(preview.convertToFormat(QImage::Format_RGB32), metadata.orientation);
    const QRect area = pictureArea(preview, uprightPictureSize);
    if (area.isEmpty() || std::max(area.width(), area.height()) < minSide)
        return {};
    return area == preview.rect() ? preview : preview.copy(area);
}
