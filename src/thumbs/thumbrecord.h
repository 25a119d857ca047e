#pragma once

#include "thumbs/recordio.h"
#include "thumbs/thumb.h"

// The thumbnail record of "Thumbs.Lib" (format version 106; versions 100 to 105 are read).
constexpr qint32 ThumbRecordVersion = 106;

// The image block holds a JPEG at quality 80 behind "JFIF", int32 0 and the JPEG length;
// it is empty when the entry has no picture or no decoded image.
void WriteThumbRecord(TRecordWriter &writer, const TThumb &thumb);

// Reads all fields, skipping the image block. False when the record ended early or was
// damaged; the entry keeps what was read up to there.
bool ReadThumbRecordInfo(TRecordReader &reader, TThumb &thumb);
// Reads all fields and decodes the picture thumbnail (an entry without one gets no image
// here: its icon is the owner's business).
bool ReadThumbRecord(TRecordReader &reader, TThumb &thumb);

// The JPEG of a thumbnail at quality 80, and back.
QByteArray EncodeThumbnail(const QImage &image);
QImage DecodeThumbnail(QByteArrayView jpeg);
