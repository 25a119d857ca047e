/*
 * Turns values into the bytes of a record and back. The writer appends to one growing buffer; the
 * reader moves a position through a view of such bytes, and each of its reads goes through take,
 * which checks the bounds. Nothing in the bytes names a field, so a record must be read with the
 * same calls in the same order as it was written.
 */
#include "thumbs/recordio.h"

#include "common/textcodec.h"

#include <QtEndian>

#include <cstring>

void TRecordWriter::WriteInt(qint32 value)
{
    const qint32 le = qToLittleEndian(value);
    m_bytes.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void TRecordWriter::WriteByte(quint8 value)
{
    m_bytes.append(char(value));
}

void TRecordWriter::WriteDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits = qToLittleEndian(bits);
    m_bytes.append(reinterpret_cast<const char *>(&bits), sizeof bits);
}

void TRecordWriter::WriteString(const QString &text)
{
    const QByteArray bytes = TextCodec::encode(text);
    WriteInt(qint32(bytes.size()));
    m_bytes.append(bytes);
}

// An empty list is written as count 0 too, so ReadStrings cannot tell it from an absent one.
void TRecordWriter::WriteStrings(const QStringList *lines)
{
    WriteInt(lines ? qint32(lines->size()) : 0);
    if (lines) {
        for (const QString &line : *lines)
            WriteString(line);
    }
}

void TRecordWriter::WriteBuffer(const QByteArray &bytes)
{
    m_bytes.append(bytes);
}

QByteArrayView TRecordReader::take(qsizetype count)
{
    // Checked before the position moves, so a failed take consumes nothing.
    if (count < 0 || count > remaining())
        throw TRecordError("record ends early");
    const QByteArrayView part = m_bytes.sliced(m_pos, count);
    m_pos += count;
    return part;
}

qint32 TRecordReader::ReadInt()
{
    return qFromLittleEndian<qint32>(take(4).data());
}

quint8 TRecordReader::ReadByte()
{
    return quint8(take(1).front());
}

double TRecordReader::ReadDouble()
{
    const quint64 bits = qFromLittleEndian<quint64>(take(8).data());
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString TRecordReader::ReadString(qsizetype maxChars)
{
    const qint32 length = ReadInt();
    if (length <= 0)
        return QString();
    // The whole text is taken even when little or none of it is kept, so the next read starts
    // behind it.
    QByteArrayView bytes = take(length);
    if (maxChars <= 0)
        return QString();
    // No character takes more than four bytes: the first 4 × maxChars bytes hold every
    // character kept. The cut backs off to the start of a UTF-8 sequence.
    if (bytes.size() > 4 * maxChars) {
        qsizetype cut = 4 * maxChars;
        while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes = bytes.first(cut);
    }
    // A character outside the BMP takes two QChars; if the limit of 255 falls between them, the
    // first is dropped too and 254 remain.
    QString text = TextCodec::decode(bytes);
    if (text.size() > maxChars)
        text.truncate(maxChars - (text.at(maxChars - 1).isHighSurrogate() ? 1 : 0));
    return text;
}

bool TRecordReader::ReadStrings(QStringList &lines, qsizetype maxChars)
{
    const qint32 count = ReadInt();
    if (count <= 0)
        return false;
    // Each line takes at least its 4-byte length: a larger count cannot be real.
    if (count > remaining() / 4)
        throw TRecordError("line count beyond record");
    lines.clear();
    // With maxChars 10, a line of 6 characters leaves 3, so a second line "wxyz" is kept as "wxy"
    // and left becomes -1; later lines are still read, to move past them, but not appended.
    qsizetype left = maxChars;
    for (qint32 i = 0; i < count; ++i) {
        QString line = ReadString(left);
        if (left > 0)
            lines.append(line);
        left -= line.size() + 1; // the line break counts as a character
    }
    return true;
}

// The view points into the record's own bytes and holds only as long as they do.
QByteArrayView TRecordReader::ReadBuffer(qint32 count)
{
    if (count <= 0)
        return {};
    return take(count);
}
