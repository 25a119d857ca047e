#pragma once

#include <QSize>

// Size limits for decoding pictures, in one place: what a photo program meets in
// practice, and what keeps damaged files from asking for absurd amounts of memory.
constexpr int MaxPictureSide = 65535;
constexpr qint64 MaxPicturePixels = 400'000'000; // 1.6 GB at 32 bits per pixel
constexpr int DecodeAllocationLimitMB = 2048;

inline bool PictureSizeAllowed(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxPictureSide &&
           size.height() <= MaxPictureSide &&
           qint64(size.width()) * size.height() <= MaxPicturePixels;
}
