#pragma once

#include <QImage>

#include <cstddef>
#include <memory>

class TCmykColours;

// A JPEG in memory.
struct TJpegBytes {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0; // 0: the encoding failed
};

// A picture (8 bits a channel, no transparency) converted to the profile's CMYK and encoded
// as a JPEG at the quality Qt's PDF writer gives its pictures, a few rows at a time: no copy
// of the whole picture in CMYK is made. The JPEG has no Adobe marker: with it, readers
// differ on whether the values are inverted; without it, every reader takes them as they are.
TJpegBytes CmykJpeg(const QImage &picture, const TCmykColours &colours);
