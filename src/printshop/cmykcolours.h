#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

// sRGB converted into a print shop's CMYK profile by LittleCMS: perceptual, with black point
// compensation. Made once per document and used by several threads at once.
class TCmykColours {
public:
    explicit TCmykColours(const QString &profile);
    ~TCmykColours();
    TCmykColours(const TCmykColours &) = delete;
    TCmykColours &operator=(const TCmykColours &) = delete;

    // False when LittleCMS cannot read the profile.
    bool ok() const;

    // One colour of the drawing (each 0..1) in CMYK (each 0..1).
    std::array<double, 4> colour(double red, double green, double blue) const;

    // Rows of Qt's RGB32 pixels (B, G, R, X in memory) as packed CMYK bytes, four a pixel.
    // `picturePixels` is the size of the whole picture the rows belong to: a large one is
    // converted through a table of every colour's CMYK, made on first use.
    void convert(const uchar *rgb32, qsizetype bytesPerLine, int width, int rows, uchar *cmyk,
                 qint64 picturePixels) const;

private:
    struct TEngine;
    std::unique_ptr<TEngine> m_engine;
};
