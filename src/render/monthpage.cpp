#include "render/monthpage.h"

#include "common/textsafety.h"
#include "imaging/picturefile.h"
#include "imaging/pictureformat.h"
#include "imaging/pictureloader.h"
#include "render/pagetext.h"
#include "render/pictureoutput.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The system window-frame colour.
const QColor kFrameColour(0x64, 0x64, 0x64);
// On screen, reduced JPEG decoding keeps both sides at least this large.
constexpr int kScreenPictureSide = 240;

// A frame of lines `width` device pixels wide, inside the rectangle.
void frameRect(QPainter &p, const TRectL &r, const QColor &colour, int width = 1)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const int w = std::min({width, r.width(), r.height()});
    p.fillRect(r.Left, r.Top, r.width(), w, colour);
    p.fillRect(r.Left, r.Bottom - w, r.width(), w, colour);
    p.fillRect(r.Left, r.Top, w, r.height(), colour);
    p.fillRect(r.Right - w, r.Top, w, r.height(), colour);
}

// The paper in the target's pixels: on screen where the layout placed it.
QRect paperRect(const TPaintTarget &t, const TPageGeometry &g)
{
    return t.screen ? g.paper.rect() : QRect(QPoint(0, 0), t.paper);
}

// Fills the bleed beyond each side of `frame` that lies on the paper's edge.
void extendFrameIntoBleed(QPainter &p, const QRect &frame, const QRect &paper,
                          const QMargins &bleed, int tolerance)
{
    const QMargins reach = BleedReached(frame, paper, bleed, tolerance);
    const QRect outer = frame.marginsAdded(reach);
    if (reach.left() > 0)
        p.fillRect(QRect(outer.left(), outer.top(), reach.left(), outer.height()), kFrameColour);
    if (reach.right() > 0)
        p.fillRect(QRect(frame.right() + 1, outer.top(), reach.right(), outer.height()),
                   kFrameColour);
    if (reach.top() > 0)
        p.fillRect(QRect(outer.left(), outer.top(), outer.width(), reach.top()), kFrameColour);
    if (reach.bottom() > 0)
        p.fillRect(QRect(outer.left(), frame.bottom() + 1, outer.width(), reach.bottom()),
                   kFrameColour);
}

void applyElementFont(QPainter &p, const TCalElement &element)
{
    if (!element.Font)
        return;
    p.setFont(element.Font->Font);
    p.setPen(colorFromValue(element.Font->Color));
}

} // namespace

