#include "imaging/pictureformat.h"

using namespace Qt::StringLiterals;

namespace {

bool startsWith(QByteArrayView data, QByteArrayView magic)
{
    return data.size() >= magic.size() && data.first(magic.size()) == magic;
}

} // namespace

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

QString LowerExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype slash = fileName.lastIndexOf(u'/');
    if (dot < 0 || dot < slash)
        return QString();
    return fileName.mid(dot + 1).toLower();
}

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
