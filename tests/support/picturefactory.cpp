/*
 * Draws test pictures and turns them into files or byte arrays in several formats. Qt, OpenJPEG
 * and Exiv2 do part of the coding, while the PCX and TIFF bytes are put together here by hand. The
 * functions that take a path report failure as false. The two metadata functions rewrite a picture
 * that already exists, so they come after the one that writes it. If both are used on one file,
 * writeExifPreview has to come second, because writeMetadata replaces the whole Exif block,
 * preview included.
 */
#include "support/picturefactory.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <exiv2/exiv2.hpp>
#include <openjpeg.h>

#include <algorithm>
#include <memory>

namespace PictureFactory {

// Red rises from left to right and green from top to bottom, both wrapping at 256, while blue
// stays constant. With a base red of 200 and a width of 100, column 50 gets (200 + 127) % 256 =
// 71.
QImage gradient(int width, int height, QColor base)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           qRgb((base.red() + 255 * x / width) % 256,
                                (base.green() + 255 * y / height) % 256, base.blue()));
        }
    }
    return image;
}

// A given format picks the encoder whatever the suffix of path says.
bool writeQt(const QImage &image, const QString &path, const char *format, int quality)
{
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    return writer.write(image);
}

// 24-bit PCX in three run-length coded planes.
bool writePcx(const QImage &source, const QString &path)
{
    // One known 32-bit layout lets the scan lines below be read as QRgb, whatever format the
    // caller's picture has.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // A PCX plane line has an even number of bytes: a width of 5 gives 6. The spare byte stays
    // zero and is run-length coded with the rest.
    const int bytesPerLine = (image.width() + 1) & ~1;
    QByteArray data(128, '\0');
    data[0] = 0x0A;
    data[1] = 5;
    data[2] = 1;
    data[3] = 8;
    // Header numbers are stored low byte first: 299 becomes 2B 01.
    const auto put16 = [&](int at, int value) {
        data[at] = char(value & 0xFF);
        data[at + 1] = char(value >> 8);
    };
    // The header holds the last column and row, counted from zero, not the width and height.
    put16(8, image.width() - 1);
    put16(10, image.height() - 1);
    put16(12, 72);
    put16(14, 72);
    data[65] = 3;
    put16(66, bytesPerLine);
    put16(68, 1);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int plane = 0; plane < 3; ++plane) {
            // A fresh buffer for each plane of each line means that no run crosses from one plane
            // or line into the next.
            QByteArray raw(bytesPerLine, '\0');
            for (int x = 0; x < image.width(); ++x)
                raw[x] = char(plane == 0   ? qRed(line[x])
                              : plane == 1 ? qGreen(line[x])
                                           : qBlue(line[x]));
            for (int x = 0; x < bytesPerLine;) {
                int run = 1;
                // A run stops at 63 because its length has to fit the low six bits of the count
                // byte.
                while (x + run < bytesPerLine && run < 63 && raw[x + run] == raw[x])
                    ++run;
                // A byte with both top bits set marks a count, so a single value of that kind
                // needs a count of 1 before it: C5 is written as C1 C5, but 41 as itself. Three
                // bytes of 10 become C3 10.
                if (run > 1 || (quint8(raw[x]) & 0xC0) == 0xC0)
                    data.append(char(0xC0 | run));
                data.append(raw[x]);
                x += run;
            }
        }
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Writes a bare JPEG 2000 codestream, without the JP2 container, from three 8-bit components.
bool writeJpeg2000(const QImage &source, const QString &path)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    opj_image_cmptparm_t params[3] = {};
    for (auto &p : params) {
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(image.width());
        p.h = OPJ_UINT32(image.height());
        p.prec = 8;
        p.sgnd = 0;
    }
    // The unique_ptrs release the OpenJPEG objects on every return, the stream first and the image
    // last.
    std::unique_ptr<opj_image_t, decltype(&opj_image_destroy)> img(
        opj_image_create(3, params, OPJ_CLRSPC_SRGB), opj_image_destroy);
    if (!img)
        return false;
    // The picture's area on the reference grid runs from the zero origin to these corners and has
    // to match the component sizes above.
    img->x1 = OPJ_UINT32(image.width());
    img->y1 = OPJ_UINT32(image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int i = y * image.width() + x;
            img->comps[0].data[i] = qRed(p);
            img->comps[1].data[i] = qGreen(p);
            img->comps[2].data[i] = qBlue(p);
        }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // A rate of 0 in the single layer asks for no size limit, so the default reversible coding
    // stays lossless.
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)> codec(
        opj_create_compress(OPJ_CODEC_J2K), opj_destroy_codec);
    if (!opj_setup_encoder(codec.get(), &parameters, img.get()))
        return false;
    const QByteArray name = QFile::encodeName(path);
    std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)> stream(
        opj_stream_create_default_file_stream(name.constData(), OPJ_FALSE), opj_stream_destroy);
    // Start, encode and end must run in this order, and a failed step skips those after it. The
    // stream is null when the file cannot be created.
    return stream && opj_start_compress(codec.get(), img.get(), stream.get()) &&
           opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}

