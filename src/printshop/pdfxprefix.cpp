/*
 * Prepares the PostScript file that makes Ghostscript write PDF/X for one profile and title.
 * FindPdfXDefinitions locates Ghostscript's template, OutputConditionOf derives the printing
 * condition from the profile, and WritePdfXPrefix puts both together in a new file. The template
 * is edited as text, one key after another, and a key that does not occur exactly once stops the
 * work before anything is written. Values go in as hex strings, which hold no parentheses or
 * slashes that a later replacement could mistake for an entry.
 */
#include "printshop/pdfxprefix.h"

#include "common/safewrite.h"
#include "i18n/babylon.h"
#include "printshop/cmykprofile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString definitionsName = u"PDFX_def.ps"_s;

// A PostScript string that needs no escaping: hex digits of the bytes. Text that is not
// plain ASCII goes as UTF-16BE with its byte-order mark, as PDF text strings do.
QByteArray postScriptText(const QString &text)
{
    // Printable ASCII goes byte for byte: "Oma" becomes <4f6d61>. One other character switches the
    // whole text to UTF-16: "ü" becomes <feff00fc>. Empty text counts as ASCII and gives <>.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    QByteArray bytes;
    if (ascii) {
        bytes = text.toLatin1();
    } else {
        bytes = QByteArray("\xfe\xff", 2);
        // Runs over UTF-16 units, so a character beyond the basic plane goes out as its two
        // surrogates, high byte first.
        for (QChar c : text) {
            bytes += char(c.unicode() >> 8);
            bytes += char(c.unicode() & 0xff);
        }
    }
    return '<' + bytes.toHex() + '>';
}

// A file name is opened by its bytes, so it takes the file system's encoding. The byte-order mark
// of postScriptText would become part of the name.
QByteArray postScriptFileName(const QString &path)
{
    return '<' + QFile::encodeName(path).toHex() + '>';
}

// Replaces the one string value of `key` ("/Key (value)"); false when the file has not
// exactly one.
bool replaceValue(QByteArray &definitions, const char *key, const QByteArray &value)
{
    // After the key just white space may precede the parenthesis, so "OutputCondition" does not
    // match the entry "OutputConditionIdentifier". The value ends at the first closing
    // parenthesis.
    const QRegularExpression entry(u"/"_s + QString::fromLatin1(key) + u"\\s*\\([^)]*\\)"_s);
    // Latin-1 maps each byte to one character and back, so the bytes around the entry come through
    // unchanged whatever their encoding.
    QString text = QString::fromLatin1(definitions);
    const auto matches = entry.globalMatch(text);
    QList<QRegularExpressionMatch> found;
    for (const QRegularExpressionMatch &match : matches)
        found << match;
    // Matches are counted before the text is touched: on false the caller's definitions are as
    // they were.
    if (found.size() != 1)
        return false;
    text.replace(found.front().capturedStart(), found.front().capturedLength(),
                 u"/"_s + QString::fromLatin1(key) + u' ' + QString::fromLatin1(value));
    definitions = text.toLatin1();
    return true;
}

QStringList searchPath(const QString &ghostscript)
{
    QProcess help;
    help.start(ghostscript, {u"-h"_s});
    // False also when the program could not be started. The empty list then sends
    // FindPdfXDefinitions on to the shared folder.
    if (!help.waitForFinished(30000))
        return {};
    const QString text = QString::fromLocal8Bit(help.readAllStandardOutput());
    const qsizetype start = text.indexOf(u"Search path:"_s);
    if (start < 0)
        return {};
    // The folders follow indented, separated by " : ", until the next unindented line.
    QString folders;
    // mid(1) skips the rest of the "Search path:" line itself.
    for (const QString &line : text.mid(start).split(u'\n').mid(1)) {
        if (!line.startsWith(u' '))
            break;
        // Joined without a line break, as a separator may end a line: "   /a : /b :" and "   /c"
        // give /a, /b and /c.
        folders += line;
    }
    QStringList path;
    for (const QString &folder : folders.split(u':'))
        if (!folder.trimmed().isEmpty())
            path << folder.trimmed();
    return path;
}

} // namespace

