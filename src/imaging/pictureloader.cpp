#include "imaging/pictureloader.h"

#include "imaging/jp2reader.h"
#include "imaging/limits.h"
#include "imaging/pcxreader.h"
#include "imaging/picturefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <type_traits>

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

// libtiff, which Qt's TIFF reader uses, writes its complaints to standard error under the
// name of the stream Qt opened ("foo: Sorry, can not handle image."). They are kept for the
// decode on the same thread instead, the first error saying why the picture cannot be read;
// warnings (tags it does not know) change nothing and are dropped.
thread_local QString tiffError;

void keepTiffError(const char *, const char *format, va_list arguments)
{
    if (!tiffError.isEmpty())
        return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    tiffError = QString::fromLocal8Bit(text);
}

void dropTiffWarning(const char *, const char *, va_list) {}

// Before Qt reads a TIFF: libtiff's complaints go to this thread's tiffError, which is
// cleared.
void catchTiffComplaints()
{
    static std::once_flag handlersSet;
    std::call_once(handlersSet, [] {
        TIFFSetErrorHandler(keepTiffError);
        TIFFSetWarningHandler(dropTiffWarning);
    });
    tiffError.clear();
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

// The size to ask Qt's JPEG reader for to decode at the smallest scale of M/8 whose size
// keeps both sides at least `covering`; the stored size when none does. Qt takes
// M = ceil(8 / f), f the smaller ratio of stored to asked size: asking for the rounded-down
// size of M/8 gives exactly M (the rounded-up size can make f fall just below 8/M and
// decode at (M + 1)/8). libjpeg rounds its size up, so where a side is no multiple of 8
// (camera pictures' sides are) Qt scales that one pixel away. A 1/8 decode that is still
// twice as large as needed is scaled to `covering`: the painter would otherwise draw far
// more pixels than it shows.
QSize jpegCoveringSize(QSize stored, QSize covering)
{
    for (int m = 1; m < 8; ++m) {
        const QSize size(stored.width() * m / 8, stored.height() * m / 8);
        if (size.width() < covering.width() || size.height() < covering.height())
            continue;
        const bool farTooLarge =
            size.width() >= 2 * covering.width() || size.height() >= 2 * covering.height();
        return m == 1 && farTooLarge ? covering : size;
    }
    return stored;
}

TDecodeBudget &budgetOf(const TLoadOptions &options)
{
    return options.budget ? *options.budget : TDecodeBudget::Process();
}

TLoadedPicture &refused(TLoadedPicture &result, const TDecodeReservation &reservation)
{
    result.tooLarge = reservation.outcome() == TDecodeBudget::Outcome::TooLarge;
    result.error = result.tooLarge ? u"the picture is too large to decode"_s
                                   : u"other pictures hold the memory for decoding"_s;
    return result;
}

// A decoder that could not read the header may report any number as its format (Qt's
// JPEG reader on a truncated file leaves it unset): the value is looked at as a number,
// never as a QImage::Format it may not be, and only the formats QImage knows are taken.
QImage::Format knownFormat(const QImageReader &reader)
{
    const QImage::Format reported = reader.imageFormat();
    std::underlying_type_t<QImage::Format> value = 0;
    std::memcpy(&value, &reported, sizeof value);
    return value > QImage::Format_Invalid && value < QImage::NImageFormats ? QImage::Format(value)
                                                                           : QImage::Format_Invalid;
}

bool deeperThan8Bits(QImage::Format format)
{
    return QImage::toPixelFormat(format).bitsPerPixel() > 32;
}

// The format a decode hands out: the one asked for; else the decoder's, brought down to
// 8 bits a channel. Invalid: the decoder's as it is.
QImage::Format outputFormat(QImage::Format decoder, QImage::Format asked)
{
    if (asked != QImage::Format_Invalid)
        return asked;
    if (deeperThan8Bits(decoder))
        return QImage::toPixelFormat(decoder).alphaUsage() == QPixelFormat::UsesAlpha
                   ? QImage::Format_ARGB32
                   : QImage::Format_RGB32;
    return QImage::Format_Invalid;
}

qint64 bytesOf(QSize size, qint64 bytesPerPixel)
{
    return qint64(size.width()) * size.height() * bytesPerPixel;
}

// JPEG decodes at M/8 of its size, M the smallest that gives at least the size asked for;
// Qt then scales that to the size asked for.
QSize jpegDecodeSize(QSize stored, QSize asked)
{
    if (!asked.isValid() || asked.isEmpty())
        return stored;
    const double f =
        std::min(double(stored.width()) / asked.width(), double(stored.height()) / asked.height());
    const int m = std::clamp(int(std::ceil(8 / f)), 1, 8);
    return QSize((stored.width() * m + 7) / 8, (stored.height() * m + 7) / 8);
}

// The most a decode through Qt holds at once, sizes at most MaxPictureSide a side: the
// decoder's image (only JPEG decodes reduced; the other readers decode whole, 16-bit PNG
// too), the scaled copy Qt makes of it, the copy that turns it upright, the copy in the
// format handed out, and a progressive JPEG's coefficients (three components of 16 bits
// for the whole picture).
qint64 qtDecodePeak(TPictureFormat format, QSize stored, QSize asked, QImage::Format decoder,
                    QImage::Format output, bool turned, bool progressive)
{
    const qint64 pixelBytes =
        std::max<qint64>(4, QImage::toPixelFormat(decoder).bitsPerPixel() / 8);
    const QSize decoded = format == TPictureFormat::Jpeg ? jpegDecodeSize(stored, asked) : stored;
    qint64 peak = bytesOf(decoded, pixelBytes);
    if (asked != decoded)
        peak += bytesOf(asked, pixelBytes);
    if (turned)
        peak += bytesOf(asked, pixelBytes);
    if (output != QImage::Format_Invalid && output != decoder)
        peak += bytesOf(asked, 4);
    if (progressive)
        peak += bytesOf(stored, 6);
    return peak;
}

TLoadedPicture loadThroughQt(const QByteArray &data, TPictureFormat format,
                             const TLoadOptions &options)
{
    TLoadedPicture result;
    if (format == TPictureFormat::Tiff)
        catchTiffComplaints();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormatName(format));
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
    } else if (options.covering.isValid() && stored.isValid()) {
        const QSize covering = swap ? options.covering.transposed() : options.covering;
        decoded = format == TPictureFormat::Jpeg ? jpegCoveringSize(stored, covering) : covering;
        if (decoded != stored)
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
    const QImage::Format decoderFormat =
        stored.isValid() ? knownFormat(reader) : QImage::Format_Invalid;
    const QImage::Format wanted = outputFormat(decoderFormat, options.format);
    qint64 peak = options.maxDecodeBytes;
    if (stored.isValid()) {
        peak = qtDecodePeak(format, stored, decoded, decoderFormat, wanted,
                            reader.transformation() != QImageIOHandler::TransformationNone,
                            format == TPictureFormat::Jpeg && IsProgressiveJpeg(data));
        if (peak > options.maxDecodeBytes) {
            result.error = u"the picture is too large to decode"_s;
            result.tooLarge = true;
            return result;
        }
    }
    const TDecodeReservation reservation(budgetOf(options), peak);
    if (!reservation.granted())
        return refused(result, reservation);
    // Qt's allocation limit is one for the whole process: set for each decode, it would
    // let a decode on another thread refuse a picture that this one allowed. Each decode's
    // peak is checked against its own limit above; Qt's check is the cap of any decode.
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(int(MaxDecodeBytes >> 20)); });
    // Qt decodes into an image of the size and format it needs when it is given one.
    if (options.memory)
        result.image = options.memory->takeImage(decoded, decoderFormat);
    if (!reader.read(&result.image)) {
        result.error = format == TPictureFormat::Tiff && !tiffError.isEmpty()
                           ? u"the TIFF cannot be decoded: %1"_s.arg(tiffError)
                           : reader.errorString();
        result.image = QImage();
        return result;
    }
    if (wanted != QImage::Format_Invalid && result.image.format() != wanted)
        result.image.convertTo(wanted);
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
        // A palette picture, and its copy in 32 bits.
        const QSize size = PcxSize(data);
        if (size.isValid() &&
            !DecodeBytesAllowed(size.width(), size.height(), 5, options.maxDecodeBytes)) {
            result.fullSize = size;
            result.tooLarge = true;
            result.error = u"the picture is too large to decode"_s;
            return result;
        }
        const TDecodeReservation reservation(budgetOf(options),
                                             size.isValid() ? bytesOf(size, 5) : 0);
        if (!reservation.granted())
            return refused(result, reservation);
        result.image = ReadPcx(data);
        result.fullSize = result.image.size();
        break;
    }
    case TPictureFormat::Jpeg2000: {
        result.fullSize = Jpeg2000Size(data);
        int reduction = 0;
        if (result.fullSize.isValid()) {
            int factor = 1;
            if (options.reduceFor.isValid())
                factor = reductionFor(result.fullSize, options.reduceFor);
            else if (options.covering.isValid())
                factor = reductionKeeping(result.fullSize, options.covering);
            for (; factor > 1; factor /= 2)
                ++reduction;
        }
        result.image = ReadJpeg2000(data, reduction, &result.tooLarge, options.maxDecodeBytes,
                                    &budgetOf(options));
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
    else if (options.format != QImage::Format_Invalid && result.image.format() != options.format)
        result.image.convertTo(options.format);
    return result;
}

TLoadedPicture LoadPictureFile(const QString &path, const TLoadOptions &options)
{
    TPictureBytes bytes = ReadPictureFile(
        path, TPictureExtent::Whole,
        options.memory ? options.memory->takeBytes(QFileInfo(path).size() + 1) : QByteArray());
    if (!bytes.ok()) {
        TLoadedPicture result;
        result.error = bytes.error;
        result.tooLarge = bytes.tooLarge;
        return result;
    }
    TLoadedPicture loaded = LoadPicture(bytes.data, bytes.format, options);
    if (options.memory)
        options.memory->giveBack(std::move(bytes.data));
    return loaded;
}

QSize PictureFileSize(const QString &path)
{
    const TPictureBytes head = ReadPictureFile(path, TPictureExtent::Header);
    return head.ok() ? PictureSize(head.data, head.format) : QSize();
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
        if (format == TPictureFormat::Tiff)
            catchTiffComplaints();
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, qtFormatName(format));
        const QSize stored = reader.size();
        return swapsSides(reader.transformation()) ? stored.transposed() : stored;
    }
    }
}
