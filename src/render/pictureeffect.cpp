#include "render/pictureeffect.h"

#include "imaging/pictureloader.h"
#include "imaging/resample.h"

#include <QFileInfo>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A byte v faded by k: v + ((255 - v) * k + 127) / 255, the division done as shifts
// (exact for these values).
inline uchar fadedTowardsWhite(uchar v, uchar k)
{
    const unsigned t = (255u - v) * k + 127u;
    return uchar(v + ((t + (t >> 8) + 1) >> 8));
}

// Fades `count` bytes by the mask's bytes. The arrays never overlap, and the bytes go in
// blocks of a fixed size: the compiler does a block at once.
void fadeTowardsWhite(uchar *__restrict bytes, const uchar *__restrict mask, int count)
{
    constexpr int Block = 16;
    int i = 0;
    for (; i + Block <= count; i += Block) {
        for (int j = 0; j < Block; ++j)
            bytes[i + j] = fadedTowardsWhite(bytes[i + j], mask[i + j]);
    }
    for (; i < count; ++i)
        bytes[i] = fadedTowardsWhite(bytes[i], mask[i]);
}

} // namespace

TPictureEffect::TPictureEffect(const QImage &mask)
{
    if (mask.isNull())
        return;
    const QImage rgb = mask.convertToFormat(QImage::Format_RGB32);
    // Only the mask's grey counts: it is scaled as one channel.
    m_mask = QImage(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = m_mask.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = uchar(qGray(in[x]));
    }
}

QString EffectMaskFile(const QString &framesDir, const QString &name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        return {};
    for (const QString &extension : {u".JPG"_s, u".jpg"_s}) {
        const QString path = framesDir + name + extension;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

std::shared_ptr<TPictureEffect> LoadPictureEffect(const QString &framesDir, const QString &name)
{
    const QString file = EffectMaskFile(framesDir, name);
    if (file.isEmpty())
        return nullptr;
    TLoadOptions options;
    options.format = QImage::Format_RGB32;
    auto effect = std::make_shared<TPictureEffect>(LoadPictureFile(file, options).image);
    return effect->isNull() ? nullptr : effect;
}

QImage TPictureEffect::alphaFor(QSize size)
{
    std::lock_guard lock(m_mutex);
    if (size != m_alphaSize) {
        // The mask is scaled to a third of the width, each mask column covering three
        // picture columns, which keeps the filter's work small on printer-sized pictures.
        const int thirdWidth = std::max(1, int(std::nearbyint((size.width() + 1) / 3.0)));
        m_alpha = ResampleLanczos3(m_mask, QSize(thirdWidth, size.height()));
        m_alphaSize = size;
    }
    return m_alpha;
}

void TPictureEffect::Apply(QImage &picture)
{
    if (picture.isNull() || m_mask.isNull())
        return;
    const QImage alpha = alphaFor(picture.size());
    if (alpha.isNull())
        return;
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    // Every byte of a printed picture passes here: each line first gets the mask value of
    // every byte (a mask column covers three picture columns, the last one the rest), then
    // fades in one plain loop. The alpha byte of RGB32 is 255 and stays so.
    const int width = picture.width();
    const int height = picture.height();
    const int lastMaskColumn = alpha.width() - 1;
    const int wholeColumns = std::min(lastMaskColumn, width / 3); // each covering three
    std::vector<quint32> lineMask(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const uchar *a = alpha.constScanLine(y);
        quint32 *k = lineMask.data();
        for (int column = 0; column < wholeColumns; ++column)
            k[3 * column] = k[3 * column + 1] = k[3 * column + 2] = 0x01010101u * a[column];
        const quint32 rest = 0x01010101u * a[std::min(wholeColumns, lastMaskColumn)];
        for (int x = 3 * wholeColumns; x < width; ++x)
            k[x] = rest;
        fadeTowardsWhite(picture.scanLine(y), reinterpret_cast<const uchar *>(lineMask.data()),
                         4 * width);
    }
}

void ApplyPictureEffect(QImage &picture, const QString &name, const QString &framesDir)
{
    if (const std::shared_ptr<TPictureEffect> effect = LoadPictureEffect(framesDir, name))
        effect->Apply(picture);
}
