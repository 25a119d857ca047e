#pragma once

#include <QByteArrayView>
#include <QImage>

// Decodes a PCX picture: 1-bit monochrome, 2- and 4-bit EGA (packed or in planes),
// 8-bit with its 256-colour palette or grey, and 24-bit in three planes. Damaged input
// gives a null image; the size is checked before anything is allocated.
QImage ReadPcx(QByteArrayView data);
// The picture size the header declares, or an empty size.
QSize PcxSize(QByteArrayView data);
