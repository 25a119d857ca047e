#include "i18n/babylon.h"

#include "common/textcodec.h"

#include <QFile>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMaxNameLength = 80;

bool isBlank(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; });
}

// The lines of a text ending with CR LF, LF or CR, as views into it.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The value of "Language" in section "Babylon", read the way Windows reads INI values.
QString declaredLanguage(const QList<QStringView> &lines)
{
    bool inBabylon = false;
    for (const QStringView line : lines) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inBabylon = trimmed.compare(u"[Babylon]"_s, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = trimmed.indexOf(u'=');
        if (inBabylon && eq > 0 &&
            trimmed.left(eq).trimmed().compare(u"Language"_s, Qt::CaseInsensitive) == 0)
            return trimmed.mid(eq + 1).trimmed().toString();
    }
    return {};
}

} // namespace

TBabylon *GlobalBabylon = nullptr;

TBabylon::TBabylon(const QString &fileName) : TBabylon(readFile(fileName), fileName) {}

TBabylon::TBabylon(const QByteArray &content, const QString &fileName) : m_fileName(fileName)
{
    const QString text = content.isEmpty() ? QString() : TextCodec::decode(content);
    const QList<QStringView> lines = content.isEmpty() ? QList<QStringView>() : splitLines(text);

    m_languageName = declaredLanguage(lines);
    if (m_languageName.isEmpty())
        m_languageName = u"German"_s;
    if (m_languageName.left(2).toLower() == u"ge"_s) {
        m_languageIndex = 0;
        m_languageName = u"Deutsch"_s;
    } else {
        m_languageIndex = 1;
    }

    // A key is found by its section header line and its key, each kept once however many
    // keys a section holds. Lines before the first header belong to no section, so no
    // lookup (which always starts with "[") finds them. Letter case does not count; the
    // first of equal keys wins, as Windows reads INI files.
    QStringView header;
    qsizetype headerEq = -1;
    QString headerKey; // for a header holding "=": the one key all its lines make
    bool headerKeyTaken = false;
    // The header's keys, found once per header line; m_sections grows only at a header,
    // where this is found anew.
    QHash<QString, QString> *keys = nullptr;
    QSet<qsizetype> headerLengths;
    for (const QStringView line : lines) {
        if (isBlank(line))
            continue;
        if (line.startsWith(u'[')) {
            header = line;
            // The key ends at the first "=" after the header's start: a header holding one
            // makes its own text before it the key, the rest of it and the line the value.
            headerEq = header.indexOf(u'=');
            const QString section = headerEq < 0 ? header.toString().toCaseFolded() : QString();
            const bool known = m_sections.contains(section);
            keys = &m_sections[section];
            if (!known) {
                headerLengths.insert(section.size());
                m_storedLength += section.size();
            }
            headerKey = headerEq < 0 ? QString() : header.left(headerEq).toString().toCaseFolded();
            headerKeyTaken = headerEq >= 0 && keys->contains(headerKey);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!keys || eq < 0 || headerKeyTaken)
            continue;
        const QString key = headerEq < 0 ? line.left(eq).toString().toCaseFolded() : headerKey;
        if (keys->contains(key))
            continue;
        headerKeyTaken = headerEq >= 0;
        const QStringView valueHead = headerEq < 0 ? QStringView() : header.mid(headerEq + 1);
        const QStringView valueTail = headerEq < 0 ? line.mid(eq + 1) : line;
        QString value;
        value.reserve(valueHead.size() + valueTail.size());
        value.append(valueHead).append(valueTail);
        m_storedLength += key.size() + value.size();
        keys->insert(key, value);
    }
    m_headerLengths = headerLengths.values();
    std::sort(m_headerLengths.begin(), m_headerLengths.end());
}

QChar TBabylon::LanguageLetter() const
{
    return m_languageIndex == 0 ? u'D' : u'X';
}

void TBabylon::SetLanguage(int index)
{
    m_languageIndex = index;
    if (m_formTranslator) {
        for (QObject *form : Forms())
            m_formTranslator(*this, form);
    }
    if (index != 0)
        m_switched = true;
}

QString TBabylon::ConvertEscapes(QString text)
{
    return text.replace(u"\\n"_s, u"\r\n"_s).replace(u"\\t"_s, u"\t"_s);
}

