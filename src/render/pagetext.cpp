#include "render/pagetext.h"

#include "common/textsafety.h"
#include "render/monthimage.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A device that measures as the paper does: fonts take the paper's resolution.
class TPaperMeasure {
public:
    explicit TPaperMeasure(QSizeF dpi) : m_device(1, 1, QImage::Format_RGB32)
    {
        m_device.setDotsPerMeterX(int(std::lround((dpi.width() > 0 ? dpi.width() : 300) / 0.0254)));
        m_device.setDotsPerMeterY(
            int(std::lround((dpi.height() > 0 ? dpi.height() : 300) / 0.0254)));
    }
    QPaintDevice *device() { return &m_device; }
    QFontMetrics metrics(const QFont &font) { return QFontMetrics(font, &m_device); }

private:
    QImage m_device;
};

// The lines a text breaks into at `width` in `font`, as Qt wraps it: at spaces where it
// can, within a word where a word is wider than the line; a line break starts a new line.
QStringList wrappedLines(const QFont &font, QPaintDevice *device, int width, const QString &text)
{
    QString laidOut = text;
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font, device);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        QString part = laidOut.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back() == u' '))
            part.chop(1);
        lines << part;
    }
    layout.endLayout();
    return lines;
}

} // namespace

TLaidOutText LayOutFittedLine(QFont font, QSize band, QSizeF dpi, const QString &text)
{
    TPaperMeasure measure(dpi);
    const int bh = band.height();
    int pad = int(std::nearbyint(bh * 0.1));
    if (pad == 0)
        pad = 1;
    const int byHeight = TMonthImage::FitFontSize(
        font, bh - 2 * pad, [&](const QFont &f) { return measure.metrics(f).height(); });
    // A long text takes a smaller size, so that it is never cut at the sides.
    const int byWidth = TMonthImage::FitFontSize(font, band.width(), [&](const QFont &f) {
        return measure.metrics(f).horizontalAdvance(text);
    });
    font.setPointSize(std::min(byHeight, byWidth));
    return TLaidOutText{font, {text}, QRectF(0, pad, band.width(), bh), Qt::AlignCenter};
}

int DescriptionPointSize(QFont font, QSizeF dpi, int width, int height, const QString &text)
{
    TPaperMeasure measure(dpi);
    int measureWidth = std::max(1, width);
    int lower = 4, size = 10, upper = 28;
    do {
        font.setPointSize(size);
        const QRect measured = measure.metrics(font).boundingRect(
            QRect(0, 0, measureWidth, 1 << 20), Qt::AlignHCenter | Qt::TextWordWrap, text);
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

TLaidOutText LayOutDescription(QFont font, QSize box, QSizeF dpi, const QString &text)
{
    font.setPointSize(DescriptionPointSize(font, dpi, box.width(), box.height(), text));
    TPaperMeasure measure(dpi);
    return TLaidOutText{font, wrappedLines(font, measure.device(), box.width(), text),
                        QRectF(QPointF(0, 0), QSizeF(box)), Qt::AlignHCenter | Qt::AlignTop};
}

TLaidOutText LayOutShrunkText(QFont font, QSize box, QSizeF dpi, const QString &text, bool wrapped)
{
    TPaperMeasure measure(dpi);
    const int width = std::max(1, box.width());
    const auto tooLarge = [&](const QFont &f) {
        const QFontMetrics metrics = measure.metrics(f);
        return wrapped ? metrics.boundingRect(QRect(0, 0, width, 1 << 20),
                                              Qt::AlignHCenter | Qt::TextWordWrap, text)
                                 .height() > box.height()
                       : metrics.height() > box.height();
    };
    if (font.pointSize() < 1)
        font.setPointSize(1);
    while (tooLarge(font) && font.pointSize() > 1)
        font.setPointSize(font.pointSize() - 1);
    const QStringList lines =
        wrapped ? wrappedLines(font, measure.device(), width, text) : QStringList{text};
    return TLaidOutText{font, lines, QRectF(QPointF(0, 0), QSizeF(box)),
                        Qt::AlignHCenter | Qt::AlignTop};
}

void DrawLaidOutText(QPainter &p, const QRectF &target, double scale, const TLaidOutText &text,
                     QSizeF dpi)
{
    if (text.isEmpty() || scale <= 0)
        return;
    p.save();
    p.translate(target.topLeft());
    p.scale(scale, scale);
    // The font's size in the painter's units is its size in paper pixels, whatever the
    // device's own resolution.
    QFont font = text.font;
    const double deviceDpi = p.device() ? p.device()->logicalDpiY() : 96;
    font.setPointSizeF(text.font.pointSizeF() * (dpi.height() > 0 ? dpi.height() : 300) /
                       deviceDpi);
    p.setFont(font);
    // The lines as they were broken on paper: nothing wraps again here.
    p.drawText(text.rect, text.alignment,
               WithoutDirectionControls(text.lines.join(QChar::LineSeparator)));
    p.restore();
}
