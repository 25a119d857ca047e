/*
 * Pulls a fixed set of IPTC and EXIF values out of a picture's bytes through Exiv2 and passes
 * their text through TextCodec. A read makes sure the library is set up, lets Exiv2 parse the
 * bytes in memory, then fills a plain struct. The two kinds of metadata are handled independently,
 * so a picture with just one of them still yields that half.
 */
#include "imaging/metadata.h"

#include "common/textcodec.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace {

void initialiseExiv2()
{
    // Setting up the XMP parser is not thread-safe in itself. Threads that arrive during the first
    // call wait here until it is finished.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

QString iptcText(const Exiv2::IptcData &iptc, const char *key)
{
    const auto it = iptc.findKey(Exiv2::IptcKey(key));
    if (it == iptc.end())
        return {};
    const std::string value = it->toString();
    return TextCodec::decode(QByteArray::fromStdString(value));
}

QString exifText(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return {};
    // ASCII values may carry their terminating zero.
    std::string value = it->toString();
    // Cuts at the first zero, not just a final one: "ABC\0\0" becomes "ABC".
    if (const auto zero = value.find('\0'); zero != std::string::npos)
        value.resize(zero);
    return TextCodec::decode(QByteArray::fromStdString(value));
}

} // namespace

TPictureMetadata ReadPictureMetadata(const QByteArray &data, bool withThumbnail)
{
    initialiseExiv2();
    TPictureMetadata meta;
    try {
        // Exiv2 reads straight from this memory, so data has to stay alive and unchanged as long
        // as image is used.
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte *>(data.constData()), long(data.size()));
        if (!image.get())
            return meta;
        image->readMetadata();

        const Exiv2::IptcData &iptc = image->iptcData();
        meta.hasIptc = !iptc.empty();
        if (meta.hasIptc) {
            meta.headline = iptcText(iptc, "Iptc.Application2.Headline");
            meta.caption = iptcText(iptc, "Iptc.Application2.Caption");
            meta.country = iptcText(iptc, "Iptc.Application2.CountryName");
            meta.rightsNotice = iptcText(iptc, "Iptc.Application2.Copyright");
        }

        const Exiv2::ExifData &exif = image->exifData();
        meta.hasExif = !exif.empty();
        if (meta.hasExif) {
            meta.make = exifText(exif, "Exif.Image.Make");
            meta.model = exifText(exif, "Exif.Image.Model");
            meta.dateTime = exifText(exif, "Exif.Image.DateTime");
            // The fallback also applies when the tag exists but its text is empty.
            if (meta.dateTime.isEmpty())
                meta.dateTime = exifText(exif, "Exif.Photo.DateTimeOriginal");
            const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
            // A tag can be present with no values, and then there is no first value to convert.
            if (orientation != exif.end() && orientation->count() > 0) {
                const long value = orientation->toLong();
                // Values outside the EXIF range count as upright: 6 is kept, 0 or 9 becomes 1.
                meta.orientation = value >= 1 && value <= 8 ? int(value) : 1;
            }
            if (withThumbnail) {
                const Exiv2::DataBuf thumbnail = Exiv2::ExifThumbC(exif).copy();
                // The buffer is empty when there is no thumbnail. Its bytes are copied because it
                // frees them at the end of this block.
                if (thumbnail.size_ > 0)
                    meta.exifThumbnail = QByteArray(
                        reinterpret_cast<const char *>(thumbnail.pData_), thumbnail.size_);
            }
        }
    } catch (const std::exception &) {
        // A fresh struct, because meta may already be half filled when the exception arrives.
        return TPictureMetadata();
    }
    return meta;
}
