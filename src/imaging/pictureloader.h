#pragma once

#include "imaging/decodebudget.h"
#include "imaging/limits.h"
#include "imaging/pictureformat.h"
#include "imaging/picturememory.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// A picture decoded from a file's bytes, turned upright by its EXIF orientation.
struct TLoadedPicture {
    QImage image;   // upright; reduced when a reduced decode was asked for
    QSize fullSize; // the whole picture's size, upright
    QString error;  // why there is no image
    // The decode would pass the memory budget and the format cannot decode reduced: the
    // picture is refused, not broken.
    bool tooLarge = false;
};

struct TLoadOptions {
    // When valid, decode only as large as needed to make a picture of at most this size
    // (JPEG decodes at 1/2, 1/4 or 1/8; JPEG 2000 at lower resolution levels).
    QSize reduceFor;
    // When valid, JPEG pictures decode at the strongest of 1/2, 1/4 and 1/8 that keeps
    // both sides at least this large.
    QSize atLeast;
    // When valid, the picture is decoded straight to this (upright) size: JPEG decoders
    // then do only the work the smaller picture needs.
    QSize scaledTo;
    // When valid, the picture is decoded for showing at this (upright) size by a painter
    // that scales it once more anyway (a printer, a PDF): JPEG decodes at the smallest
    // scale of M/8 (M = 1 to 8) that keeps both sides at least this large and stays at the
    // size the decoder gives, without a second pass over the pixels (unless even 1/8 is
    // twice as large: it is then scaled to this size); JPEG 2000 at the lowest resolution
    // level that keeps both sides at least this large; the other formats are decoded to
    // this size.
    QSize covering = QSize();
    // The most one decode may allocate.
    qint64 maxDecodeBytes = MaxDecodeBytes;
    // Where the decode reserves its memory; null: the process's budget.
    TDecodeBudget *budget = nullptr;
    // Where the decode takes its memory from, and LoadPictureFile gives the file's bytes
    // back to; null: fresh memory.
    TPictureMemory *memory = nullptr;
    // The image's format; invalid: the decoder's, except that 16-bit pictures come in
    // 8 bits a channel. Converting here counts the copy in the decode's memory.
    QImage::Format format = QImage::Format_Invalid;
};

// Decodes bytes of the given format (the caller has checked the format matches).
TLoadedPicture LoadPicture(const QByteArray &data, TPictureFormat format,
                           const TLoadOptions &options = {});

// Reads (ReadPictureFile) and decodes a picture file of any of the formats (told by its
// contents).
TLoadedPicture LoadPictureFile(const QString &path, const TLoadOptions &options = {});

// The upright size of a picture from its header alone, or an empty size.
QSize PictureSize(const QByteArray &data, TPictureFormat format);
// The same from a file, reading only as much of it as its format needs.
QSize PictureFileSize(const QString &path);
