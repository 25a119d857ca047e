#pragma once

#include "imaging/decodebudget.h"
#include "imaging/limits.h"

#include <QByteArrayView>
#include <QImage>

// Decodes JPEG 2000 (a raw codestream or the JP2 container) through OpenJPEG. With a
// reduction r the picture is decoded at 1/2^r of its size, which JPEG 2000 does
// cheaply from its resolution levels. Damaged input gives a null image. The decode's
// memory is reserved from `shared` (the process's budget when null) before decoding.
QImage ReadJpeg2000(QByteArrayView data, int reduction = 0, bool *tooLarge = nullptr,
                    qint64 budget = MaxDecodeBytes, TDecodeBudget *shared = nullptr);
// Tiles times components as the codestream's header claims them (0 when it says nothing
// readable): OpenJPEG sets up that many tile components before it decodes anything.
qint64 Jpeg2000TileComponents(QByteArrayView data);
// The full picture size from the header, or an empty size.
QSize Jpeg2000Size(QByteArrayView data);
