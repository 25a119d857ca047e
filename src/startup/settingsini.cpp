#include "startup/settingsini.h"

#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Key characters other than letters, digits, "_", "-" and "." become %XX or %UXXXX; "/"
// (only inside a section) becomes "\".
void escapeKey(QStringView key, QByteArray &out)
{
    for (const QChar c : key) {
        const char16_t ch = c.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
                   (ch >= u'0' && ch <= u'9') || ch == u'_' || ch == u'-' || ch == u'.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHexDigits[ch / 16];
            out += kHexDigits[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(ch >> shift) & 0xF];
        }
    }
}

QString tagged(const char *tag, const QByteArray &payload)
{
    return QLatin1StringView(tag) + QString::fromLatin1(payload) + u')';
}

QString variantToText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return u"@Invalid()"_s;
    case QMetaType::QByteArray:
        return tagged("@ByteArray(", value.toByteArray());
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        const QString text = value.toString();
        return text.startsWith(u'@') ? u'@' + text : text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return u"@Rect(%1 %2 %3 %4)"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return u"@Size(%1 %2)"_s.arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return u"@Point(%1 %2)"_s.arg(p.x()).arg(p.y());
    }
    default: {
        const bool dateTime = value.typeId() == QMetaType::QDateTime;
        QByteArray payload;
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stream << value;
        return tagged(dateTime ? "@DateTime(" : "@Variant(", payload);
    }
    }
}

// Tagged texts are written with escapes only, all other texts as UTF-8. Values are quoted
// where a separator or an outer space would otherwise be lost.
void escapeText(const QString &text, QByteArray &out)
{
    const qsizetype start = out.size();
    const bool raw = text.startsWith(u"@ByteArray("_s) || text.startsWith(u"@Variant("_s) ||
                     text.startsWith(u"@DateTime("_s);
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        const bool hex =
            (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
        if (escapeNextIfHex && hex) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
        case u'\0':
            out += "\\0";
            escapeNextIfHex = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && raw)) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfHex = true;
            } else if (ch >= 0x80) {
                // A surrogate pair is one character of UTF-8.
                const qsizetype units = QChar::isHighSurrogate(ch) && i + 1 < text.size() &&
                                                text.at(i + 1).isLowSurrogate()
                                            ? 2
                                            : 1;
                out += QStringView(text).sliced(i, units).toUtf8();
                i += units - 1;
            } else {
                out += char(ch);
            }
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void writeValue(const QVariant &value, QByteArray &out)
{
    const int type = value.typeId();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList) {
        const QVariantList items = value.toList();
        if (items.isEmpty())
            out += "@Invalid()";
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += ", ";
            escapeText(variantToText(items.at(i)), out);
        }
        return;
    }
    escapeText(variantToText(value), out);
}

} // namespace

namespace SettingsIni {

QByteArray Write(const QSettings::SettingsMap &map)
{
    // Keys without a group belong to [General], the others to the section of their first
    // part; the map is sorted, so each section's keys come together.
    QMap<QString, QList<QPair<QString, QVariant>>> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        sections[section].append({it.key().mid(slash + 1), it.value()});
    }
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        out += '[';
        if (it.key().isEmpty())
            out += "General";
        else if (it.key().compare(u"General"_s, Qt::CaseInsensitive) == 0)
            out += '%' + it.key().toLatin1();
        else
            escapeKey(it.key(), out);
        out += "]\n";
        for (const auto &[key, value] : it.value()) {
            escapeKey(key, out);
            out += '=';
            writeValue(value, out);
            out += '\n';
        }
    }
    return out;
}

} // namespace SettingsIni
