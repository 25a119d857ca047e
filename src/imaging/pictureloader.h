#pragma once

#include "imaging/pictureformat.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// A picture decoded from a file's bytes, turned upright by its EXIF orientation.
struct TLoadedPicture {
    QImage image;   // upright; reduced when a reduced decode was asked for
    QSize fullSize; // the whole picture's size, upright
    QString error;  // why there is no image
};

struct TLoadOptions {
    // When valid, decode only as large as needed to make a picture of at most this size
    // (JPEG decodes at 1/2, 1/4 or 1/8; JPEG 2000 at lower resolution levels).
    QSize reduceFor;
};

// Decodes bytes of the given format (the caller has checked the format matches).
TLoadedPicture LoadPicture(const QByteArray &data, TPictureFormat format,
                           const TLoadOptions &options = {});

// The upright size of a picture from its header alone, or an empty size.
QSize PictureSize(const QByteArray &data, TPictureFormat format);