QString TMonthPage::DescriptionText(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

TMonthPage::TMonthPage() : MonthImage(1, 1)
{
    MonthImage.IncludeMonthName = false;
}

TMonthPage::~TMonthPage()
{
    if (m_memory)
        m_memory->giveBack(std::move(m_cache.image));
}

void TMonthPage::ShareMemory(std::shared_ptr<TPictureMemory> memory)
{
    m_memory = memory;
    MonthImage.ShareMemory(std::move(memory));
}

QString TMonthPage::MonthTitle() const
{
    const QDate date = MonthImage.StartDate.date();
    return MonthImage.Locale.monthName(date.month(), QLocale::LongFormat) + u' ' +
           QString::number(date.year());
}

TPageGeometry TMonthPage::Paint(const TPaintTarget &t)
{
    m_gridMissing = false;
    m_reducedGridDpi = 0;
    QPainter &p = *t.painter;
    const TPageGeometry g =
        LayoutPage(Elements, Borders, FrameType, t.paper, t.screen, t.client, t.lineWidth());
    if (!g.valid)
        return g;
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (t.screen) {
        p.fillRect(g.paper.rect(), Color);
        frameRect(p, g.paper, kFrameColour);
    }
    // The texts are laid out on the paper, in its pixels, and drawn scaled where the page
    // is smaller: the preview shows the sizes and line breaks the paper gets.
    const TPageGeometry paper = paperGeometry(t, g);
    for (int i = 0; i < ElementCount; ++i) {
        const TCalElement &element = Elements[i];
        const TRectL &band = g.bands[i];
        applyElementFont(p, element);
        if (!element.Checked)
            continue;
        switch (element.ElType) {
        case teTitle:
        case teImageTitle:
        case teMonthName:
        case teImageDescr:
            DrawLaidOutText(p, band.rect(), g.scale,
                            LayOutText(element, paper.bands[i].rect().size(), paper.wref, t.dpi),
                            t.dpi);
            break;
        case teImage:
            drawPicture(p, t, g, band, element.Text);
            break;
        case teMonthDisplay:
            drawGrid(p, t, band, gridBitmap(t, band, paper.bands[i]));
            break;
        case teNone:
            break;
        }
    }
    // The page frame last: no band's fill covers it.
    if (FrameType == 1 || FrameType == 2) {
        frameRect(p, g.frame, kFrameColour, t.lineWidth());
        if (FrameType == 2)
            frameRect(p, g.area, kFrameColour, t.lineWidth());
        // A frame on the paper's edge continues into the bleed, so that a cut a little
        // outside the edge shows no white.
        if (!t.bleed.isNull())
            extendFrameIntoBleed(p, g.frame.rect(), paperRect(t, g), t.bleed, t.screen ? 1 : 0);
    }
    if (!t.screen && !Notice.isEmpty())
        drawNotice(p, g);
    p.restore();
    return g;
}

TLaidOutText TMonthPage::LayOutText(const TCalElement &element, QSize paperBand, int paperWref,
                                    QSizeF dpi) const
{
    const QFont font = element.Font ? element.Font->Font : QFont();
    switch (element.ElType) {
    case teTitle:
    case teImageTitle:
        return LayOutFittedLine(font, paperBand, dpi, element.Text);
    case teMonthName:
        return LayOutFittedLine(font, paperBand, dpi, MonthTitle());
    case teImageDescr: {
        const int side = RoundHalfEven(paperWref * 0.15);
        TLaidOutText text =
            LayOutDescription(font, QSize(paperBand.width() - 2 * side, paperBand.height()), dpi,
                              DescriptionText(element.Text));
        text.rect.translate(side, 0);
        return text;
    }
    default:
        return {};
    }
}

int TMonthPage::DescriptionFontSize(QFont font, QPaintDevice *device, int width, int height,
                                    const QString &text)
{
    const QSizeF dpi(device->logicalDpiX(), device->logicalDpiY());
    return DescriptionPointSize(std::move(font), dpi, width, height, text);
}

const TMonthPage::CachedPicture &TMonthPage::picture(const QString &fileName, QSize shownSize,
                                                     QSize screenAtLeast, const QString &effect,
                                                     TPictureBytes bytes)
{
    const auto giveBytesBack = qScopeGuard([&] {
        if (m_memory)
            m_memory->giveBack(std::move(bytes.data));
    });
    const QSize decoded = m_cache.image.size();
    const bool largeEnough =
        !screenAtLeast.isValid() ||
        (decoded.width() >= std::min(screenAtLeast.width(), m_cache.fullSize.width()) &&
         decoded.height() >= std::min(screenAtLeast.height(), m_cache.fullSize.height()));
    if (fileName == m_cache.fileName && shownSize == m_cache.shownSize &&
        effect == m_cache.effect && largeEnough)
        return m_cache;
    if (m_memory)
        m_memory->giveBack(std::move(m_cache.image));
    m_cache = CachedPicture{fileName, shownSize, effect, {}, {}};
    TLoadOptions options;
    const bool jpeg = FormatForExtension(LowerExtension(fileName)) == TPictureFormat::Jpeg;
    if (screenAtLeast.isValid() && jpeg)
        options.atLeast = screenAtLeast.expandedTo(QSize(kScreenPictureSide, kScreenPictureSide));
    else
        options.covering = shownSize;
    options.format = QImage::Format_RGB32;
    options.memory = m_memory.get();
    TLoadedPicture loaded = bytes.ok() && !bytes.data.isEmpty()
                                ? LoadPicture(bytes.data, bytes.format, options)
                                : LoadPictureFile(fileName, options);
    m_cache.image = std::move(loaded.image);
    m_cache.fullSize = loaded.fullSize;
    if (!effect.isEmpty())
        applyEffect(m_cache.image);
    return m_cache;
}

TPicturePlacement TMonthPage::placePicture(const TPaintTarget &t, const TPageGeometry &g,
                                           const TRectL &r, const QString &fileName)
{
    m_pictureMissing = false;
    const auto place = [&](QSize full) {
        TPicturePlacement placed =
            PlacePicture(r, g.wref, full, t.dpi, g.scale, FitImage, FillImage);
        // Half a millimetre short of the edge still counts as reaching it: a cutter is not
        // more precise, and a white hairline would show. On screen the margins keep a pixel.
        if (!t.bleed.isNull())
            placed = ExtendIntoBleed(placed, full, paperRect(t, g), t.bleed,
                                     t.screen ? 2 : int(std::lround(t.dpi.width() * 0.5 / 25.4)));
        return placed;
    };
    if (fileName.isEmpty()) {
        if (SamplePicture.isNull())
            return {};
        m_cache = CachedPicture{QString(), QSize(), QString(), SamplePicture, SamplePicture.size()};
        return place(SamplePicture.size());
    }
    // The layout needs the whole picture's size; the pixels are decoded no larger than
    // the target shows them. A picture not loaded before is read once for both.
    QSize full = (fileName == m_cache.fileName) ? m_cache.fullSize : QSize();
    TPictureBytes bytes;
    if (!full.isValid()) {
        bytes = ReadPictureFile(fileName, TPictureExtent::Whole,
                                m_memory ? m_memory->takeBytes(QFileInfo(fileName).size() + 1)
                                         : QByteArray());
        if (bytes.ok())
            full = PictureSize(bytes.data, bytes.format);
    }
    m_pictureMissing = !full.isValid();
    const TPicturePlacement placed = place(full);
    if (placed.isEmpty())
        return {};
    // On paper the picture is decoded no larger than the device shows it where it is
    // smaller than the picture (the sheet cannot show more, and the decoder does less),
    // and its effect is applied once, where it is decoded, unless only a part of it shows;
    // the device scales it into place.
    // On screen the reduced decoder keeps the device pixels the picture is shown at.
    const double k = placed.dest.width() / placed.source.width();
    const QSize shown(int(std::ceil(full.width() * k)), int(std::ceil(full.height() * k)));
    const bool shrink = !t.screen && shown.width() < full.width() && shown.height() < full.height();
    const bool whole = placed.source == QRectF(QPointF(0, 0), QSizeF(full));
    const QSize screenAtLeast =
        t.screen && FastDisplay ? (QSizeF(shown) * t.devicePixelRatio).toSize() : QSize();
    m_pictureMissing = picture(fileName, shrink ? shown : QSize(), screenAtLeast,
                               t.screen || !whole ? QString() : FrameNameImages, std::move(bytes))
                           .image.isNull();
    return placed;
}

TPageGeometry TMonthPage::paperGeometry(const TPaintTarget &t, const TPageGeometry &g) const
{
    if (!t.screen)
        return g;
    return LayoutPage(Elements, Borders, FrameType, t.paper, false, QSize(),
                      TPaintTarget{nullptr, false, QSize(), t.paper, t.dpi}.lineWidth());
}

TMonthPage::GridBitmap TMonthPage::gridBitmap(const TPaintTarget &t, const TRectL &band,
                                              const TRectL &paperBand) const
{
    if (!t.screen) {
        // A grid larger than a bitmap may be is drawn smaller by a whole factor and placed
        // at its full size.
        const QSize full(band.width() - 16, band.height());
        const double pixels = double(full.width()) * full.height();
        const int factor =
            std::max({1, int(std::ceil(double(full.width()) / MaxGridBitmapSide)),
                      int(std::ceil(double(full.height()) / MaxGridBitmapSide)),
                      int(std::ceil(std::sqrt(pixels / double(MaxGridBitmapPixels))))});
        if (factor == 1)
            return GridBitmap{full, t.lineWidth(), 1};
        return GridBitmap{full / factor, std::max(1, t.lineWidth() / factor), double(factor)};
    }
    // The preview's grid is the paper's, made smaller by a whole factor that keeps it at
    // least twice the size it is shown at in device pixels and 300 pixels high: its texts
    // take the sizes the paper's take (within a few per cent), not sizes fitted to a bitmap
    // of a few pixels.
    const int shownWidth = int(std::ceil(band.width() * t.devicePixelRatio));
    const int factor = std::max(
        1, std::min(paperBand.width() / std::max(1, 2 * shownWidth), paperBand.height() / 300));
    const int paperLine = TPaintTarget{nullptr, false, QSize(), t.paper, t.dpi}.lineWidth();
    const QSize size((paperBand.width() - 16) / factor, paperBand.height() / factor);
    const double shown = double(band.width()) / std::max(1, paperBand.width()) * factor;
    return GridBitmap{size, std::max(1, int(std::lround(double(paperLine) / factor))), shown};
}

void TMonthPage::Prepare(const TPaintTarget &t)
{
    const TPageGeometry g =
        LayoutPage(Elements, Borders, FrameType, t.paper, t.screen, t.client, t.lineWidth());
    if (!g.valid)
        return;
    const int image = IndexOfType(Elements, teImage);
    if (image >= 0 && Elements[image].Checked)
        placePicture(t, g, g.bands[image], Elements[image].Text);
    const int grid = IndexOfType(Elements, teMonthDisplay);
    if (grid >= 0 && Elements[grid].Checked) {
        const GridBitmap bitmap = gridBitmap(t, g.bands[grid], paperGeometry(t, g).bands[grid]);
        drawGridBitmap(bitmap);
        m_preparedGrid = bitmap;
    }
}

void TMonthPage::drawPicture(QPainter &p, const TPaintTarget &t, const TPageGeometry &g,
                             const TRectL &r, const QString &fileName)
{
    const TPicturePlacement placed = placePicture(t, g, r, fileName);
    const QImage &image = m_cache.image;
    if (placed.isEmpty() || image.isNull() || m_cache.fullSize.isEmpty())
        return;
    // The part shown, in the pixels of the picture as it was decoded.
    const double rx = double(image.width()) / m_cache.fullSize.width();
    const double ry = double(image.height()) / m_cache.fullSize.height();
    const QRect part = QRectF(placed.source.x() * rx, placed.source.y() * ry,
                              placed.source.width() * rx, placed.source.height() * ry)
                           .toAlignedRect()
                           .intersected(image.rect());
    const bool whole = part == image.rect();
    if (t.screen) {
        const QSize device = (QSizeF(placed.dest.size()) * t.devicePixelRatio).toSize();
        p.drawImage(QPointF(placed.dest.topLeft()),
                    screenBitmap(m_screenPicture, image, part, device, t.devicePixelRatio,
                                 FrameNameImages));
        return;
    }
    if (whole) {
        if (!FrameNameImages.isEmpty() && m_cache.effect != FrameNameImages) {
            QImage shown = image;
            applyEffect(shown);
            DrawPicture(t, p, placed.dest, shown, TPictureKind::Photo);
        } else {
            DrawPicture(t, p, placed.dest, image, TPictureKind::Photo);
        }
        return;
    }
    // Only a part shows (a filled band, a picture running into the bleed): the effect
    // belongs to that part's edges.
    QImage shown = image.copy(part);
    if (!FrameNameImages.isEmpty())
        applyEffect(shown);
    DrawPicture(t, p, placed.dest, shown, TPictureKind::Photo);
}

const QImage &TMonthPage::screenBitmap(ScreenBitmap &kept, const QImage &source, const QRect &part,
                                       QSize deviceSize, double ratio, const QString &effect)
{
    if (kept.source == source.cacheKey() && kept.part == part && kept.size == deviceSize &&
        kept.effect == effect && kept.image.devicePixelRatio() == ratio)
        return kept.image;
    QImage image = (part == source.rect() ? source : source.copy(part))
                       .scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!effect.isEmpty())
        applyEffect(image);
    image.setDevicePixelRatio(ratio);
    kept = ScreenBitmap{source.cacheKey(), part, deviceSize, effect, std::move(image)};
    return kept.image;
}