// The first mark in table order found anywhere in the description wins, in upper or lower case:
// "Coated FOGRA39" gives the identifier FOGRA39.
TOutputCondition OutputConditionOf(const QString &profile)
{
    const QString description = CmykProfileDescription(profile);
    const QString color = u"http://www.color.org"_s;
    struct Registered {
        const char *mark;
        const char *identifier;
        const char *condition;
    };
    static const Registered registered[] = {
        {"FOGRA39", "FOGRA39", "Offset commercial print, coated paper (ISO 12647-2:2004)"},
        {"FOGRA51", "FOGRA51", "Offset commercial print, premium coated paper (ISO 12647-2:2013)"},
        {"FOGRA52", "FOGRA52", "Offset commercial print, uncoated white paper (ISO 12647-2:2013)"},
        {"GRACoL", "CGATS TR 006", "Commercial offset, coated paper (GRACoL)"},
        {"SWOP", "CGATS TR 001", "Commercial and specialty offset, publication paper (SWOP)"},
    };
    for (const Registered &known : registered) {
        if (description.contains(QString::fromLatin1(known.mark), Qt::CaseInsensitive))
            return {QString::fromLatin1(known.identifier), QString::fromLatin1(known.condition),
                    color, description};
    }
    // An empty description matches no mark and ends up here too. The file name then stands in,
    // without its last suffix: "house.v2.icc" gives "house.v2".
    const QString named =
        description.isEmpty() ? QFileInfo(profile).completeBaseName() : description;
    return {u"Custom"_s, named, {}, named};
}

QString FindPdfXDefinitions(const QString &ghostscript)
{
    // Folders are tried in the order Ghostscript lists them, and the first hit ends the search.
    for (const QString &folder : searchPath(ghostscript)) {
        const QString candidate = QDir(folder).filePath(definitionsName);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // Ghostscript's library folder carries its version: the newest that has the file.
    QDir shared(u"/usr/share/ghostscript"_s);
    const QStringList versions =
        shared.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &version : versions) {
        const QString candidate = shared.filePath(version + u"/lib/"_s + definitionsName);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QString WritePdfXPrefix(const QString &definitions, const QString &target, const QString &profile,
                        const TOutputCondition &condition, const QString &title)
{
    QFile file(definitions);
    QByteArray text;
    // A file that cannot be opened leaves the text empty and ends in the same message as one with
    // unexpected entries. That includes the empty path FindPdfXDefinitions returns when it finds
    // nothing.
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    // The profile is named as an absolute path: a bare name would be looked for on
    // Ghostscript's search path, where its own copy of the definitions points elsewhere.
    bool adapted = !text.isEmpty();
    // Once one replacement fails the later ones are skipped. The text may be half changed by then,
    // but it is dropped unless all six succeed.
    adapted = adapted && replaceValue(text, "ICCProfile", postScriptFileName(profile));
    adapted = adapted && replaceValue(text, "Title", postScriptText(title));
    adapted = adapted &&
              replaceValue(text, "OutputConditionIdentifier", postScriptText(condition.identifier));
    adapted = adapted && replaceValue(text, "OutputCondition", postScriptText(condition.condition));
    adapted = adapted && replaceValue(text, "Info", postScriptText(condition.info));
    // A condition of one's own has no registry: the entry stays in the file with the value <>.
    adapted = adapted && replaceValue(text, "RegistryName", postScriptText(condition.registry));
    if (!adapted)
        return FormatMessage(Translate(u"PrintShopPdfXDefinitions"_s,
                                       u"Die PDF/X-Vorgaben von Ghostscript (%s) passen nicht zu "
                                       u"diesem Programm."_s),
                             {QDir::toNativeSeparators(definitions)});
    if (const TWriteResult written = WriteFileSafely(target, text); !written.ok)
        return FormatMessage(Translate(u"PrintShopWorkFile"_s,
                                       u"Eine Arbeitsdatei kann nicht geschrieben werden (%s)."_s),
                             {written.error});
    return {};
}
