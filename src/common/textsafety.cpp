/*
 * Drops direction controls from UTF-16 strings and rewrites control bytes in UTF-8 as visible
 * hexadecimal, passing all other bytes through unchanged so that multi-byte characters survive.
 */
#include "common/textsafety.h"

#include <algorithm>

namespace {

const char *const kHex = "0123456789ABCDEF";

} // namespace

bool IsDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString WithoutDirectionControls(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), IsDirectionControl))
        return text;
    QString cleaned = text;
    cleaned.removeIf(IsDirectionControl);
    return cleaned;
}

QByteArray EscapedForTerminal(QByteArrayView utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto byte = uchar(utf8[i]);
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else if (byte == 0xC2 && i + 1 < utf8.size() && uchar(utf8[i + 1]) >= 0x80 &&
                   uchar(utf8[i + 1]) <= 0x9F) {
            // U+0080-U+009F, the C1 controls (CSI among them), are two bytes in UTF-8.
            const auto c1 = uchar(utf8[++i]);
            out += "\\u00";
            out += kHex[c1 >> 4];
            out += kHex[c1 & 0xF];
        } else {
            out += char(byte);
        }
    }
    return out;
}
