#pragma once

#include "printshop/cmykencoding.h"

#include <QFuture>
#include <QImage>
#include <QThreadPool>

#include <memory>
#include <vector>

class TCmykColours;

// What a picture is: a photo goes through the profile as it is and becomes a JPEG; a
// graphic (the month's grid) keeps its greys in black ink and is deflated, losing nothing.
enum class TCmykPictureKind { Photo, Graphic };

// A picture in the print shop's CMYK.
struct TCmykPicture {
    int width = 0;
    int height = 0;
    TEncodedPicture bytes; // of size 0: the conversion failed
    bool deflated = false; // else a JPEG
};

// Pictures converted to CMYK on other threads while the pages are still being drawn. The
// painter gets a stand-in for each picture: an image one pixel high whose width numbers it
// (1 for the first). The finished PDF gets the converted picture in the stand-in's place,
// which needs no decoding of what Qt wrote; the stand-in is drawn into the picture's
// rectangle, so the picture lands where it would have.
class TCmykPictureQueue {
public:
    explicit TCmykPictureQueue(std::shared_ptr<const TCmykColours> colours);
    ~TCmykPictureQueue();
    TCmykPictureQueue(const TCmykPictureQueue &) = delete;
    TCmykPictureQueue &operator=(const TCmykPictureQueue &) = delete;

    // Starts converting the picture (opaque, 8 bits a channel) and gives its stand-in. Waits
    // while several pictures are still waiting, which bounds the memory they hold.
    QImage standIn(const QImage &picture, TCmykPictureKind kind);

    // The converted picture a stand-in of that width stands for, waiting for it; null when
    // no stand-in had that width.
    std::shared_ptr<const TCmykPicture> converted(int standInWidth);

    // The conversion the pictures go through.
    std::shared_ptr<const TCmykColours> colours() const { return m_colours; }

private:
    std::shared_ptr<const TCmykColours> m_colours;
    QThreadPool m_converters;
    std::vector<QFuture<std::shared_ptr<const TCmykPicture>>> m_pictures;
    std::size_t m_firstUnfinished = 0;
};
