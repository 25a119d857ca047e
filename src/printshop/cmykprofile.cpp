/*
 * Checks and describes ICC profiles by reading their bytes directly, without LittleCMS. The check
 * looks at the fixed header and answers with a translated problem or an empty string; the
 * description is looked up through the tag table behind that header. Both load the file through
 * readProfile(). Passing the check says nothing about the tables inside: whether LittleCMS can
 * work with the profile is told by TCmykColours::ok().
 */
#include "printshop/cmykprofile.h"

#include "i18n/babylon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// An output profile with large tables has a few megabytes; anything far beyond is no profile.
constexpr qint64 largestProfile = 64 * 1024 * 1024;
constexpr qsizetype headerSize = 128;

// Gives 0 outside the bytes, which the callers turn into a stop: a tag count of 0 ends the search
// and an offset of 0 is refused.
quint32 bigEndianAt(const QByteArray &bytes, qsizetype offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

QByteArray readProfile(const QString &path, bool *readable)
{
    QFile file(path);
    *readable = file.open(QIODevice::ReadOnly) && file.size() <= largestProfile;
    return *readable ? file.readAll() : QByteArray();
}

QString descriptionTag(const QByteArray &icc)
{
    const quint32 tags = bigEndianAt(icc, headerSize);
    // The tag count is at 128 and entries of 12 bytes (name, offset, size) follow it, so entry 2
    // is at 132 + 24 = 156. The limit of 1000 bounds the search when the count is nonsense.
    for (quint32 k = 0; k < tags && k < 1000; ++k) {
        const qsizetype entry = headerSize + 4 + qsizetype(k) * 12;
        if (icc.mid(entry, 4) != "desc")
            continue;
        const qsizetype offset = bigEndianAt(icc, entry + 4);
        const qsizetype size = bigEndianAt(icc, entry + 8);
        if (offset <= 0 || size <= 12 || offset + size > icc.size())
            return {};
        const QByteArray tag = icc.mid(offset, size);
        if (tag.startsWith("desc")) { // version 2: ASCII with its length
            // The stored length counts a closing NUL, which remove() drops; min() keeps the text
            // inside the tag.
            const qsizetype length = bigEndianAt(tag, 8);
            return QString::fromLatin1(tag.mid(12, std::min(length, tag.size() - 12)))
                .remove(QChar(0))
                .trimmed();
        }
        if (tag.startsWith("mluc")) { // version 4: the first language's UTF-16BE text
            // The text's start counts from the beginning of the tag, not of the file. With start
            // 28 and length 8 the loop reads the units at 28, 30, 32 and 34.
            const qsizetype length = bigEndianAt(tag, 20);
            const qsizetype start = bigEndianAt(tag, 24);
            if (start <= 0 || start + length > tag.size())
                return {};
            QString text;
            for (qsizetype at = start; at + 1 < start + length; at += 2)
                text += QChar(qFromBigEndian<quint16>(tag.constData() + at));
            return text.remove(QChar(0)).trimmed();
        }
        return {};
    }
    return {};
}

} // namespace

QString CmykProfileProblem(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return FormatMessage(
            Translate(u"CmykProfileMissing"_s, u"Das Farbprofil %s gibt es nicht."_s), {shown});
    bool readable = false;
    const QByteArray icc = readProfile(path, &readable);
    if (!readable)
        return FormatMessage(Translate(u"CmykProfileUnreadable"_s,
                                       u"Das Farbprofil %s kann nicht gelesen werden."_s),
                             {shown});
    // A file shorter than the header is turned away here, so the fields at 16 and 12 below are
    // there to be read.
    if (icc.size() < headerSize || icc.mid(36, 4) != "acsp")
        return FormatMessage(
            Translate(u"CmykProfileNotIcc"_s, u"Die Datei %s ist kein ICC-Farbprofil."_s), {shown});
    if (icc.mid(16, 4) != "CMYK")
        return FormatMessage(
            Translate(u"CmykProfileNotCmyk"_s, u"Das Farbprofil %s ist kein CMYK-Profil."_s),
            {shown});
    if (icc.mid(12, 4) != "prtr")
        return FormatMessage(
            Translate(u"CmykProfileNotOutput"_s,
                      u"Das Farbprofil %s beschreibt keine Druckbedingung (Ausgabeprofil)."_s),
            {shown});
    return {};
}

QString DefaultCmykProfile()
{
    const QString ghostscripts = u"/usr/share/color/icc/ghostscript/default_cmyk.icc"_s;
    return QFileInfo(ghostscripts).isFile() ? ghostscripts : QString();
}

QString CmykProfileDescription(const QString &path)
{
    bool readable = false;
    const QByteArray icc = readProfile(path, &readable);
    return readable ? descriptionTag(icc) : QString();
}
