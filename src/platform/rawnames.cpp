#include "platform/rawnames.h"

#include <QFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The length of the valid UTF-8 sequence at `i`, or 0 when its bytes are not one.
qsizetype utf8SequenceAt(const QByteArray &raw, qsizetype i)
{
    const auto byte = [&raw](qsizetype at) { return quint8(raw.at(at)); };
    const quint8 lead = byte(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    quint8 low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > raw.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

QString EscapedRawName(const QByteArray &raw)
{
    QString text;
    for (qsizetype i = 0; i < raw.size();) {
        const qsizetype length = utf8SequenceAt(raw, i);
        const quint8 byte = quint8(raw.at(i));
        if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
            text += u"\\x"_s + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
            ++i;
        } else if (byte == '\\') {
            text += u"\\\\"_s;
            ++i;
        } else {
            text += QString::fromUtf8(raw.constData() + i, length);
            i += length;
        }
    }
    return text;
}

#ifdef Q_OS_UNIX

QList<QByteArray> UnreachableNames(const QString &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (QFile::encodeName(QFile::decodeName(name)) != name)
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

#else

// Windows names are UTF-16 and reach QString whole.
QList<QByteArray> UnreachableNames(const QString &)
{
    return {};
}

#endif
