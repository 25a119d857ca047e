/*
 * Finds the resolution at which pictures will print and lists those below a minimum.
 * PrintedPictureDpi lays the page out as for a printer and compares the pixels shown with their
 * printed size; LowResolutionMotives asks it for each picture in a range. A resolution of 0 means
 * that there is nothing to judge.
 */
#include "calendar/pictureresolution.h"

#include "i18n/babylon.h"
#include "render/pagegeometry.h"
#include "render/painttarget.h"

#include <cmath>

using namespace Qt::StringLiterals;

double PrintedPictureDpi(const TAlbum &album, QSize picture, QSizeF page)
{
    const int image = IndexOfType(album.Elements, teImage);
    if (image < 0 || !album.Elements[image].Checked || picture.isEmpty() || page.isEmpty())
        return 0;
    // Laid out as printed at a resolution of the printers; the result hardly depends on it.
    constexpr double dpi = 300;
    TPaintTarget target;
    target.screen = false;
    target.dpi = QSizeF(dpi, dpi);
    // Millimetres become inches and then device pixels: 210 mm / 25.4 * 300 gives 2480.
    target.paper = QSize(int(std::lround(page.width() / 25.4 * dpi)),
                         int(std::lround(page.height() / 25.4 * dpi)));
    const TPageGeometry g = LayoutPage(
        album.Elements,
        TPageMargins{album.BorderTop, album.BorderLeft, album.BorderRight, album.BorderBottom},
        album.FrameType, target.paper, false, QSize(), target.lineWidth());
    if (!g.valid)
        return 0;
    const TPicturePlacement placed = PlacePicture(g.bands[image], g.wref, picture, target.dpi, 1.0,
                                                  album.FitImages, album.FillImages);
    if (placed.isEmpty())
        return 0;
    // Only the part of the picture that is shown counts: 3000 pixels on 2400 device pixels are 8
    // inches wide, so 375 dpi.
    return placed.source.width() / (placed.dest.width() / dpi);
}

QList<TLowResolution> LowResolutionMotives(const TAlbum &album, const QList<QSize> &pictures,
                                           QSizeF page, int minimumDpi, int first, int last)
{
    QList<TLowResolution> low;
    // A negative `last`, as in the default, means up to the last picture.
    if (last < 0 || last >= pictures.size())
        last = int(pictures.size()) - 1;
    for (int i = std::max(0, first); i <= last; ++i) {
        const double dpi = PrintedPictureDpi(album, pictures.at(i), page);
        // The exact value is compared, then rounded down: 199.6 is below 200 and is reported as
        // 199, not as 200.
        if (dpi > 0 && dpi < minimumDpi)
            low.append(TLowResolution{i, album.Images.value(i), int(std::floor(dpi))});
    }
    return low;
}

QString LowResolutionText(int dpi, const QString &paperName)
{
    // The paper's name is put in last, so a "%d" within it would stay as it is.
    return Translate(u"LowResolution"_s, u"%d dpi auf %s — wird unscharf"_s)
        .replace(u"%d"_s, QString::number(dpi))
        .replace(u"%s"_s, paperName);
}
