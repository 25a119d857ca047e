/*
 * Makes a thumbnail from a picture file and turns the picture's metadata into entry texts.
 * MakeThumbnail reads the bytes and passes them to MakeThumbnailFromData, which checks the format,
 * tries a JPEG's embedded preview and otherwise decodes the picture. Neither touches an entry:
 * image, dimensions, metadata and error travel in the result, so the work can run on a scan's
 * worker threads. ApplyMetadata is the later step that fills the entry, with the help of
 * ExifDateText and CameraNote.
 */
#include "thumbs/thumbmaker.h"

#include "common/regionalformat.h"
#include "imaging/exifpreview.h"
#include "imaging/picturefile.h"
#include "imaging/pictureformat.h"
#include "imaging/pictureloader.h"
#include "imaging/resample.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

TThumbnailResult MakeThumbnail(const QString &path, const TThumbnailOptions &options)
{
    const TPictureBytes bytes = ReadPictureFile(path);
    if (!bytes.ok()) {
        TThumbnailResult result;
        result.error = bytes.error;
        // Listed as a picture, but one too large to read.
        result.tooLarge = bytes.tooLarge;
        return result;
    }
    return MakeThumbnailFromData(path, bytes.data, options);
}

// Only the extension of fileName is used; no file is opened here.
TThumbnailResult MakeThumbnailFromData(const QString &fileName, const QByteArray &data,
                                       const TThumbnailOptions &options)
{
    TThumbnailResult result;
    const TPictureFormat expected = FormatForExtension(LowerExtension(fileName));
    const TPictureFormat actual = DetectPictureFormat(data);
    // Unknown needs its own test, because two unknown formats would compare equal.
    if (expected == TPictureFormat::Unknown || actual != expected) {
        result.error = u"the file is not a picture of the kind its name says"_s;
        return result;
    }

    const bool jpeg = expected == TPictureFormat::Jpeg;
    TPictureMetadata metadata;
    if (jpeg) {
        // A camera's embedded preview makes the same thumbnail hundreds of times faster
        // than decoding the picture, even at 1/8.
        metadata = ReadPictureMetadata(data, true);
        const QSize full = PictureSize(data, expected);
        const QImage preview = UsableExifPreview(metadata, full, options.side);
        // Cleared only after UsableExifPreview has had the metadata, so that the copy in the
        // result does not carry the preview's bytes along.
        metadata.exifThumbnail.clear();
        if (!preview.isNull()) {
            // The dimensions are those of the whole picture, not of the preview, since the minimum
            // size and the entry refer to the picture.
            result.width = full.width();
            result.height = full.height();
            if (options.readMetadata)
                result.metadata = metadata;
            if (result.width < options.minWidth || result.height < options.minHeight) {
                result.error = u"the picture is smaller than asked for"_s;
                return result;
            }
            // Lanczos is used whatever fastResample says, as the source is only a small preview.
            // The target size comes from the full picture, so its proportions count.
            result.image = ResampleLanczos3(preview, FitIntoSquare(full, options.side));
            result.ok = !result.image.isNull();
            return result;
        }
    }
    TLoadOptions load;
    // The loader may decode at a reduced size, so the dimensions below come from fullSize and not
    // from the image.
    load.reduceFor = QSize(options.side, options.side);
    load.format = QImage::Format_RGB32; // what resampling takes, counted with the decode
    const TLoadedPicture picture = LoadPicture(data, expected, load);
    if (picture.image.isNull()) {
        result.error = picture.error;
        result.tooLarge = picture.tooLarge;
        result.width = picture.fullSize.width();
        result.height = picture.fullSize.height();
        // A picture too large to decode still gets an entry, which can use these texts; after
        // other failures they are not needed.
        if (jpeg && options.readMetadata && picture.tooLarge)
            result.metadata = metadata;
        return result;
    }
    result.width = picture.fullSize.width();
    result.height = picture.fullSize.height();
    if (jpeg && options.readMetadata)
        result.metadata = metadata;

    if (result.width < options.minWidth || result.height < options.minHeight) {
        result.error = u"the picture is smaller than asked for"_s;
        return result;
    }
    if (picture.image.width() == 0 || picture.image.height() == 0) {
        result.error = u"corrupt image; unable to create thumb"_s;
        return result;
    }
    const QSize size = FitIntoSquare(picture.image.size(), options.side);
    result.image = options.fastResample ? ResampleNearest(picture.image, size)
                                        : ResampleLanczos3(picture.image, size);
    result.ok = !result.image.isNull();
    return result;
}

// "2024:05:17 10:30:00" becomes the regional date, two spaces and "10:30:00". Text of another
// form, such as "2024:05:17" without a time, comes back unchanged, and "0000:00:00 00:00:00" gives
// an empty string because it is no valid date.
QString ExifDateText(const QString &text, const QLocale &regional)
{
    // The length is tested first, which keeps at(4) and at(7) within the text.
    if (text.size() <= 10 || text.at(4) != u':' || text.at(7) != u':')
        return text;
    bool okYear = false, okMonth = false, okDay = false;
    const int year = text.mid(0, 4).toInt(&okYear);
    const int month = text.mid(5, 2).toInt(&okMonth);
    const int day = text.mid(8, 2).toInt(&okDay);
    const QDate date(year, month, day);
    if (!okYear || !okMonth || !okDay || !date.isValid())
        return QString();
    return RegionalFormat::formatDate(date, regional) + u"  "_s + text.mid(11);
}

// Fills only fields that are still empty, so texts already in the entry survive. IPTC comes first,
// so a rights notice takes precedence over the camera note for Notice.
void ApplyMetadata(TThumb &thumb, const TPictureMetadata &meta, bool readIptc, bool readExif,
                   const QLocale &regional)
{
    if (readIptc && meta.hasIptc) {
        if (thumb.Title.isEmpty())
            thumb.Title = meta.headline;
        if (!thumb.Description) {
            // "\r\n" stands first so that it counts as one line break, not two.
            static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
            // Splitting an empty caption would give one empty line, so the list is left empty
            // instead.
            thumb.Description =
                meta.caption.isEmpty() ? QStringList() : meta.caption.split(lineBreak);
        }
        if (thumb.Country.isEmpty())
            thumb.Country = meta.country;
        if (thumb.Notice.isEmpty())
            thumb.Notice = meta.rightsNotice;
    }
    if (readExif && meta.hasExif) {
        if (thumb.Notice.isEmpty())
            thumb.Notice = CameraNote(meta.make, meta.model);
        if (thumb.DateText.isEmpty())
            thumb.DateText = ExifDateText(meta.dateTime, regional);
    }
}

QString CameraNote(const QString &make, const QString &model)
{
    const QString m = make.simplified();
    const QString d = model.simplified();
    // With one part missing the other stands alone; with both missing the note is empty.
    if (m.isEmpty() || d.isEmpty())
        return m.isEmpty() ? d : m;
    // Most makers repeat their name, or its first word, in the model.
    const QString brand = m.section(u' ', 0, 0);
    // "Acme Optical" and "ACME X1" give "ACME X1"; "Acme" and "X1" give "Acme X1".
    if (d.startsWith(brand, Qt::CaseInsensitive))
        return d;
    return m + u' ' + d;
}
