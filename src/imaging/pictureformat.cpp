/*
 * Tells picture formats apart by their first bytes or by file extension, and finds out whether a
 * JPEG is progressive and where its header ends. Both JPEG answers come from one walk over the
 * marker segments, which stops at a marker the caller chooses. No state is kept, so the functions
 * can be called again as more of a file is read.
 */
#include "imaging/pictureformat.h"

using namespace Qt::StringLiterals;

namespace {

bool startsWith(QByteArrayView data, QByteArrayView magic)
{
    return data.size() >= magic.size() && data.first(magic.size()) == magic;
}

} // namespace

// Twelve bytes are enough for the longest signature. PCX has a single signature byte, so the
// fields after it are checked as well.
TPictureFormat DetectPictureFormat(QByteArrayView h)
{
    if (startsWith(h, "\xFF\xD8\xFF"))
        return TPictureFormat::Jpeg;
    if (startsWith(h, "\x89PNG\r\n\x1A\n"))
        return TPictureFormat::Png;
    if (startsWith(h, "GIF87a") || startsWith(h, "GIF89a"))
        return TPictureFormat::Gif;
    if (startsWith(h, "BM"))
        return TPictureFormat::Bmp;
    // The explicit length is needed because a view of a plain literal would end at its first zero
    // byte. The signature alone is weak, so the image count in bytes 4 and 5 must not be zero
    // either.
    if (startsWith(h, QByteArrayView("\0\0\1\0", 4)) && h.size() >= 6 && (h[4] || h[5]))
        return TPictureFormat::Ico;
    if (startsWith(h, QByteArrayView("II*\0", 4)) || startsWith(h, QByteArrayView("MM\0*", 4)))
        return TPictureFormat::Tiff;
    if (startsWith(h, "\xFF\x4F\xFF\x51") ||
        startsWith(h, QByteArrayView("\0\0\0\x0CjP  \r\n\x87\n", 12)))
        return TPictureFormat::Jpeg2000;
    // PCX: manufacturer 10, a known version, run-length encoding 0 or 1.
    if (h.size() >= 4 && h[0] == 0x0A && (h[1] == 0 || (h[1] >= 2 && h[1] <= 5)) &&
        (h[2] == 0 || h[2] == 1) && (h[3] == 1 || h[3] == 2 || h[3] == 4 || h[3] == 8))
        return TPictureFormat::Pcx;
    return TPictureFormat::Unknown;
}

namespace {

// Walks a JPEG's marker segments from the start: `stop(marker)` says at which to stop.
// The position of that marker, or -1 when the data ends first or holds no segments there.
template<typename Stop> qsizetype findJpegMarker(QByteArrayView data, Stop stop)
{
    // The first two bytes are skipped unchecked: callers must already know that the data is a
    // JPEG.
    qsizetype pos = 2; // after SOI
    while (pos + 4 <= data.size()) {
        if (quint8(data[pos]) != 0xFF)
            return -1;
        const quint8 marker = quint8(data[pos + 1]);
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (stop(marker))
            return pos;
        // These markers stand alone. Reading a length after them would misread the next marker.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            pos += 2;
            continue;
        }
        // The length includes its own two bytes: a segment at 2 with length 16 puts the next
        // marker at 20. Below 2 it cannot be valid.
        const int length = (quint8(data[pos + 2]) << 8) | quint8(data[pos + 3]);
        if (length < 2)
            return -1;
        pos += 2 + length;
    }
    return -1;
}

bool isFrameHeader(quint8 marker)
{
    // The three exceptions lie in the same range but are not frame headers: Huffman tables, a
    // reserved code and arithmetic coding conditions.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

bool IsProgressiveJpeg(QByteArrayView data)
{
    // False therefore also covers data that ends before its frame header.
    const qsizetype frame = findJpegMarker(data, isFrameHeader);
    if (frame < 0)
        return false;
    const quint8 marker = quint8(data[frame + 1]);
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

qsizetype JpegHeaderSize(QByteArrayView data)
{
    const qsizetype scan = findJpegMarker(data, [](quint8 marker) { return marker == 0xDA; });
    if (scan < 0 || scan + 4 > data.size())
        return -1;
    // The scan's own header is included: found at 600 with length 12, it ends at 614. If the data
    // stops short of that, -1 lets a caller read more and ask again.
    const qsizetype end = scan + 2 + ((quint8(data[scan + 2]) << 8) | quint8(data[scan + 3]));
    return end <= data.size() ? end : -1;
}

QString LowerExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype slash = fileName.lastIndexOf(u'/');
    // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
    if (dot < 0 || dot < slash)
        return QString();
    return fileName.mid(dot + 1).toLower();
}

// Compares exactly, so it expects lower case without the dot, as LowerExtension returns it.
TPictureFormat FormatForExtension(const QString &extension)
{
    if (extension == u"jpg"_s || extension == u"jpeg"_s)
        return TPictureFormat::Jpeg;
    if (extension == u"png"_s)
        return TPictureFormat::Png;
    if (extension == u"gif"_s)
        return TPictureFormat::Gif;
    if (extension == u"bmp"_s)
        return TPictureFormat::Bmp;
    if (extension == u"ico"_s)
        return TPictureFormat::Ico;
    if (extension == u"tif"_s || extension == u"tiff"_s)
        return TPictureFormat::Tiff;
    if (extension == u"pcx"_s)
        return TPictureFormat::Pcx;
    if (extension == u"j2k"_s || extension == u"jp2"_s || extension == u"j2c"_s)
        return TPictureFormat::Jpeg2000;
    return TPictureFormat::Unknown;
}
