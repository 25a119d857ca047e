#include "render/monthpage.h"

#include "imaging/pictureformat.h"
#include "imaging/pictureloader.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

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

void TMonthPage::SetFilenameHolidays(const QString &fileName, const QLocale &regional)
{
    // A page prepared again and again (the preview) reads the file only when it changed.
    const QFileInfo info(fileName);
    const QString stamp = info.exists() ? info.lastModified().toString(Qt::ISODateWithMs) + u'/' +
                                              QString::number(info.size()) + u'/' + regional.name()
                                        : QString();
    if (stamp.isEmpty() || fileName != m_holidaysFile || stamp != m_holidaysStamp) {
        if (LoadHolidays(fileName, regional, m_holidays)) {
            m_holidaysFile = fileName;
            m_holidaysStamp = stamp;
        }
    }
    MonthImage.Holidays = m_useHolidays ? &m_holidays : nullptr;
}

void TMonthPage::SetUseHolidays(bool use)
{
    m_useHolidays = use;
    MonthImage.Holidays = use ? &m_holidays : nullptr;
}

QString TMonthPage::MonthTitle() const
{
    const QDate date = MonthImage.StartDate.date();
    return MonthImage.Locale.monthName(date.month(), QLocale::LongFormat) + u' ' +
           QString::number(date.year());
}

