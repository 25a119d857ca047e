#include "project/calfont.h"

#include <array>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The classic system colour indices, with the values of a light desktop theme.
constexpr std::array<QRgb, 31> kSystemColors = {
    0xFFC8C8C8, // 0 scroll bar
    0xFF3A6EA5, // 1 background
    0xFF99B4D1, // 2 active caption
    0xFFBFCDDB, // 3 inactive caption
    0xFFF0F0F0, // 4 menu
    0xFFFFFFFF, // 5 window
    0xFF646464, // 6 window frame
    0xFF000000, // 7 menu text
    0xFF000000, // 8 window text
    0xFF000000, // 9 caption text
    0xFFB4B4B4, // 10 active border
    0xFFF4F7FC, // 11 inactive border
    0xFFABABAB, // 12 application workspace
    0xFF3399FF, // 13 highlight
    0xFFFFFFFF, // 14 highlight text
    0xFFF0F0F0, // 15 button face
    0xFFA0A0A0, // 16 button shadow
    0xFF6D6D6D, // 17 grey text
    0xFF000000, // 18 button text
    0xFF434E54, // 19 inactive caption text
    0xFFFFFFFF, // 20 button highlight
    0xFF696969, // 21 3D dark shadow
    0xFFE3E3E3, // 22 3D light
    0xFF000000, // 23 info text
    0xFFFFFFE1, // 24 info background
    0xFFB5B5B5, // 25 (unused)
    0xFF0066CC, // 26 hot light
    0xFFB9D1EA, // 27 gradient active caption
    0xFFD7E4F2, // 28 gradient inactive caption
    0xFF3399FF, // 29 menu highlight
    0xFFF0F0F0, // 30 menu bar
};

// Windows core faces that projects name, and the metric-compatible Liberation faces that
// stand in for them. fontconfig alone does not know "Times Roman" and gives a sans-serif.
struct FaceSubstitute {
    const char16_t *windowsFace;
    const char16_t *substitute;
    QFont::StyleHint hint;
};
constexpr std::array<FaceSubstitute, 10> kFaceSubstitutes = {{
    {u"Times Roman", u"Liberation Serif", QFont::Serif},
    {u"Times New Roman", u"Liberation Serif", QFont::Serif},
    {u"Arial", u"Liberation Sans", QFont::SansSerif},
    {u"Arial Narrow", u"Liberation Sans Narrow", QFont::SansSerif},
    {u"Helvetica", u"Liberation Sans", QFont::SansSerif},
    {u"MS Sans Serif", u"Liberation Sans", QFont::SansSerif},
    {u"Microsoft Sans Serif", u"Liberation Sans", QFont::SansSerif},
    {u"MS Shell Dlg", u"Liberation Sans", QFont::SansSerif},
    {u"MS Shell Dlg 2", u"Liberation Sans", QFont::SansSerif},
    {u"Courier New", u"Liberation Mono", QFont::TypeWriter},
}};

} // namespace

void InstallFaceSubstitutes()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (const FaceSubstitute &face : kFaceSubstitutes)
            QFont::insertSubstitution(QString::fromUtf16(face.windowsFace),
                                      QString::fromUtf16(face.substitute));
    });
}

void TFont::SetFace(const QString &face)
{
    Font.setFamily(face);
    for (const FaceSubstitute &known : kFaceSubstitutes) {
        if (face.compare(QString::fromUtf16(known.windowsFace), Qt::CaseInsensitive) == 0) {
            Font.setStyleHint(known.hint);
            return;
        }
    }
    Font.setStyleHint(QFont::AnyStyle);
}

QColor colorFromValue(TColorValue value)
{
    const auto bits = static_cast<quint32>(value);
    if ((bits & 0xFF000000u) == 0xFF000000u) {
        const quint32 index = bits & 0xFFu;
        return index < kSystemColors.size() ? QColor(kSystemColors[index]) : QColor(Qt::black);
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

TColorValue colorValueFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return TColorValue(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

std::shared_ptr<TFont> TFont::make(const QString &face, int pointSize, TColorValue color)
{
    auto font = std::make_shared<TFont>();
    font->SetFace(face);
    font->Font.setPointSize(pointSize);
    font->Color = color;
    return font;
}
