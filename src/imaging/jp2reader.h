#pragma once

#include "imaging/limits.h"

#include <QByteArrayView>
#include <QImage>

// Decodes JPEG 2000 (a raw codestream or the JP2 container) through OpenJPEG. With a
// reduction r the picture is decoded at 1/2^r of its size, which JPEG 2000 does
// cheaply from its resolution levels. Damaged input gives a null image.
QImage ReadJpeg2000(QByteArrayView data, int reduction = 0, bool *tooLarge = nullptr,
                    qint64 budget = MaxDecodeBytes);
// The full picture size from the header, or an empty size.
QSize Jpeg2000Size(QByteArrayView data);
