/*
 * Reads ICC profile files, decides whether one can serve as a CMYK output profile and extracts its
 * description. The functions that take a path go through readProfile, which delivers either the
 * whole content with kind Read or no bytes and the reason. CmykProfileProblem turns that reason,
 * or a header field that does not fit, into a translated sentence; the other two readers drop the
 * reason. Nothing is cached: each call opens the file anew, so its content may differ from what an
 * earlier call checked.
 */
#include "printshop/cmykprofile.h"

#include "i18n/babylon.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// An output profile with large tables has a few megabytes; anything far beyond is no profile.
constexpr qint64 largestProfile = 64 * 1024 * 1024;
constexpr qsizetype headerSize = 128;

// An offset outside the data gives 0 instead of an error. In a file cut short the tag count,
// offsets and sizes thus read as 0, which descriptionTag takes as having no description.
quint32 bigEndianAt(const QByteArray &bytes, qsizetype offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

struct TProfileFile {
    enum class Kind { Read, Missing, Folder, Fifo, Device, NotRegular, Unreadable };
    Kind kind = Kind::Unreadable;
    QByteArray bytes;
};

// What stands at a path that is no regular file; looked at only to name it.
TProfileFile::Kind kindAt(const QString &path)
{
    struct stat status {};
    // stat follows symbolic links, so a link to a folder is named as a folder. A path that cannot
    // be examined gets the general answer NotRegular.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return TProfileFile::Kind::NotRegular;
    if (S_ISDIR(status.st_mode))
        return TProfileFile::Kind::Folder;
    if (S_ISFIFO(status.st_mode))
        return TProfileFile::Kind::Fifo;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return TProfileFile::Kind::Device;
    return TProfileFile::Kind::NotRegular;
}

// Only a regular file is read: a FIFO or a device given as profile is refused before
// anything could wait on it.
TProfileFile readProfile(const QString &path)
{
    TProfileFile result;
    QFile file;
    switch (path.isEmpty() ? TOpenOutcome::Missing : OpenRegularFile(file, path)) {
    case TOpenOutcome::Opened:
        break;
    case TOpenOutcome::Missing:
        result.kind = TProfileFile::Kind::Missing;
        return result;
    case TOpenOutcome::NotRegular:
        result.kind = kindAt(path);
        return result;
    case TOpenOutcome::Failed:
        return result;
    }
    if (file.size() > largestProfile)
        return result;
    // One byte more than the limit is asked for to notice a file that grew after the size check:
    // 67108865 bytes mean too large. They are then dropped, so callers that ignore kind get
    // nothing.
    result.bytes = file.read(largestProfile + 1);
    if (file.error() == QFileDevice::NoError && result.bytes.size() <= largestProfile)
        result.kind = TProfileFile::Kind::Read;
    else
        result.bytes.clear();
    return result;
}

QString descriptionTag(const QByteArray &icc)
{
    const quint32 tags = bigEndianAt(icc, headerSize);
    for (quint32 k = 0; k < tags && k < 1000; ++k) {
        // The tag table follows the header: a count of 4 bytes, then entries of 12 bytes with
        // signature, offset and size. Entry 2 starts at 128 + 4 + 24 = 156, its offset stands at
        // 160 and its size at 164.
        const qsizetype entry = headerSize + 4 + qsizetype(k) * 12;
        if (icc.mid(entry, 4) != "desc")
            continue;
        const qsizetype offset = bigEndianAt(icc, entry + 4);
        const qsizetype size = bigEndianAt(icc, entry + 8);
        if (offset <= 0 || size <= 12 || offset + size > icc.size())
            return {};
        const QByteArray tag = icc.mid(offset, size);
        if (tag.startsWith("desc")) { // version 2: ASCII with its length
            const qsizetype length = bigEndianAt(tag, 8);
            // The stored length is capped at what the tag holds: a length of 50 in a tag of 40
            // bytes gives 28 characters. The size check above keeps the difference positive.
            return QString::fromLatin1(tag.mid(12, std::min(length, tag.size() - 12)))
                .remove(QChar(0))
                .trimmed();
        }
        if (tag.startsWith("mluc")) { // version 4: the first language's UTF-16BE text
            const qsizetype length = bigEndianAt(tag, 20);
            const qsizetype start = bigEndianAt(tag, 24);
            if (start <= 0 || start + length > tag.size())
                return {};
            QString text;
            // start counts from the beginning of the tag. An odd last byte is left out: with start
            // 28 and length 5 the units at 28 and 30 are read, and 32 ends the loop.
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
    const TProfileFile file = readProfile(path);
    switch (file.kind) {
    case TProfileFile::Kind::Read:
        break;
    case TProfileFile::Kind::Missing:
        return FormatMessage(
            Translate(u"CmykProfileMissing"_s, u"Das Farbprofil %s gibt es nicht."_s), {shown});
    case TProfileFile::Kind::Folder:
        return FormatMessage(
            Translate(u"CmykProfileFolder"_s, u"Das Farbprofil %s ist ein Ordner, keine Datei."_s),
            {shown});
    case TProfileFile::Kind::Fifo:
        return FormatMessage(Translate(u"CmykProfileFifo"_s,
                                       u"Das Farbprofil %s ist eine Pipe (FIFO), keine Datei."_s),
                             {shown});
    case TProfileFile::Kind::Device:
        return FormatMessage(
            Translate(u"CmykProfileDevice"_s, u"Das Farbprofil %s ist ein Gerät, keine Datei."_s),
            {shown});
    case TProfileFile::Kind::NotRegular:
        return FormatMessage(Translate(u"CmykProfileNotRegular"_s,
                                       u"Das Farbprofil %s ist keine gewöhnliche Datei."_s),
                             {shown});
    case TProfileFile::Kind::Unreadable:
        return FormatMessage(Translate(u"CmykProfileUnreadable"_s,
                                       u"Das Farbprofil %s kann nicht gelesen werden."_s),
                             {shown});
    }
    const QByteArray &icc = file.bytes;
    // The length is tested first so that the header fields compared below are complete. An empty
    // file counts as Read and is turned down here as no ICC profile.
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
    // Looks just for the file, not at its content; makePdfX puts the result through
    // CmykProfileProblem like a chosen profile.
    return QFileInfo(ghostscripts).isFile() ? ghostscripts : QString();
}

QByteArray ReadCmykProfile(const QString &path)
{
    return readProfile(path).bytes;
}

QString CmykProfileDescription(const QString &path)
{
    return descriptionTag(readProfile(path).bytes);
}
