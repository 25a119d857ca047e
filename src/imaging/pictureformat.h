#pragma once

#include <QByteArrayView>
#include <QString>

// The picture formats the program decodes.
enum class TPictureFormat { Unknown, Jpeg, Png, Gif, Bmp, Ico, Tiff, Pcx, Jpeg2000 };

// The format a file's first bytes show (at least 12 bytes are looked at when present).
TPictureFormat DetectPictureFormat(QByteArrayView header);
// Whether a JPEG stream is progressive (its frame header is SOF2, SOF6, SOF10 or SOF14):
// libjpeg then keeps the whole picture's coefficients, however small it decodes.
bool IsProgressiveJpeg(QByteArrayView data);
// The bytes of a JPEG before its compressed pixels: its marker segments up to and with the
// first start of scan (frame header, tables, metadata). -1 when `data` does not hold them
// all.
qsizetype JpegHeaderSize(QByteArrayView data);
// The lower-case extension without its dot ("" when there is none).
QString LowerExtension(const QString &fileName);
// The format an extension (lower case, no dot) promises.
TPictureFormat FormatForExtension(const QString &extension);
