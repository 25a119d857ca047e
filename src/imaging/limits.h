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
constexpr int DecodeAllocationLimitMB = int(MaxDecodeBytes / (1024 * 1024));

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