void TMonthPage::drawGridBitmap(const GridBitmap &bitmap)
{
    if (bitmap.size.width() <= 0 || bitmap.size.height() <= 0)
        return;
    MonthImage.SetSize(bitmap.size.width(), bitmap.size.height());
    MonthImage.StartDay = StartDay;
    MonthImage.EndDay = EndDay;
    MonthImage.Style = Style;
    MonthImage.LineWidth = bitmap.lineWidth;
    MonthImage.Holidays = Marks.showHolidays ? &Marks.holidays : nullptr;
    MonthImage.DrawMonth();
}

void TMonthPage::applyEffect(QImage &picture) const
{
    if (Marks.effect)
        Marks.effect->Apply(picture);
}

void TMonthPage::drawGrid(QPainter &p, const TPaintTarget &t, const TRectL &r,
                          const GridBitmap &bitmap)
{
    if (bitmap.size.width() <= 0 || bitmap.size.height() <= 0)
        return;
    // Prepare drew the grid for one paint of this band.
    if (std::exchange(m_preparedGrid, GridBitmap{}) != bitmap)
        drawGridBitmap(bitmap);
    const QImage &grid = MonthImage.Image();
    if (grid.size() != bitmap.size) {
        m_gridMissing = true; // the bitmap could not be had
        return;
    }
    if (!t.screen && bitmap.shown > 1)
        m_reducedGridDpi = t.dpi.width() / bitmap.shown;
    // On paper one grid pixel is one device pixel (or a whole number of them, for a grid
    // too large for a bitmap); the preview shows it smaller. The preview's smaller grid
    // averages the paper's pixels, so that no line is lost, down to the screen's device
    // pixels, placed on whole ones.
    if (t.screen) {
        const double ratio = t.devicePixelRatio;
        const QSize device = (QSizeF(grid.size()) * bitmap.shown * ratio).toSize();
        const QPointF centre((r.Left + r.width() / 2) * ratio, (r.Top + r.height() / 2) * ratio);
        const QPointF topLeft(std::round(centre.x() - device.width() / 2) / ratio,
                              std::round(centre.y() - device.height() / 2) / ratio);
        p.drawImage(topLeft, screenBitmap(m_screenGrid, grid, grid.rect(), device, ratio, {}));
        return;
    }
    const QSize drawn = (QSizeF(grid.size()) * bitmap.shown).toSize();
    DrawPicture(t, p,
                QRectF(QPointF(r.Left + r.width() / 2 - drawn.width() / 2,
                               r.Top + r.height() / 2 - drawn.height() / 2),
                       QSizeF(drawn)),
                grid, TPictureKind::Graphic);
}

void TMonthPage::drawNotice(QPainter &p, const TPageGeometry &g)
{
    QFont font(u"Tahoma"_s);
    font.setPointSize(6);
    const QFontMetrics metrics(font, p.device());
    const int tw = metrics.horizontalAdvance(Notice);
    const int th = metrics.height();
    const int x = th + g.area.Left + 2;
    const int y = Trunc(g.havail * g.scale) / 2 + g.area.Top - tw / 2;
    p.save();
    p.setFont(font);
    p.setPen(QColor(128, 128, 128));
    p.translate(x, y);
    p.rotate(90); // runs from top to bottom, the letters' tops facing right
    p.drawText(0, metrics.ascent(), WithoutDirectionControls(Notice));
    p.restore();
}
