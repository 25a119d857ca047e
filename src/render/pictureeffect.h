#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>

// Fades a picture towards white through a grey mask: white in the mask turns the picture
// white, black leaves it as it is. The mask is given, read before (see LoadPictureEffect):
// applying it reads no file. Its scaled form is reused while the picture size stays the
// same. Pages prepared on several threads share one effect: Apply may run on them at once.
class TPictureEffect {
public:
    // Only the mask's grey counts; a null mask changes nothing.
    explicit TPictureEffect(const QImage &mask);

    bool isNull() const { return m_mask.isNull(); }
    // Changes the picture in place.
    void Apply(QImage &picture);

private:
    // The mask at the size (a shared copy: another size may replace it).
    QImage alphaFor(QSize size);

    QImage m_mask;      // Grayscale8
    std::mutex m_mutex; // the scaled form
    QSize m_alphaSize;
    QImage m_alpha; // Grayscale8, the picture's height and a third of its width
};

// The mask file of an effect name in the frames folder ("<name>.JPG", or ".jpg"), empty
// when there is none.
QString EffectMaskFile(const QString &framesDir, const QString &name);
// The effect of a name with its mask read from the frames folder; null when the name has
// no mask that can be read.
std::shared_ptr<TPictureEffect> LoadPictureEffect(const QString &framesDir, const QString &name);

// Shortcut for one-off use.
void ApplyPictureEffect(QImage &picture, const QString &name, const QString &framesDir);