// Builds new IPTC and Exif sets instead of adding to those in the file, so earlier entries of both
// kinds are lost. Empty texts and an orientation of 0 leave no entry.
bool writeMetadata(const QString &path, const Metadata &m)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        Exiv2::IptcData iptc;
        const auto setIptc = [&](const char *key, const QString &value) {
            if (!value.isEmpty())
                iptc[key] = value.toStdString();
        };
        setIptc("Iptc.Application2.Headline", m.headline);
        setIptc("Iptc.Application2.Caption", m.caption);
        setIptc("Iptc.Application2.CountryName", m.country);
        setIptc("Iptc.Application2.Copyright", m.copyright);
        Exiv2::ExifData exif;
        const auto setExif = [&](const char *key, const QString &value) {
            if (!value.isEmpty())
                exif[key] = value.toStdString();
        };
        setExif("Exif.Image.Make", m.make);
        setExif("Exif.Image.Model", m.model);
        setExif("Exif.Image.DateTime", m.dateTime);
        if (m.orientation)
            exif["Exif.Image.Orientation"] = uint16_t(m.orientation);
        image->setIptcData(iptc);
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool writeExifPreview(const QString &path, const QImage &preview, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!preview.save(&buffer, "JPEG", 90))
        return false;
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        // Starts from the Exif data already in the file, so other tags survive; an orientation of
        // 0 keeps whatever is there.
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Image.Make"] = std::string("Kamera");
        if (orientation)
            exif["Exif.Image.Orientation"] = uint16_t(orientation);
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte *>(jpeg.constData()), long(jpeg.size()),
            Exiv2::URational(72, 1), Exiv2::URational(72, 1), 2);
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

namespace {

// A little-endian TIFF: its header, then the directory's entries in tag order.
class TiffWriter {
public:
    // The count given here must equal the number of entry() calls that follow, since
    // afterDirectory() relies on it. The caller then ends the directory with a zero u32, meaning
    // that no further directory follows.
    explicit TiffWriter(quint16 entries)
    {
        // The explicit length keeps the zero byte that ends the signature.
        bytes = QByteArray("II*\0", 4);
        u32(8); // the directory follows
        u16(entries);
    }
    void u16(quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); }
    void u32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
    }
    // A value of up to four bytes stands in the entry itself; a longer one is replaced by its
    // offset in the file. Low byte first, a short written through u32 still lands in the first two
    // bytes, where readers expect it.
    void entry(quint16 tag, quint16 type, quint32 count, quint32 value)
    {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    }
    // Where the bytes after a directory of `entries` entries begin.
    static quint32 afterDirectory(quint16 entries) { return 8 + 2 + entries * 12 + 4; }

    QByteArray bytes;
};

} // namespace

// The directory states any size asked for, but just 16 bytes of samples follow. The result is 110
// + 16 = 126 bytes long, even for 100000 by 100000 pixels.
QByteArray tiffClaiming(quint32 width, quint32 height)
{
    const quint16 entries = 8;
    TiffWriter tiff(entries);
    const quint32 data = TiffWriter::afterDirectory(entries);
    tiff.entry(256, 4, 1, width);  // ImageWidth
    tiff.entry(257, 4, 1, height); // ImageLength
    tiff.entry(258, 3, 1, 8);      // BitsPerSample
    tiff.entry(259, 3, 1, 1);      // no compression
    tiff.entry(262, 3, 1, 1);      // black is zero
    tiff.entry(273, 4, 1, data);   // StripOffsets
    tiff.entry(278, 4, 1, height); // RowsPerStrip
    tiff.entry(279, 4, 1, 16);     // StripByteCounts
    tiff.u32(0);
    tiff.bytes.append(16, '\0');
    return tiff.bytes;
}

QByteArray tiffCmyk(const QImage &picture, int bitsPerSample)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const quint32 width = quint32(rgb.width());
    const quint32 height = quint32(rgb.height());
    const quint32 sampleBytes = bitsPerSample == 16 ? 2 : 1;
    const quint16 entries = 11;
    TiffWriter tiff(entries);
    const quint32 bitsAt = TiffWriter::afterDirectory(entries); // four shorts after it
    // Four shorts take 8 bytes, too many for the entry, so they stand between directory and
    // samples: at 146, with the samples from 154.
    const quint32 data = bitsAt + 8;
    tiff.entry(256, 4, 1, width);                            // ImageWidth
    tiff.entry(257, 4, 1, height);                           // ImageLength
    tiff.entry(258, 3, 4, bitsAt);                           // BitsPerSample
    tiff.entry(259, 3, 1, 1);                                // no compression
    tiff.entry(262, 3, 1, 5);                                // separated: CMYK
    tiff.entry(273, 4, 1, data);                             // StripOffsets
    tiff.entry(277, 3, 1, 4);                                // SamplesPerPixel
    tiff.entry(278, 4, 1, height);                           // RowsPerStrip
    tiff.entry(279, 4, 1, width * height * 4 * sampleBytes); // StripByteCounts
    tiff.entry(284, 3, 1, 1);                                // samples of a pixel together
    tiff.entry(332, 3, 1, 1);                                // InkSet: CMYK
    tiff.u32(0);
    for (int i = 0; i < 4; ++i)
        tiff.u16(quint16(bitsPerSample));
    // Multiplying by 257 spreads 0 to 255 over the full 16-bit range: 255 becomes 65535.
    const auto sample = [&](int value) {
        if (sampleBytes == 2)
            tiff.u16(quint16(value * 257));
        else
            tiff.bytes.append(char(value));
    };
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            // The strongest channel sets the black ink, and the others are scaled against it: RGB
            // 200, 100, 50 gives CMYK 0, 127, 191, 55. Pure black would divide by zero, so it gets
            // no coloured ink and 255 of black.
            const int most = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            const auto ink = [&](int channel) {
                return most == 0 ? 0 : (most - channel) * 255 / most;
            };
            sample(ink(qRed(pixel)));
            sample(ink(qGreen(pixel)));
            sample(ink(qBlue(pixel)));
            sample(255 - most);
        }
    }
    return tiff.bytes;
}

} // namespace PictureFactory
