#pragma once

#include <QImage>

#include <cstddef>
#include <memory>

class TCmykColours;

// An encoded picture in memory.
struct TEncodedPicture {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0; // 0: the encoding failed
};

// A picture (8 bits a channel, no transparency) converted to the profile's CMYK and encoded
// as a JPEG at the quality Qt's PDF writer gives its pictures, a few rows at a time: no copy
// of the whole picture in CMYK is made. The JPEG has no Adobe marker: with it, readers
// differ on whether the values are inverted; without it, every reader takes them as they are.
TEncodedPicture CmykJpeg(const QImage &picture, const TCmykColours &colours);

// Bytes deflated as a PDF's FlateDecode reads them.
TEncodedPicture Deflated(const uchar *data, std::size_t size);

// A graphic (the month's grid: text, lines and flat colours) converted to the profile's CMYK
// with its neutral greys in black ink alone (TCmykColours::convertGraphic), deflated: lossless,
// as thin black strokes must not blur into the other inks.
TEncodedPicture DeflatedCmykGraphic(const QImage &graphic, const TCmykColours &colours);
