#pragma once

#include "imaging/metadata.h"
#include "thumbs/thumb.h"

#include <QLocale>

#include <optional>

// Thumbnails are at most this many pixels on their long side.
constexpr int ThumbnailSide = 80;

struct TThumbnailOptions {
    bool readMetadata = true; // read IPTC and EXIF of JPEG files
    bool fastResample = true; // no filter; false: Lanczos-3
    qint32 minWidth = 0;      // smaller pictures fail
    qint32 minHeight = 0;
    int side = ThumbnailSide; // the long side; larger for a screen of more device pixels
};

// What making a thumbnail gave; independent of any list, so it can be made on any thread.
struct TThumbnailResult {
    bool ok = false;
    QImage image;     // the thumbnail
    qint32 width = 0; // the upright full picture
    qint32 height = 0;
    std::optional<TPictureMetadata> metadata; // JPEG files when asked for
    QString error;
    bool tooLarge = false; // a picture, but one too large to decode: it gets no thumbnail
};

// Makes the thumbnail of a picture file. The file's contents must be of the format its
// extension names; JPEG files are decoded at reduced size and their size is read from
// the header.
TThumbnailResult MakeThumbnail(const QString &path, const TThumbnailOptions &options);
// The same from bytes already read.
TThumbnailResult MakeThumbnailFromData(const QString &fileName, const QByteArray &data,
                                       const TThumbnailOptions &options);

// Fills the entry's empty fields from the metadata; texts a user typed are never replaced.
void ApplyMetadata(TThumb &thumb, const TPictureMetadata &metadata, bool readIptc, bool readExif,
                   const QLocale &regional);

// "2005:07:14 18:30:05" becomes the short date, two spaces and the time; other texts stay.
QString ExifDateText(const QString &exifDateTime, const QLocale &regional);
// The camera as a note: make and model, the make once ("Canon" and "Canon EOS 5D" give
// "Canon EOS 5D", "NIKON CORPORATION" and "NIKON D70" give "NIKON D70").
QString CameraNote(const QString &make, const QString &model);
