/*
 * Turns a PCX file held in memory into a 32-bit RGB image. The size query and the full decode
 * share one header check. The decode then picks one of three pixel layouts, sets up a colour table
 * unless the pixels carry their own colour, and pulls one scan line at a time from a decoder that
 * remembers its position and any unfinished run. Lines must therefore be taken in order from the
 * top.
 */
#include "imaging/pcxreader.h"

#include "imaging/limits.h"

#include <QtEndian>

#include <array>

namespace {

constexpr qsizetype kHeaderSize = 128;

struct Header {
    int version = 0;
    int encoding = 0;
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    int planes = 0;
    int bytesPerLine = 0;
    int paletteInfo = 0;
};

// On false, h may be partly filled and must not be used. Depth and planes are not judged as a
// combination here, just whether a line is long enough: 640 pixels of 1 bit need at least 80 bytes
// per line.
bool readHeader(QByteArrayView data, Header *h)
{
    if (data.size() < kHeaderSize || data[0] != 0x0A)
        return false;
    const auto u8 = [&](int at) { return int(quint8(data[at])); };
    const auto u16 = [&](int at) { return int(qFromLittleEndian<quint16>(data.data() + at)); };
    h->version = u8(1);
    h->encoding = u8(2);
    h->bitsPerPixel = u8(3);
    const int xMin = u16(4), yMin = u16(6), xMax = u16(8), yMax = u16(10);
    // The bounds are inclusive, so 0 to 639 is 640 pixels. A maximum below the minimum gives zero
    // or less and is refused below.
    h->width = xMax - xMin + 1;
    h->height = yMax - yMin + 1;
    h->planes = u8(65);
    h->bytesPerLine = u16(66);
    h->paletteInfo = u16(68);
    if (h->width <= 0 || h->height <= 0 || h->encoding > 1 || h->bytesPerLine == 0 ||
        !PictureSizeAllowed(QSize(h->width, h->height)))
        return false;
    // Each plane's line must hold the picture's width.
    return qint64(h->bytesPerLine) * 8 >= qint64(h->width) * h->bitsPerPixel;
}

// Unpacks the run-length coded stream into lines of planes × bytesPerLine bytes.
class Decoder {
public:
    // Keeps a view, not a copy: the bytes must outlive the decoder.
    Decoder(QByteArrayView data, bool encoded) : m_data(data), m_encoded(encoded) {}

    // False when the data ends before the line is full.
    bool nextLine(QByteArray &line)
    {
        qsizetype filled = 0;
        while (filled < line.size()) {
            // A run may cross the end of a line. With 4 bytes free, a run of 10 writes 4 and
            // leaves 6 for the start of the next line.
            if (m_runLeft > 0) {
                const qsizetype n = std::min<qsizetype>(m_runLeft, line.size() - filled);
                std::fill_n(line.data() + filled, n, m_runValue);
                filled += n;
                m_runLeft -= int(n);
                continue;
            }
            if (m_pos >= m_data.size())
                return false;
            const auto byte = quint8(m_data[m_pos++]);
            // Two set top bits mark a run, and the low six bits hold its length: 0xC5 0x07 is five
            // bytes of 7. A single byte of 0xC0 or more therefore has to be stored as a run of
            // one. A length of zero uses up two bytes and writes nothing.
            if (m_encoded && (byte & 0xC0) == 0xC0) {
                if (m_pos >= m_data.size())
                    return false;
                m_runLeft = byte & 0x3F;
                m_runValue = m_data[m_pos++];
            } else {
                line[filled++] = char(byte);
            }
        }
        return true;
    }

private:
    QByteArrayView m_data;
    bool m_encoded;
    qsizetype m_pos = kHeaderSize;
    int m_runLeft = 0;
    char m_runValue = 0;
};

QList<QRgb> egaPalette(QByteArrayView data, int colours)
{
    QList<QRgb> palette;
    for (int i = 0; i < colours; ++i) {
        // The header's palette starts at byte 16 with three bytes per colour, so colour 5 is at
        // byte 31. The header check has already ensured that these bytes exist.
        const int at = 16 + 3 * (i % 16);
        palette.append(qRgb(quint8(data[at]), quint8(data[at + 1]), quint8(data[at + 2])));
    }
    return palette;
}

} // namespace