TPageGeometry TMonthPage::Paint(const TPaintTarget &t)
{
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
    for (int i = 0; i < ElementCount; ++i) {
        const TCalElement &element = Elements[i];
        const TRectL &band = g.bands[i];
        applyElementFont(p, element);
        if (!element.Checked)
            continue;
        switch (element.ElType) {
        case teTitle:
        case teImageTitle:
            drawFittedLine(p, band, element.Text);
            break;
        case teMonthName:
            drawFittedLine(p, band, MonthTitle());
            break;
        case teImage:
            drawPicture(p, t, g, band, element.Text);
            break;
        case teImageDescr:
            drawDescription(p, band, g.wref, element.Text);
            break;
        case teMonthDisplay:
            drawGrid(p, band, t.lineWidth());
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
    }
    if (!t.screen && !Notice.isEmpty())
        drawNotice(p, g);
    p.restore();
    return g;
}

void TMonthPage::drawFittedLine(QPainter &p, const TRectL &r, const QString &text)
{
    const int bh = r.height();
    int pad = RoundHalfEven(bh * 0.1);
    if (pad == 0)
        pad = 1;
    QFont font = p.font();
    const int byHeight = TMonthImage::FitFontSize(
        font, bh - 2 * pad, [&](const QFont &f) { return QFontMetrics(f, p.device()).height(); });
    // A long text takes a smaller size, so that it is never cut at the sides.
    const int byWidth = TMonthImage::FitFontSize(font, r.width(), [&](const QFont &f) {
        return QFontMetrics(f, p.device()).horizontalAdvance(text);
    });
    font.setPointSize(std::min(byHeight, byWidth));
    p.setFont(font);
    const TRectL textRect{r.Left, r.Top + pad, r.Right, r.Bottom + pad};
    p.drawText(textRect.rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
}

int TMonthPage::DescriptionFontSize(QFont font, QPaintDevice *device, int width, int height,
                                    const QString &text)
{
    int measureWidth = std::max(1, width);
    int lower = 4, size = 10, upper = 28;
    do {
        font.setPointSize(size);
        const QRect measured = QFontMetrics(font, device)
                                   .boundingRect(QRect(0, 0, measureWidth, 1 << 20),
                                                 Qt::AlignHCenter | Qt::TextWordWrap, text);
        measureWidth = std::max(measureWidth, measured.width());
        if (measured.height() <= height)
            lower = size;
        else
            upper = size;
        size = lower + (upper - lower) / 2;
    } while (size != lower && size != upper);
    // The last probe may be too large; the largest size that fits is `lower`.
    return lower;
}

void TMonthPage::drawDescription(QPainter &p, TRectL r, int wref, const QString &rawText)
{
    const QString text = DescriptionText(rawText);
    const int side = RoundHalfEven(wref * 0.15);
    r.Left += side;
    r.Right -= side;
    QFont font = p.font();
    font.setPointSize(DescriptionFontSize(font, p.device(), r.width(), r.height(), text));
    p.setFont(font);
    p.drawText(r.rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

const TMonthPage::CachedPicture &TMonthPage::picture(const QString &fileName, QSize decodedSize,
                                                     bool screenReduced)
{
    if (fileName == m_cache.fileName && decodedSize == m_cache.decodedSize)
        return m_cache;
    m_cache = CachedPicture{fileName, decodedSize, {}, {}};
    TLoadOptions options;
    const bool jpeg = FormatForExtension(LowerExtension(fileName)) == TPictureFormat::Jpeg;
    if (screenReduced && jpeg)
        options.atLeast = QSize(kScreenPictureSide, kScreenPictureSide);
    else
        options.scaledTo = decodedSize;
    options.format = QImage::Format_RGB32;
    const TLoadedPicture loaded = LoadPictureFile(fileName, options);
    m_cache.image = loaded.image;
    m_cache.fullSize = loaded.fullSize;
    return m_cache;
}

QRect TMonthPage::placePicture(const TPaintTarget &t, const TPageGeometry &g, const TRectL &r,
                               const QString &fileName)
{
    m_pictureMissing = false;
    if (fileName.isEmpty()) {
        if (SamplePicture.isNull())
            return {};
        m_cache = CachedPicture{QString(), QSize(), SamplePicture, SamplePicture.size()};
        return PictureRect(r, g.wref, SamplePicture.size(), t.dpi, g.scale, FitImage);
    }
    // The layout needs the whole picture's size; the pixels are decoded no larger than
    // the target shows them.
    QSize full = (fileName == m_cache.fileName) ? m_cache.fullSize : QSize();
    if (!full.isValid())
        full = PictureFileSize(fileName);
    m_pictureMissing = !full.isValid();
    const QRect dest = PictureRect(r, g.wref, full, t.dpi, g.scale, FitImage);
    if (dest.isEmpty())
        return {};
    // On paper the picture is decoded at the device's own resolution where that is
    // smaller than the picture: the sheet cannot show more, and the decoder does less.
    const bool reduced = t.screen && FastDisplay;
    const bool shrink = !t.screen && dest.width() < full.width() && dest.height() < full.height();
    m_pictureMissing = picture(fileName, shrink ? dest.size() : QSize(), reduced).image.isNull();
    return dest;
}

void TMonthPage::PreparePicture(const TPaintTarget &t)
{
    const TPageGeometry g =
        LayoutPage(Elements, Borders, FrameType, t.paper, t.screen, t.client, t.lineWidth());
    const int image = IndexOfType(Elements, teImage);
    if (g.valid && image >= 0 && Elements[image].Checked)
        placePicture(t, g, g.bands[image], Elements[image].Text);
}

void TMonthPage::drawPicture(QPainter &p, const TPaintTarget &t, const TPageGeometry &g,
                             const TRectL &r, const QString &fileName)
{
    const QRect dest = placePicture(t, g, r, fileName);
    if (dest.isEmpty() || m_cache.image.isNull())
        return;
    QImage shown = t.screen ? m_cache.image.scaled(dest.size(), Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation)
                            : m_cache.image;
    if (!FrameNameImages.isEmpty())
        m_effect->Apply(shown, FrameNameImages);
    p.drawImage(dest, shown);
}

void TMonthPage::drawGrid(QPainter &p, const TRectL &r, int lineWidth)
{
    const int bw = r.width();
    const int bh = r.height();
    if (bw - 16 <= 0 || bh <= 0)
        return;
    MonthImage.SetSize(bw - 16, bh);
    MonthImage.StartDay = StartDay;
    MonthImage.EndDay = EndDay;
    MonthImage.Style = Style;
    MonthImage.LineWidth = lineWidth;
    MonthImage.DrawMonth();
    const QImage &grid = MonthImage.Image();
    // One grid pixel is one device pixel.
    p.drawImage(QPoint(r.Left + bw / 2 - grid.width() / 2, r.Top + bh / 2 - grid.height() / 2),
                grid);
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
    p.drawText(0, metrics.ascent(), Notice);
    p.restore();
}
