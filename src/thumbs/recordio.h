#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The primitive writers and readers of store records. All integers are 32-bit signed
// little-endian; strings are an int32 byte length and the bytes (Windows-1252 when every
// character fits, UTF-8 otherwise).
//
// A reader works on the bytes of one record and never reads past them: a length that
// points beyond the record raises TRecordError before anything is allocated.
struct TRecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The longest texts a reader gives back when asked to cut: a short string (a title, a
// name) as the file formats define it, and any other text. A longer text (a damaged or
// crafted file) costs no more than that.
constexpr qsizetype MaxShortTextChars = 255;
constexpr qsizetype MaxLongTextChars = 64 * 1024;

class TRecordWriter {
public:
    void WriteInt(qint32 value);
    void WriteByte(quint8 value);
    void WriteDouble(double value);
    void WriteString(const QString &text);
    // An absent list is written as count 0.
    void WriteStrings(const QStringList *lines);
    void WriteBuffer(const QByteArray &bytes);

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class TRecordReader {
public:
    explicit TRecordReader(QByteArrayView bytes) : m_bytes(bytes) {}

    qint32 ReadInt();
    quint8 ReadByte();
    double ReadDouble();
    // A length of 0 or less gives the empty string. Only the first maxChars characters
    // are decoded and kept; the rest is skipped.
    QString ReadString(qsizetype maxChars = MaxLongTextChars);
    // A count of 0 or less leaves the list untouched and returns false. Lines beyond
    // maxChars characters in all are skipped, and the last one kept is cut there.
    bool ReadStrings(QStringList &lines, qsizetype maxChars = MaxLongTextChars);
    QByteArrayView ReadBuffer(qint32 count);
    void Skip(qint32 count) { ReadBuffer(count); }

    qsizetype remaining() const { return m_bytes.size() - m_pos; }

private:
    QByteArrayView take(qsizetype count);

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};
