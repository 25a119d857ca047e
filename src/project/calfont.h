#pragma once

#include <QColor>
#include <QFont>

#include <memory>

// Colours are kept as files store them: 0x00BBGGRR for plain colours; a top byte of
// 0xFF names a system colour by its index in the low byte.
using TColorValue = qint32;
constexpr TColorValue clBlack = 0x00000000;
constexpr TColorValue clWindowText = TColorValue(0xFF000008u);

// The colour to paint with: plain values as they are, system colours through a fixed
// light-theme table (window text black, window white, and so on).
QColor colorFromValue(TColorValue value);
TColorValue colorValueFromColor(const QColor &color);

// A font as projects store it: face, size in points, the four style flags (all held by
// the QFont) and the colour value as it was read, so that it is written back unchanged.
struct TFont {
    QFont Font;
    TColorValue Color = clWindowText;

    // Sets the face and the style hint that goes with it (serif for "Times Roman").
    void SetFace(const QString &face);

    static std::shared_ptr<TFont> make(const QString &face, int pointSize = 8,
                                       TColorValue color = clWindowText);
};

// Maps the Windows core faces that projects carry ("Times Roman", "Arial", "Courier New",
// "MS Sans Serif" ...) to the Liberation faces for the whole program. Needs a GUI
// application; installing twice does nothing.
void InstallFaceSubstitutes();

// Page elements and the page control share one font object (copies of the element array
// copy the reference); the project owns it.
using TFontRef = std::shared_ptr<TFont>;
