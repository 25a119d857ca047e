#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <mutex>

// Fades a picture towards white through a grey mask from the frames folder: white in the
// mask turns the picture white, black leaves it as it is. The mask is loaded once and its
// scaled form reused while the effect name and the picture size stay the same. Pages
// prepared on several threads share one effect: Apply may run on them at once.
class TPictureEffect {
public:
    explicit TPictureEffect(const QString &framesDir = QString()) : m_framesDir(framesDir) {}

    void setFramesDir(const QString &framesDir);
    // Changes the picture in place; a name without a mask file changes nothing.
    void Apply(QImage &picture, const QString &name);

    // The mask file of an effect name ("<name>.JPG", or ".jpg"), empty when there is none.
    QString MaskFile(const QString &name) const;

private:
    // The mask for the name at the size (a shared copy: another size may replace it).
    QImage alphaFor(const QString &name, QSize size);

    std::mutex m_mutex; // the mask and its scaled form
    QString m_framesDir;
    QString m_maskName;
    QImage m_mask; // Grayscale8
    QSize m_alphaSize;
    QImage m_alpha; // Grayscale8, the picture's height and a third of its width
};

// Shortcut for one-off use.
void ApplyPictureEffect(QImage &picture, const QString &name, const QString &framesDir);