QSize PcxSize(QByteArrayView data)
{
    Header h;
    // A size does not promise that ReadPcx succeeds, since unsupported depths and plane counts are
    // turned down there.
    return readHeader(data, &h) ? QSize(h.width, h.height) : QSize();
}

QImage ReadPcx(QByteArrayView data)
{
    Header h;
    if (!readHeader(data, &h))
        return {};
    const int bpp = h.bitsPerPixel;
    // Packed keeps whole pixel values in one plane, planar spreads a pixel's bits over several
    // planes, and true colour has a plane per channel. A fourth true-colour plane is read but not
    // used.
    const bool packed = h.planes == 1 && (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8);
    const bool planar = bpp == 1 && (h.planes == 2 || h.planes == 3 || h.planes == 4);
    const bool trueColour = bpp == 8 && (h.planes == 3 || h.planes == 4);
    if (!packed && !planar && !trueColour)
        return {};

    QImage image(h.width, h.height, trueColour ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    if (!trueColour) {
        const int colours = 1 << (bpp * h.planes);
        if (bpp == 8) {
            // The 256-colour palette follows a 0x0C byte at the end; without it, grey.
            QList<QRgb> palette;
            // 769 is the marker byte plus 256 colours of 3 bytes. For a short file this position
            // falls inside the header or below zero, and the test on the next line rules out both.
            const qsizetype at = data.size() - 769;
            const bool hasPalette = at >= kHeaderSize && data[at] == 0x0C;
            for (int i = 0; i < 256; ++i) {
                palette.append(hasPalette ? qRgb(quint8(data[at + 1 + 3 * i]),
                                                 quint8(data[at + 2 + 3 * i]),
                                                 quint8(data[at + 3 + 3 * i]))
                                          : qRgb(i, i, i));
            }
            image.setColorTable(palette);
        } else if (colours == 2) {
            image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        } else {
            image.setColorTable(egaPalette(data, colours));
        }
    }

    Decoder decoder(data, h.encoding == 1);
    // One line holds all planes one after another. It is never resized, so the pointer taken below
    // stays valid while the decoder refills it.
    QByteArray line(qsizetype(h.planes) * h.bytesPerLine, '\0');
    const auto *bytes = reinterpret_cast<const quint8 *>(line.constData());
    for (int y = 0; y < h.height; ++y) {
        if (!decoder.nextLine(line))
            return {};
        if (trueColour) {
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < h.width; ++x)
                out[x] = qRgb(bytes[x], bytes[h.bytesPerLine + x], bytes[2 * h.bytesPerLine + x]);
        } else if (packed) {
            uchar *out = image.scanLine(y);
            const int perByte = 8 / bpp;
            const int mask = (1 << bpp) - 1;
            for (int x = 0; x < h.width; ++x) {
                // The leftmost pixel sits in the highest bits: at 2 bits per pixel, x = 1 gives a
                // shift of 4.
                const int shift = 8 - bpp * (x % perByte + 1);
                out[x] = uchar((bytes[x / perByte] >> shift) & mask);
            }
        } else {
            uchar *out = image.scanLine(y);
            for (int x = 0; x < h.width; ++x) {
                int index = 0;
                for (int p = 0; p < h.planes; ++p) {
                    const int bit = (bytes[p * h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1;
                    // Plane 0 supplies the lowest bit, so a pixel set in planes 0 and 2 gets index
                    // 5.
                    index |= bit << p;
                }
                out[x] = uchar(index);
            }
        }
    }
    // Resolves the colour table, so callers get the same format for every layout.
    return image.convertToFormat(QImage::Format_RGB32);
}
