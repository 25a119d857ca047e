#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// For one axis: the weights of the source pixels of every target pixel.
struct Contributions {
    std::vector<int> first;     // first source index per target pixel
    std::vector<int> count;     // number of source pixels per target pixel
    std::vector<float> weights; // count weights per target pixel, at stride
    int stride = 0;
};

Contributions contributions(int sourceSize, int targetSize)
{
    const double scale = double(targetSize) / sourceSize;
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;
    const double support = 3.0 * stretch;
    Contributions c;
    c.stride = int(std::ceil(2 * support)) + 1;
    c.first.resize(targetSize);
    c.count.resize(targetSize);
    c.weights.assign(std::size_t(targetSize) * c.stride, 0.0f);
    for (int t = 0; t < targetSize; ++t) {
        const double centre = (t + 0.5) / scale;
        const int low = std::max(0, int(std::floor(centre - support)));
        const int high = std::min(sourceSize - 1, int(std::ceil(centre + support)));
        double total = 0;
        int n = 0;
        for (int s = low; s <= high && n < c.stride; ++s, ++n) {
            const double w = Lanczos3((s + 0.5 - centre) / stretch);
            c.weights[std::size_t(t) * c.stride + n] = float(w);
            total += w;
        }
        if (total != 0.0) {
            for (int i = 0; i < n; ++i)
                c.weights[std::size_t(t) * c.stride + i] /= float(total);
        }
        c.first[t] = low;
        c.count[t] = n;
    }
    return c;
}

uchar clampToByte(float value)
{
    // Rounds half away from zero, as lround does, without a library call per value.
    return uchar(int(std::clamp(value, 0.0f, 255.0f) + 0.5f));
}

// One channel (Grayscale8) or three (RGB32).
template<int Channels> QImage resampleLanczos3(const QImage &src, QSize size)
{
    const int sw = src.width();
    const int sh = src.height();
    const int tw = size.width();
    const int th = size.height();
    const auto channel = [](const uchar *line, int x, int c) -> float {
        if constexpr (Channels == 1)
            return line[x];
        const QRgb p = reinterpret_cast<const QRgb *>(line)[x];
        return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
    };

    // Horizontal pass into floating point rows, then the vertical pass.
    const Contributions horizontal = contributions(sw, tw);
    std::vector<float> rows(std::size_t(sh) * tw * Channels);
    for (int y = 0; y < sh; ++y) {
        const uchar *in = src.constScanLine(y);
        float *row = &rows[std::size_t(y) * tw * Channels];
        for (int x = 0; x < tw; ++x) {
            const float *w = &horizontal.weights[std::size_t(x) * horizontal.stride];
            for (int c = 0; c < Channels; ++c) {
                float sum = 0;
                for (int i = 0; i < horizontal.count[x]; ++i)
                    sum += w[i] * channel(in, horizontal.first[x] + i, c);
                row[Channels * x + c] = sum;
            }
        }
    }

    const Contributions vertical = contributions(sh, th);
    QImage out(size, Channels == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    for (int y = 0; y < th; ++y) {
        uchar *line = out.scanLine(y);
        const float *w = &vertical.weights[std::size_t(y) * vertical.stride];
        for (int x = 0; x < tw; ++x) {
            float sum[Channels] = {};
            for (int i = 0; i < vertical.count[y]; ++i) {
                const float *p = &rows[(std::size_t(vertical.first[y] + i) * tw + x) * Channels];
                for (int c = 0; c < Channels; ++c)
                    sum[c] += w[i] * p[c];
            }
            if constexpr (Channels == 1)
                line[x] = clampToByte(sum[0]);
            else
                reinterpret_cast<QRgb *>(line)[x] =
                    qRgb(clampToByte(sum[0]), clampToByte(sum[1]), clampToByte(sum[2]));
        }
    }
    return out;
}

} // namespace

double Lanczos3(double x)
{
    if (x <= -3.0 || x >= 3.0)
        return 0.0;
    return sinc(x) * sinc(x / 3.0);
}

QSize FitIntoSquare(QSize size, int side)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    if (size.width() > size.height())
        return QSize(side,
                     std::max(1, int(std::lround(double(size.height()) * side / size.width()))));
    return QSize(std::max(1, int(std::lround(double(size.width()) * side / size.height()))), side);
}

QImage ResampleNearest(const QImage &source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const int sy = std::min(src.height() - 1, int((y + 0.5) * src.height() / size.height()));
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = in[std::min(src.width() - 1, int((x + 0.5) * src.width() / size.width()))];
    }
    return out;
}

QImage ResampleLanczos3(const QImage &source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    if (source.format() == QImage::Format_Grayscale8)
        return resampleLanczos3<1>(source, size);
    return resampleLanczos3<3>(source.convertToFormat(QImage::Format_RGB32), size);
}
