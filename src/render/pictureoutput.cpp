/*
 * Passes a picture with its kind to the target's output, or has the painter scale it into the
 * rectangle.
 */
#include "render/pictureoutput.h"

#include "render/painttarget.h"

#include <QPainter>

void DrawPicture(const TPaintTarget &t, QPainter &painter, const QRectF &target,
                 const QImage &picture, TPictureKind kind)
{
    if (t.pictures)
        t.pictures->drawPicture(painter, target, picture, kind);
    else
        painter.drawImage(target, picture);
}
