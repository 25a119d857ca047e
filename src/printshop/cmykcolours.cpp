#include "printshop/cmykcolours.h"

#include "printshop/cmykprofile.h"

#include <QThread>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr cmsUInt32Number conversionFlags = cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE;

// Below this many pixels LittleCMS converts a picture faster than the table is made.
constexpr qint64 smallPicture = 4 * 1024 * 1024;

constexpr std::size_t everyColour = std::size_t(1) << 24;

// From the bytes read once (ReadCmykProfile: never waits on a FIFO); null when there are none.
cmsHPROFILE openProfile(const QByteArray &icc)
{
    return icc.isEmpty() ? nullptr
                         : cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
}

// Lightness of the colours of one profile (which it closes), `input` its format.
cmsHTRANSFORM makeLightness(cmsHPROFILE from, cmsUInt32Number input)
{
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform = nullptr;
    if (from && lab)
        transform = cmsCreateTransform(from, input, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                       cmsFLAGS_NOCACHE);
    if (lab)
        cmsCloseProfile(lab);
    if (from)
        cmsCloseProfile(from);
    return transform;
}

cmsHTRANSFORM makeTransform(const QByteArray &profile, cmsUInt32Number input,
                            cmsUInt32Number output)
{
    cmsHPROFILE rgb = cmsCreate_sRGBProfile();
    cmsHPROFILE cmyk = openProfile(profile);
    cmsHTRANSFORM transform = nullptr;
    if (rgb && cmyk)
        transform =
            cmsCreateTransform(rgb, input, cmyk, output, INTENT_PERCEPTUAL, conversionFlags);
    if (rgb)
        cmsCloseProfile(rgb);
    if (cmyk)
        cmsCloseProfile(cmyk);
    return transform;
}

} // namespace

struct TCmykColours::TEngine {
    cmsHTRANSFORM pixels = nullptr;         // RGB32 in memory order (B, G, R, X) to CMYK bytes
    cmsHTRANSFORM colours = nullptr;        // doubles
    cmsHTRANSFORM greyLightness = nullptr;  // sRGB to Lab
    cmsHTRANSFORM blackLightness = nullptr; // the profile's CMYK to Lab
    // Every 24-bit colour's CMYK as LittleCMS gives it, made on first use of a large
    // picture: a photo has millions of pixels but far fewer colours than it has pixels, and
    // looking up is several times faster than converting each pixel again.
    mutable std::once_flag tableMade;
    mutable std::vector<quint32> table;
    // The black ink of each 8-bit grey, made on first use.
    mutable std::once_flag blacksMade;
    mutable std::array<uchar, 256> blacks{};

    ~TEngine()
    {
        if (pixels)
            cmsDeleteTransform(pixels);
        for (cmsHTRANSFORM transform : {colours, greyLightness, blackLightness})
            if (transform)
                cmsDeleteTransform(transform);
    }

    const quint32 *lookupTable() const
    {
        std::call_once(tableMade, [this] {
            table.resize(everyColour);
            const std::size_t parts = std::size_t(std::max(1, QThread::idealThreadCount()));
            std::vector<std::thread> makers;
            for (std::size_t k = 0; k < parts; ++k) {
                makers.emplace_back([this, k, parts] {
                    const std::size_t first = everyColour * k / parts;
                    const std::size_t last = everyColour * (k + 1) / parts;
                    std::vector<quint32> rgb32(last - first);
                    for (std::size_t c = first; c < last; ++c)
                        rgb32[c - first] = quint32(0xff000000u | c);
                    cmsDoTransform(pixels, rgb32.data(), table.data() + first,
                                   cmsUInt32Number(last - first));
                });
            }
            for (std::thread &maker : makers)
                maker.join();
        });
        return table.data();
    }
};

