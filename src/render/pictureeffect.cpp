#include "render/pictureeffect.h"

#include "imaging/pictureloader.h"
#include "imaging/resample.h"

#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

void TPictureEffect::setFramesDir(const QString &framesDir)
{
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

const QImage &TPictureEffect::alphaFor(const QString &name, QSize size)
{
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
        m_alpha = QImage(size, QImage::Format_Grayscale8);
        for (int y = 0; y < size.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
            uchar *out = m_alpha.scanLine(y);
            for (int x = 0; x < size.width(); ++x)
                out[x] = uchar(qGray(in[std::min(x / 3, thirdWidth - 1)]));
        }
        m_alphaSize = size;
    }
    static const QImage none;
    return m_mask.isNull() ? none : m_alpha;
}

void TPictureEffect::Apply(QImage &picture, const QString &name)
{
    if (picture.isNull() || MaskFile(name).isEmpty())
        return;
    const QImage &alpha = alphaFor(name, picture.size());
    if (alpha.isNull())
        return;
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uchar *a = alpha.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const int k = a[x];
            if (k == 0)
                continue;
            const auto towardsWhite = [k](int v) { return v + ((255 - v) * k + 127) / 255; };
            const QRgb p = line[x];
            line[x] = qRgb(towardsWhite(qRed(p)), towardsWhite(qGreen(p)), towardsWhite(qBlue(p)));
        }
    }
}

void ApplyPictureEffect(QImage &picture, const QString &name, const QString &framesDir)
{
    TPictureEffect effect(framesDir);
    effect.Apply(picture, name);
}
