/*
 * Reads INI text into sections and builds such text from single values. The reader splits
 * everything once in its constructor; value() then does the lookup for the typed read methods,
 * which fall back to the caller's default. The writer gathers entries in memory until toText or
 * toBytes is called, and its typed methods all go through writeString. Both compare section names
 * and keys without regard to case.
 */
#include "common/inifile.h"

#include "common/regionalformat.h"
#include "common/textcodec.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Some editors of old end a text file with the DOS end-of-file character.
constexpr QChar kEndOfFile = QChar(0x1A);

QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return (eq < 0 ? line : line.left(eq)).trimmed();
}

} // namespace

IniReader::IniReader(const QString &text)
    : IniReader(text.split(QRegularExpression(u"\r\n|\n|\r"_s)))
{
}

IniReader::IniReader(const QStringList &lines)
{
    // Lines before the first section header belong to no section and are dropped.
    Section *current = nullptr;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line == kEndOfFile)
            continue;
        // A header must fill the whole line: with a blank after the bracket it is taken as an
        // ordinary line.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            m_sections.append(Section{line.mid(1, line.size() - 2), {}, {}});
            // Appending can move the sections in memory, so the pointer is taken anew after each
            // one.
            current = &m_sections.last();
        } else if (current) {
            // `lines` and `keys` grow together, as value() uses one index for both. A null key
            // marks a line without "=".
            current->lines.append(line);
            // Keys are worked out once: every value looked up walks the section's lines.
            current->keys.append(line.contains(u'=') ? keyOf(line) : QString());
        }
    }
}

IniReader IniReader::fromBytes(const QByteArray &bytes, qsizetype maxLineLength)
{
    qsizetype cut = 0;
    IniReader reader(TextCodec::decodeLines(bytes, maxLineLength, &cut));
    reader.m_cutLines = cut;
    return reader;
}

const IniReader::Section *IniReader::find(const QString &section) const
{
    // When a section name occurs twice, the first one is found and the lines of the second are not
    // reached.
    for (const Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

bool IniReader::hasSection(const QString &section) const
{
    return find(section) != nullptr;
}

QStringList IniReader::sectionLines(const QString &section) const
{
    const Section *s = find(section);
    // The lines come back as they were read, with those that hold no "=".
    return s ? s->lines : QStringList();
}

std::optional<QString> IniReader::value(const QString &section, const QString &key) const
{
    const Section *s = find(section);
    if (!s)
        return std::nullopt;
    for (qsizetype i = 0; i < s->lines.size(); ++i) {
        const QString &line = s->lines.at(i);
        // The first matching key wins. The value is all that follows the first "=", blanks
        // included: "a = b=c" gives " b=c".
        if (!s->keys.at(i).isNull() && s->keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(line.indexOf(u'=') + 1);
    }
    return std::nullopt;
}

QString IniReader::readString(const QString &section, const QString &key, const QString &def) const
{
    // A key with nothing after its "=" gives an empty text, not the default.
    return value(section, key).value_or(def);
}

qint32 IniReader::readInteger(const QString &section, const QString &key, qint32 def) const
{
    // Starting from the default covers a missing section or key.
    qint32 result = def;
    if (const auto text = value(section, key))
        RegionalFormat::parseInteger(*text, &result);
    return result;
}

bool IniReader::readBool(const QString &section, const QString &key, bool def) const
{
    qint32 number = 0;
    // Any number but 0 is true. Text that does not parse as a number gives the default.
    if (const auto text = value(section, key); text && RegionalFormat::parseInteger(*text, &number))
        return number != 0;
    return def;
}

// The reference points into the list and holds until another section is added, so use it at once.
IniWriter::Section &IniWriter::sectionFor(const QString &name)
{
    for (Section &s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    m_sections.append(Section{name, {}});
    return m_sections.last();
}

void IniWriter::writeString(const QString &section, const QString &key, const QString &text)
{
    // A value is one line of the file: a stray line break would end it early and could
    // smuggle keys into the file.
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    // "\r\n" stands first in the pattern, so that it becomes one blank and not two.
    const QString value = QString(text).replace(lineBreak, u" "_s);
    Section &s = sectionFor(section);
    // Writing a key again replaces its value but keeps its place and its first spelling.
    for (Entry &e : s.entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    s.entries.append(Entry{key, value});
}

void IniWriter::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

void IniWriter::writeBool(const QString &section, const QString &key, bool value)
{
    // Written as numbers because readBool parses a number.
    writeString(section, key, value ? u"1"_s : u"0"_s);
}

QString IniWriter::toText() const
{
    QString text;
    for (const Section &s : m_sections) {
        if (s.entries.isEmpty())
            continue;
        text += u'[' + s.name + u"]\r\n"_s;
        for (const Entry &e : s.entries)
            text += e.key + u'=' + e.value + u"\r\n"_s;
        // The blank line just separates sections; the reader skips it.
        text += u"\r\n"_s;
    }
    return text;
}

QByteArray IniWriter::toBytes() const
{
    return TextCodec::encode(toText());
}
