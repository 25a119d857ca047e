// Makes the picture-effect masks shipped in data/Frames: grey JPEG pictures whose
// brightness says how far the picture fades to white (white: fully, black: not at all).
// Usage: kvp-make-frames OUTPUT_FOLDER

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Smooth step from 0 to 1 as t goes from edge0 to edge1.
double smooth(double edge0, double edge1, double t)
{
    const double x = std::clamp((t - edge0) / (edge1 - edge0), 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

bool writeMask(const QString &path, const std::function<double(double x, double y)> &whiteness)
{
    QImage mask(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int v = int(std::lround(
                255 * std::clamp(whiteness((x + 0.5) / kWidth, (y + 0.5) / kHeight), 0.0, 1.0)));
            mask.setPixel(x, y, qRgb(v, v, v));
        }
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(95);
    return writer.write(mask);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1, u"."_s) + u'/';
    const bool ok =
        // A soft white border: white at the edges, clear from 15 % inwards.
        writeMask(folder + u"Weicher Rand.JPG"_s,
                  [](double x, double y) {
                      const double edge = std::min({x, 1 - x, y, 1 - y});
                      return 1 - smooth(0.0, 0.15, edge);
                  }) &&
        // An oval vignette: clear inside an ellipse, white towards the corners.
        writeMask(folder + u"Oval.JPG"_s,
                  [](double x, double y) {
                      const double r = std::hypot((x - 0.5) / 0.5, (y - 0.5) / 0.5);
                      return smooth(0.75, 1.0, r);
                  }) &&
        // Fading out to the left.
        writeMask(folder + u"Verlauf links.JPG"_s,
                  [](double x, double) { return 1 - smooth(0.0, 0.5, x); }) &&
        // Fading out to the bottom.
        writeMask(folder + u"Verlauf unten.JPG"_s,
                  [](double, double y) { return smooth(0.6, 1.0, y); }) &&
        // A thin white frame with a hard edge.
        writeMask(folder + u"Passepartout.JPG"_s, [](double x, double y) {
            return std::min({x, 1 - x, y, 1 - y}) < 0.06 ? 1.0 : 0.0;
        });
    return ok ? 0 : 1;
}
