#include "i18n/babylon.h"

#include "common/textcodec.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMaxNameLength = 80;

QStringView keyPart(const QString &entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    return eq < 0 ? QStringView() : QStringView(entry).left(eq);
}

bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; });
}

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The value of "Language" in section "Babylon", read the way Windows reads INI values.
QString declaredLanguage(const QStringList &lines)
{
    bool inBabylon = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inBabylon = trimmed.compare(u"[Babylon]"_s, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = trimmed.indexOf(u'=');
        if (inBabylon && eq > 0 &&
            trimmed.left(eq).trimmed().compare(u"Language"_s, Qt::CaseInsensitive) == 0)
            return trimmed.mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace

TBabylon *GlobalBabylon = nullptr;

TBabylon::TBabylon(const QString &fileName) : TBabylon(readFile(fileName), fileName) {}

TBabylon::TBabylon(const QByteArray &content, const QString &fileName) : m_fileName(fileName)
{
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    const QStringList lines =
        content.isEmpty() ? QStringList() : TextCodec::decode(content).split(lineBreak);

    m_languageName = declaredLanguage(lines);
    if (m_languageName.isEmpty())
        m_languageName = u"German"_s;
    if (m_languageName.left(2).toLower() == u"ge"_s) {
        m_languageIndex = 0;
        m_languageName = u"Deutsch"_s;
    } else {
        m_languageIndex = 1;
    }

    // Every key line is prefixed with the section header above it. Lines before the
    // first header keep no prefix, so no lookup (which always starts with "[") finds them.
    QString section;
    for (const QString &line : lines) {
        if (isBlank(line))
            continue;
        if (line.startsWith(u'[')) {
            section = line;
            continue;
        }
        if (line.contains(u'='))
            m_entries.append(section + line);
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const QString &a, const QString &b) {
        return keyPart(a).compare(keyPart(b), Qt::CaseInsensitive) < 0;
    });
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
    qsizetype low = 0;
    qsizetype high = m_entries.size() - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        const QString &entry = m_entries.at(middle);
        const int order = QStringView(name).compare(keyPart(entry), Qt::CaseInsensitive);
        if (order == 0)
            return entry.mid(entry.indexOf(u'=') + 1);
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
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

void CreateGlobalBabylon(const QString &fileName)
{
    static std::unique_ptr<TBabylon> owner;
    owner = std::make_unique<TBabylon>(fileName);
    GlobalBabylon = owner.get();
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