QString TBabylon::FindEntry(const QString &name) const
{
    // The name is a header and a key: each length a header has in the file splits it.
    const QString folded = name.toCaseFolded();
    for (const qsizetype length : m_headerLengths) {
        if (length > folded.size())
            break;
        const auto section = m_sections.constFind(folded.left(length));
        if (section == m_sections.cend())
            continue;
        const auto value = section->constFind(folded.mid(length));
        if (value != section->cend())
            return *value;
    }
    return {};
}

QString TBabylon::TranslateEntry(const QString &sectionName, const QString &keyName,
                                 const QString &germanDefault) const
{
    QString section = sectionName.left(kMaxNameLength);
    const QString key = keyName.left(kMaxNameLength);

    // A numbered copy of a window ("MotiveForm_1") reads its original's section.
    const qsizetype n = section.size();
    if (n > 2 && section.at(n - 2) == u'_' && section.at(n - 1).isDigit() &&
        section.at(n - 1).unicode() < 0x80)
        section.chop(2);

    if (!m_switched && m_languageIndex == 0)
        return ConvertEscapes(germanDefault);

    QString value = FindEntry(u'[' + section + u']' + key + u'_' + LanguageLetter());
    if (isBlank(value))
        value = germanDefault;
    value = ConvertEscapes(value);

    if (value == u"!"_s)
        return ConvertEscapes(germanDefault);
    if (value.startsWith(u'!') || value.startsWith(u'?'))
        value.remove(0, 1);
    return value;
}

QString TBabylon::Translate(const QString &key, const QString &germanDefault) const
{
    return TranslateEntry(u"Babylon"_s, key, germanDefault);
}

void TBabylon::RegisterForm(const QString &name, QObject *form)
{
    const auto byName = [](const Form &f, const QString &n) {
        return f.name.compare(n, Qt::CaseInsensitive) < 0;
    };
    auto it = std::lower_bound(m_forms.begin(), m_forms.end(), name, byName);
    if (it != m_forms.end() && it->name.compare(name, Qt::CaseInsensitive) == 0)
        return;
    m_forms.insert(it, Form{name, form});
}

QList<QObject *> TBabylon::Forms() const
{
    QList<QObject *> forms;
    for (const Form &f : m_forms) {
        if (f.form)
            forms.append(f.form.data());
    }
    return forms;
}

namespace {

std::unique_ptr<TBabylon> &globalOwner()
{
    static std::unique_ptr<TBabylon> owner;
    return owner;
}

} // namespace

void CreateGlobalBabylon(const QString &fileName)
{
    globalOwner() = std::make_unique<TBabylon>(fileName);
    GlobalBabylon = globalOwner().get();
}

void SwitchGlobalBabylon(const QString &fileName)
{
    auto next = std::make_unique<TBabylon>(fileName);
    if (GlobalBabylon) {
        next->m_forms = GlobalBabylon->m_forms;
        next->m_formTranslator = GlobalBabylon->m_formTranslator;
    }
    globalOwner() = std::move(next);
    GlobalBabylon = globalOwner().get();
    GlobalBabylon->SetLanguage(fileName.isEmpty() ? 0 : GlobalBabylon->LanguageIndex());
}

QString Translate(const QString &key, const QString &germanDefault)
{
    return GlobalBabylon ? GlobalBabylon->Translate(key, germanDefault)
                         : TBabylon::ConvertEscapes(germanDefault);
}

QString FormatMessage(const QString &pattern, const QStringList &args)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const QChar kind = i + 1 < pattern.size() ? pattern.at(i + 1) : QChar();
        if (c == u'%' && (kind == u'd' || kind == u's')) {
            result += next < args.size() ? args.at(next) : QString();
            ++next;
            ++i;
        } else if (c == u'%' && kind == u'%') {
            result += u'%';
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QLocale LanguageLocale()
{
    if (!GlobalBabylon || GlobalBabylon->LanguageIndex() == 0)
        return QLocale(QLocale::German, QLocale::Germany);
    const QString name = GlobalBabylon->LanguageName();
    for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language) {
        if (QLocale::languageToString(QLocale::Language(language))
                .compare(name, Qt::CaseInsensitive) == 0)
            return QLocale(QLocale::Language(language));
    }
    return QLocale(QLocale::English);
}