TCmykColours::TCmykColours(const QString &profile) : m_engine(std::make_unique<TEngine>())
{
    // Qt's RGB32 is 0xffRRGGBB in a native-endian word: B, G, R, X on the machines we build for.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "RGB32 pixels are read as B, G, R, X");
    const QByteArray icc = ReadCmykProfile(profile);
    m_engine->pixels = makeTransform(icc, TYPE_BGRA_8, TYPE_CMYK_8);
    m_engine->colours = makeTransform(icc, TYPE_RGB_DBL, TYPE_CMYK_DBL);
    m_engine->greyLightness = makeLightness(cmsCreate_sRGBProfile(), TYPE_RGB_DBL);
    m_engine->blackLightness = makeLightness(openProfile(icc), TYPE_CMYK_DBL);
}

TCmykColours::~TCmykColours() = default;

bool TCmykColours::ok() const
{
    return m_engine->pixels && m_engine->colours && m_engine->greyLightness &&
           m_engine->blackLightness;
}

std::array<double, 4> TCmykColours::colour(double red, double green, double blue) const
{
    if (red == green && green == blue)
        return {0, 0, 0, blackFor(std::clamp(red, 0.0, 1.0))};
    const double rgb[3] = {std::clamp(red, 0.0, 1.0), std::clamp(green, 0.0, 1.0),
                           std::clamp(blue, 0.0, 1.0)};
    double cmyk[4] = {};
    cmsDoTransform(m_engine->colours, rgb, cmyk, 1);
    // LittleCMS gives ink in percent.
    std::array<double, 4> ink{};
    for (int k = 0; k < 4; ++k)
        ink[k] = std::clamp(cmyk[k] / 100.0, 0.0, 1.0);
    return ink;
}

double TCmykColours::blackFor(double grey) const
{
    const auto lightness = [](cmsHTRANSFORM transform, const double *colour) {
        cmsCIELab lab{};
        cmsDoTransform(transform, colour, &lab, 1);
        return lab.L;
    };
    const double rgb[3] = {grey, grey, grey};
    const double wanted = lightness(m_engine->greyLightness, rgb);
    const auto black = [&](double tint) {
        const double cmyk[4] = {0, 0, 0, tint * 100};
        return lightness(m_engine->blackLightness, cmyk);
    };
    if (black(1) >= wanted)
        return 1;
    if (black(0) <= wanted)
        return 0;
    // More black is darker: halve the interval until it is far below a press's tint step.
    double lighter = 0;
    double darker = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (lighter + darker) / 2;
        (black(middle) > wanted ? lighter : darker) = middle;
    }
    return (lighter + darker) / 2;
}

void TCmykColours::convertGraphic(const uchar *rgb32, qsizetype bytesPerLine, int width, int height,
                                  uchar *cmyk) const
{
    convert(rgb32, bytesPerLine, width, height, cmyk, qint64(width) * height);
    std::call_once(m_engine->blacksMade, [this] {
        for (int grey = 0; grey < 256; ++grey)
            m_engine->blacks[std::size_t(grey)] = uchar(std::lround(blackFor(grey / 255.0) * 255));
    });
    for (int y = 0; y < height; ++y) {
        const uchar *row = rgb32 + qsizetype(y) * bytesPerLine;
        uchar *target = cmyk + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const uchar *pixel = row + x * 4; // B, G, R, X
            if (pixel[0] != pixel[1] || pixel[1] != pixel[2])
                continue;
            uchar *ink = target + std::size_t(x) * 4;
            ink[0] = ink[1] = ink[2] = 0;
            ink[3] = m_engine->blacks[pixel[0]];
        }
    }
}

void TCmykColours::convert(const uchar *rgb32, qsizetype bytesPerLine, int width, int rows,
                           uchar *cmyk, qint64 picturePixels) const
{
    if (width <= 0 || rows <= 0)
        return;
    if (picturePixels < smallPicture) {
        cmsDoTransformLineStride(m_engine->pixels, rgb32, cmyk, cmsUInt32Number(width),
                                 cmsUInt32Number(rows), cmsUInt32Number(bytesPerLine),
                                 cmsUInt32Number(width) * 4, 0, 0);
        return;
    }
    const quint32 *table = m_engine->lookupTable();
    auto *out = reinterpret_cast<quint32 *>(cmyk);
    for (int y = 0; y < rows; ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(rgb32 + qsizetype(y) * bytesPerLine);
        quint32 *target = out + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            target[x] = table[row[x] & 0xffffffu];
    }
}
