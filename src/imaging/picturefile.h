#pragma once

#include "imaging/pictureformat.h"

#include <QByteArray>
#include <QString>

// The bytes of a picture file, or why there are none.
struct TPictureBytes {
    QByteArray data;
    TPictureFormat format = TPictureFormat::Unknown;
    QString error;
    // A picture file larger than MaxPictureFileBytes: a picture, but not one to read.
    bool tooLarge = false;
    bool ok() const { return error.isEmpty(); }
};

enum class TPictureExtent {
    Whole,  // all of the file
    Header, // what telling the picture's size needs: a JPEG's segments before its pixels
            // (its texts too), all of a TIFF, PCX or JPEG 2000
};

// Every picture file's bytes are read here. Only a regular file is opened (a link counts
// as its target), without ever waiting on a FIFO or a device. The first bytes come first:
// a file that does not start as a picture of a known format is read no further, and a
// picture file larger than MaxPictureFileBytes is refused before its body is read (a
// sparse file claiming gigabytes costs its first bytes). A file that grows while it is
// read stops at the limit. The bytes go into `memory` when it has room for them (what it
// held is dropped).
TPictureBytes ReadPictureFile(const QString &path, TPictureExtent extent = TPictureExtent::Whole,
                              QByteArray memory = {});
