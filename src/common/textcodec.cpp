#include "common/textcodec.h"

#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes that the code
// page leaves undefined map to the C1 control with the same number, as Windows does.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool hasNonAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

int windows1252Byte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] == unit)
            return int(0x80 + i);
    }
    return -1;
}

} // namespace

namespace TextCodec {

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControlRange[byte - 0x80])
                                               : QChar(char16_t(byte));
    }
    return text;
}

bool toWindows1252(const QString &text, QByteArray *out)
{
    out->resize(text.size());
    char *dst = out->data();
    for (QChar ch : text) {
        const int byte = windows1252Byte(ch.unicode());
        if (byte < 0)
            return false;
        *dst++ = char(byte);
    }
    return true;
}

QString decode(QByteArrayView bytes)
{
    if (hasNonAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
        return fromWindows1252(bytes);
    }
    return QString::fromLatin1(bytes);
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    if (toWindows1252(text, &bytes))
        return bytes;
    return text.toUtf8();
}

QString cutText(QString text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    const bool splitsPair = maxLength > 0 && text.at(maxLength - 1).isHighSurrogate();
    text.truncate(splitsPair ? maxLength - 1 : maxLength);
    return text;
}

QStringList decodeLines(const QByteArray &bytes, qsizetype maxLength, qsizetype *cutLines)
{
    // The file's encoding is decided once for all of it, as decode() does.
    const bool nonAscii = hasNonAscii(bytes);
    const bool utf8 = nonAscii && bytes.isValidUtf8();
    // A UTF-16 unit takes at most three bytes of UTF-8 (four bytes make two units): this
    // many bytes decode to more units than are kept, even with a character cut in two.
    const qsizetype maxBytes = utf8 ? 3 * maxLength + 4 : maxLength + 1;
    QStringList lines;
    qsizetype cut = 0;
    qsizetype start = 0;
    // A byte-order mark opens the text, not its first line.
    if (utf8 && bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        const QByteArrayView kept = line.first(std::min(line.size(), maxBytes));
        QString text = utf8       ? QString::fromUtf8(kept)
                       : nonAscii ? fromWindows1252(kept.toByteArray())
                                  : QString::fromLatin1(kept);
        if (text.size() > maxLength) {
            text = cutText(std::move(text), maxLength);
            ++cut;
        }
        lines.append(std::move(text));
        start = end + (bytes.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    if (cutLines)
        *cutLines = cut;
    return lines;
}

} // namespace TextCodec
