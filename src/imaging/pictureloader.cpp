#include "imaging/pictureloader.h"

#include "imaging/jp2reader.h"
#include "imaging/limits.h"
#include "imaging/pcxreader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace {

QByteArray qtFormatName(TPictureFormat format)
{
    switch (format) {
    case TPictureFormat::Jpeg:
        return "jpeg";
    case TPictureFormat::Png:
        return "png";
    case TPictureFormat::Gif:
        return "gif";
    case TPictureFormat::Bmp:
        return "bmp";
    case TPictureFormat::Ico:
        return "ico";
    case TPictureFormat::Tiff:
        return "tiff";
    default:
        return {};
    }
}

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The largest power-of-two reduction (up to 8) that keeps the long side at least as long
// as the target's: a picture scaled down from it loses nothing.
int reductionFor(QSize full, QSize target)
{
    const int longSide = std::max(full.width(), full.height());
    const int targetSide = std::max(target.width(), target.height());
    int factor = 8;
    while (factor > 1 && (longSide / factor < targetSide || full.width() / factor == 0 ||
                          full.height() / factor == 0))
        factor /= 2;
    return factor;
}

// The strongest power-of-two reduction (up to 8) that keeps both sides at least as large
// as asked.
int reductionKeeping(QSize full, QSize atLeast)
{
    for (int factor = 8; factor > 1; factor /= 2) {
        if (full.width() / factor >= atLeast.width() && full.height() / factor >= atLeast.height())
            return factor;
    }
    return 1;
}

TLoadedPicture loadThroughQt(const QByteArray &data, TPictureFormat format,
                             const TLoadOptions &options)
{
    TLoadedPicture result;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormatName(format));
    reader.setAllocationLimit(int(std::max<qint64>(1, options.maxDecodeBytes >> 20)));
    reader.setAutoTransform(true);

    const QSize stored = reader.size();
    if (stored.isValid() && !PictureSizeAllowed(stored)) {
        result.error = u"the picture is too large to decode"_s;
        result.tooLarge = true;
        result.fullSize = stored;
        return result;
    }
    const bool swap = swapsSides(reader.transformation());
    if (stored.isValid())
        result.fullSize = swap ? stored.transposed() : stored;

    // Qt's JPEG reader decodes at M/8 scale when asked for a smaller size. Asking for
    // the rounded-down size keeps libjpeg at the intended scale.
    QSize decoded = stored;
    if (options.scaledTo.isValid() && stored.isValid()) {
        decoded = swap ? options.scaledTo.transposed() : options.scaledTo;
        reader.setScaledSize(decoded);
    } else if (format == TPictureFormat::Jpeg && stored.isValid()) {
        int factor = 1;
        if (options.reduceFor.isValid())
            factor = reductionFor(stored, options.reduceFor);
        else if (options.atLeast.isValid())
            factor = reductionKeeping(swap ? stored.transposed() : stored, options.atLeast);
        if (factor > 1) {
            decoded = QSize(stored.width() / factor, stored.height() / factor);
            reader.setScaledSize(decoded);
        }
    } else if (options.reduceFor.isValid() && stored.isValid() &&
               reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // A large picture decodes straight to a few times the size it is shown at (PNG
        // does so line by line); a smaller one whole, for the best thumbnail.
        const QSize target = options.reduceFor * 4;
        if (stored.width() > 2 * target.width() || stored.height() > 2 * target.height()) {
            decoded = stored.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            reader.setScaledSize(decoded);
        }
    }
    // Only JPEG decodes reduced within Qt's allocation check: the other readers (PNG
    // too, whose check counts the whole picture) are counted whole, and a progressive
    // JPEG keeps its full-size coefficients. The memory is counted before decoding.
    if (format != TPictureFormat::Jpeg)
        decoded = stored;
    if (stored.isValid()) {
        const int bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        const qint64 bytesPerPixel = std::max(4, bits / 8);
        qint64 budget = options.maxDecodeBytes;
        if (format == TPictureFormat::Jpeg && IsProgressiveJpeg(data)) {
            // Three components of 16-bit coefficients for the whole picture.
            if (!DecodeBytesAllowed(stored.width(), stored.height(), 6, budget))
                budget = -1;
            else
                budget -= qint64(stored.width()) * stored.height() * 6;
        }
        if (budget < 0 ||
            !DecodeBytesAllowed(decoded.width(), decoded.height(), bytesPerPixel, budget)) {
            result.error = u"the picture is too large to decode"_s;
            result.tooLarge = true;
            return result;
        }
    }
    if (!reader.read(&result.image)) {
        result.error = reader.errorString();
        result.image = QImage();
        return result;
    }
    if (!result.fullSize.isValid())
        result.fullSize = result.image.size();
    return result;
}

} // namespace

TLoadedPicture LoadPicture(const QByteArray &data, TPictureFormat format,
                           const TLoadOptions &options)
{
    TLoadedPicture result;
    switch (format) {
    case TPictureFormat::Unknown:
        result.error = u"unknown picture format"_s;
        return result;
    case TPictureFormat::Pcx: {
        const QSize size = PcxSize(data);
        if (size.isValid() &&
            !DecodeBytesAllowed(size.width(), size.height(), 4, options.maxDecodeBytes)) {
            result.fullSize = size;
            result.tooLarge = true;
            result.error = u"the picture is too large to decode"_s;
            return result;
        }
        result.image = ReadPcx(data);
        result.fullSize = result.image.size();
        break;
    }
    case TPictureFormat::Jpeg2000: {
        result.fullSize = Jpeg2000Size(data);
        int reduction = 0;
        if (options.reduceFor.isValid() && result.fullSize.isValid()) {
            for (int factor = reductionFor(result.fullSize, options.reduceFor); factor > 1;
                 factor /= 2)
                ++reduction;
        }
        result.image = ReadJpeg2000(data, reduction, &result.tooLarge, options.maxDecodeBytes);
        if (result.tooLarge) {
            result.error = u"the picture is too large to decode"_s;
            return result;
        }
        break;
    }
    default:
        return loadThroughQt(data, format, options);
    }
    if (result.image.isNull())
        result.error = u"the picture cannot be decoded"_s;
    return result;
}

TLoadedPicture LoadPictureFile(const QString &path, const TLoadOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TLoadedPicture result;
        result.error = file.errorString();
        return result;
    }
    const QByteArray data = file.readAll();
    return LoadPicture(data, DetectPictureFormat(data), options);
}

QSize PictureSize(const QByteArray &data, TPictureFormat format)
{
    switch (format) {
    case TPictureFormat::Unknown:
        return {};
    case TPictureFormat::Pcx:
        return PcxSize(data);
    case TPictureFormat::Jpeg2000:
        return Jpeg2000Size(data);
    default: {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, qtFormatName(format));
        const QSize stored = reader.size();
        return swapsSides(reader.transformation()) ? stored.transposed() : stored;
    }
    }
}
