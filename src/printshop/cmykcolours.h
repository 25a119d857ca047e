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

    // One colour of the drawing (each 0..1) in CMYK (each 0..1). A neutral grey (text, lines)
    // is printed with black ink alone, as a print shop wants text: its tint is the one whose
    // lightness on the press, as the profile says, is the grey's (100 % for black, none for
    // white). Other colours go through the transform as pictures do.
    std::array<double, 4> colour(double red, double green, double blue) const;

    // Rows of Qt's RGB32 pixels (B, G, R, X in memory) as packed CMYK bytes, four a pixel.
    // `picturePixels` is the size of the whole picture the rows belong to: a large one is
    // converted through a table of every colour's CMYK, made on first use.
    void convert(const uchar *rgb32, qsizetype bytesPerLine, int width, int rows, uchar *cmyk,
                 qint64 picturePixels) const;

    // As convert() for a whole graphic (text, lines, flat colours), but with its neutral greys
    // in black ink alone, as colour() gives them.
    void convertGraphic(const uchar *rgb32, qsizetype bytesPerLine, int width, int height,
                        uchar *cmyk) const;

private:
    double blackFor(double grey) const;

    struct TEngine;
    std::unique_ptr<TEngine> m_engine;
};
