#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// INI-style text as project files hold it. Windows INI conventions apply: section names
// and keys compare without regard to letter case, the first section of a name and the
// first key within it win, values are taken verbatim after the first "=".
class IniReader {
public:
    IniReader() = default;
    explicit IniReader(const QString &text);
    explicit IniReader(const QStringList &lines);
    // Lines longer than `maxLineLength` are cut as they are read (see TextCodec::decodeLines).
    static IniReader fromBytes(const QByteArray &bytes, qsizetype maxLineLength = 1 << 30);

    // How many lines were cut when read.
    qsizetype cutLines() const { return m_cutLines; }

    bool hasSection(const QString &section) const;
    // Every non-empty line of the section, in file order, as it stands.
    QStringList sectionLines(const QString &section) const;
    std::optional<QString> value(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &def) const;
    qint32 readInteger(const QString &section, const QString &key, qint32 def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

private:
    struct Section {
        QString name;
        QStringList lines;
        QStringList keys; // of each line, trimmed; a null string for a line without "="
    };
    const Section *find(const QString &section) const;

    QList<Section> m_sections;
    qsizetype m_cutLines = 0;
};

// Builds INI text in the order values are written. Writing to a section that already
// exists adds to it, wherever it stands; a section without keys is not written.
class IniWriter {
public:
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Lines end with CR LF, one empty line follows every section.
    QString toText() const;
    // The text encoded by the Windows-1252-or-UTF-8 rule.
    QByteArray toBytes() const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    Section &sectionFor(const QString &name);

    QList<Section> m_sections;
};
