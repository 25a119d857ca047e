#include "render/pictureeffect.h"

#include "imaging/pictureloader.h"
#include "imaging/resample.h"

#include <QFileInfo>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// fade[k][v]: the channel value v taken k/255 of the way to white.
using FadeTable = std::array<std::array<uchar, 256>, 256>;

const FadeTable &fadeTable()
{
    static const FadeTable table = [] {
        FadeTable t;
        for (int k = 0; k < 256; ++k) {
            for (int v = 0; v < 256; ++v)
                t[k][v] = uchar(v + ((255 - v) * k + 127) / 255);
        }
        return t;
    }();
    return table;
}

} // namespace

void TPictureEffect::setFramesDir(const QString &framesDir)
{
    std::lock_guard lock(m_mutex);
    if (framesDir == m_framesDir)
        return;
    m_framesDir = framesDir;
    m_maskName.clear();
    m_alphaSize = QSize();
}

QString TPictureEffect::MaskFile(const QString &name) const
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        return {};
    for (const QString &extension : {u".JPG"_s, u".jpg"_s}) {
        const QString path = m_framesDir + name + extension;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QImage TPictureEffect::alphaFor(const QString &name, QSize size)
{
    std::lock_guard lock(m_mutex);
    if (name != m_maskName) {
        m_maskName = name;
        const QString file = MaskFile(name);
        TLoadOptions options;
        options.format = QImage::Format_RGB32;
        m_mask = file.isEmpty() ? QImage() : LoadPictureFile(file, options).image;
        m_alphaSize = QSize();
    }
    if (size != m_alphaSize && !m_mask.isNull()) {
        // The mask is scaled to a third of the width, each mask column covering three
        // picture columns, which keeps the filter's work small on printer-sized pictures.
        const int thirdWidth = std::max(1, int(std::nearbyint((size.width() + 1) / 3.0)));
        const QImage scaled = ResampleLanczos3(m_mask, QSize(thirdWidth, size.height()));
        m_alpha = QImage(thirdWidth, size.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < size.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
            uchar *out = m_alpha.scanLine(y);
            for (int x = 0; x < thirdWidth; ++x)
                out[x] = uchar(qGray(in[x]));
        }
        m_alphaSize = size;
    }
    return m_mask.isNull() ? QImage() : m_alpha;
}

void TPictureEffect::Apply(QImage &picture, const QString &name)
{
    if (picture.isNull() || MaskFile(name).isEmpty())
        return;
    const QImage alpha = alphaFor(name, picture.size());
    if (alpha.isNull())
        return;
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    // The loop runs over every pixel of a printed picture: each mask value covers three
    // picture columns (the last one the rest), and fades them through its row of a table.
    const FadeTable &fade = fadeTable();
    const int width = picture.width();
    const int height = picture.height();
    const int lastMaskColumn = alpha.width() - 1;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uchar *a = alpha.constScanLine(y);
        for (int column = 0, x = 0; x < width; ++column) {
            const int end = column < lastMaskColumn ? std::min(x + 3, width) : width;
            const int k = a[std::min(column, lastMaskColumn)];
            if (k == 0) {
                x = end;
                continue;
            }
            const uchar *towardsWhite = fade[k].data();
            for (; x < end; ++x) {
                const QRgb p = line[x];
                line[x] =
                    qRgb(towardsWhite[qRed(p)], towardsWhite[qGreen(p)], towardsWhite[qBlue(p)]);
            }
        }
    }
}

void ApplyPictureEffect(QImage &picture, const QString &name, const QString &framesDir)
{
    TPictureEffect effect(framesDir);
    effect.Apply(picture, name);
}
