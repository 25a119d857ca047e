/*
 * Converts a list entry to and from its binary record, including the thumbnail stored inside as a
 * JPEG. Fields follow one another without names or offsets, so WriteThumbRecord and readRecord
 * must keep the same order and types. Both public readers go through readRecord, and the image
 * pointer they pass decides whether the JPEG is decoded. New fields belong at the end, behind a
 * higher version number, or older records would be misread.
 */
#include "thumbs/thumbrecord.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {

constexpr char kImageMagic[] = "JFIF";
// Four bytes of magic and two 32-bit integers, as imageBlock writes them: 4 + 4 + 4.
constexpr qint32 kImageHeaderSize = 12;
// Larger than any 80 x 80 JPEG can be.
constexpr qint32 kMaxThumbnailBytes = 4 * 1024 * 1024;

QByteArray imageBlock(const TThumb &thumb)
{
    if (thumb.NoPicture || thumb.Image.isNull())
        return {};
    const QByteArray jpeg = EncodeThumbnail(thumb.Image);
    if (jpeg.isEmpty())
        return {};
    TRecordWriter block;
    block.WriteBuffer(QByteArray(kImageMagic, 4));
    block.WriteInt(0);
    block.WriteInt(qint32(jpeg.size()));
    block.WriteBuffer(jpeg);
    return block.bytes();
}

// Reads the fields; the image block is handed to `image` (or skipped when it is null).
bool readRecord(TRecordReader &r, TThumb &t, QImage *image)
{
    try {
        const qint32 version = r.ReadInt();
        t.FileName = r.ReadString(MaxShortTextChars);
        t.FileSize = r.ReadInt();
        t.FileDate = r.ReadDouble();
        const quint8 kind = r.ReadByte();
        // A number beyond the known kinds becomes fkNone instead of an enum value that no code
        // expects.
        t.Kind = kind <= fkOther ? TFileKind(kind) : fkNone;
        t.Origin = r.ReadString();
        t.Title = r.ReadString(MaxShortTextChars);
        t.Width = r.ReadInt();
        t.Height = r.ReadInt();
        t.NoPicture = version > 100 ? r.ReadByte() != 0 : false;
        const qint32 blockLength = r.ReadInt();
        // Read even when no image is wanted, because the reader has to move past the block to
        // reach the fields behind it.
        const QByteArrayView block = r.ReadBuffer(blockLength);
        // A block of exactly 12 bytes is a header without a JPEG, hence the strict comparison. It
        // also guarantees the bytes that first(4) needs.
        if (image && !t.NoPicture && block.size() > kImageHeaderSize &&
            block.first(4) == QByteArrayView(kImageMagic, 4))
            *image = DecodeThumbnail(block.sliced(kImageHeaderSize));
        // Each test admits the fields that came with the next version. A record of version 103
        // passes this one and the next but has no Order, Comment or Category, so those keep the
        // values the entry already had.
        if (version > 101) {
            QStringList lines;
            if (r.ReadStrings(lines))
                t.Description = lines;
        }
        if (version > 102) {
            t.DateText = r.ReadString();
            t.Country = r.ReadString();
            t.Notice = r.ReadString();
        }
        if (version > 103)
            t.Order = r.ReadInt();
        if (version > 104)
            t.Comment = r.ReadString();
        if (version > 105)
            t.Category = r.ReadString();
        return true;
    } catch (const TRecordError &) {
        return false;
    }
}

} // namespace

void WriteThumbRecord(TRecordWriter &w, const TThumb &t)
{
    // Records are written in the current version, so an older one is upgraded when its entry is
    // stored again.
    w.WriteInt(ThumbRecordVersion);
    w.WriteString(t.FileName);
    w.WriteInt(t.FileSize);
    w.WriteDouble(t.FileDate);
    w.WriteByte(t.Kind);
    w.WriteString(t.Origin);
    w.WriteString(t.Title);
    w.WriteInt(t.Width);
    w.WriteInt(t.Height);
    w.WriteByte(t.NoPicture ? 1 : 0);
    const QByteArray block = imageBlock(t);
    w.WriteInt(qint32(block.size()));
    w.WriteBuffer(block);
    // A null pointer records that no description is set, which differs from an empty one;
    // readRecord then leaves the field unset.
    w.WriteStrings(t.Description ? &*t.Description : nullptr);
    w.WriteString(t.DateText);
    w.WriteString(t.Country);
    w.WriteString(t.Notice);
    w.WriteInt(t.Order);
    w.WriteString(t.Comment);
    w.WriteString(t.Category);
}

bool ReadThumbRecordInfo(TRecordReader &reader, TThumb &thumb)
{
    return readRecord(reader, thumb, nullptr);
}

bool ReadThumbRecord(TRecordReader &reader, TThumb &thumb)
{
    QImage image;
    const bool complete = readRecord(reader, thumb, &image);
    // Assigned even after a failed read, so an image the entry held before does not survive.
    thumb.Image = image;
    return complete;
}

QByteArray EncodeThumbnail(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return {};
    return jpeg;
}

QImage DecodeThumbnail(QByteArrayView jpeg)
{
    if (jpeg.isEmpty() || jpeg.size() > kMaxThumbnailBytes)
        return {};
    QByteArray bytes = jpeg.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // The size is asked for before read(), so a small block that declares huge dimensions is
    // turned down without decoding its pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 1024 || size.height() > 1024)
        return {};
    return reader.read();
}
