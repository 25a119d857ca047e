#pragma once

#include <QSize>

// Size limits for decoding pictures, in one place: what a photo program meets in
// practice, and what keeps damaged files from asking for absurd amounts of memory.
constexpr int MaxPictureSide = 65535;
constexpr qint64 MaxPicturePixels = 400'000'000; // 1.6 GB at 32 bits per pixel
// JPEG 2000 decoders set up every component of every tile while reading the header; a
// header that claims tens of thousands of them costs seconds and hundreds of megabytes
// before a pixel is read. 16,384 allow 4,096 tiles of a colour picture.
constexpr qint64 MaxJpeg2000TileComponents = 16384;
// No single decode may allocate more than this, whatever a picture's header claims. A
// picture beyond it that cannot be decoded reduced is refused (a picture without a
// thumbnail, an empty picture band).
constexpr qint64 MaxDecodeBytes = 512LL * 1024 * 1024;
// What all decodes of the process may hold at once (scan workers, the window, printing):
// one large picture at a time, or several small ones.
constexpr qint64 ProcessDecodeBudget = MaxDecodeBytes;
// The most of a picture file read into memory. A picture stored without compression
// decodes to at least 4/3 of its bytes (3 bytes a pixel become 4), so a larger file of
// any format that decodes whole could never decode within MaxDecodeBytes; only a JPEG or
// JPEG 2000 of well over a gigapixel, decoded reduced, is refused for it alone.
constexpr qint64 MaxPictureFileBytes = MaxDecodeBytes / 4 * 3; // 384 MB

inline bool PictureSizeAllowed(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxPictureSide &&
           size.height() <= MaxPictureSide &&
           qint64(size.width()) * size.height() <= MaxPicturePixels;
}

// Whether a decode of width × height pixels of `bytesPerPixel` bytes stays within
// `budget` (computed without overflow for any header's values).
inline bool DecodeBytesAllowed(qint64 width, qint64 height, qint64 bytesPerPixel,
                               qint64 budget = MaxDecodeBytes)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return width >= 0 && height >= 0 && bytesPerPixel >= 0;
    return width <= budget / bytesPerPixel / height;
}
