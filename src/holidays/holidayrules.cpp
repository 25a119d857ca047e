#include "holidays/holidayrules.h"

#include "common/textsafety.h"
#include "i18n/babylon.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

QString THolidayRuleProblem::text() const
{
    if (line == 0)
        return FormatMessage(Translate(u"HolidayRuleFile"_s, u"%s: %s"_s), {fileName, message});
    return FormatMessage(Translate(u"HolidayRuleLine"_s, u"%s, Zeile %d: %s"_s),
                         {fileName, QString::number(line), message});
}

bool TCountryRules::knowsRegion(const QString &regionCode) const
{
    return regionCode == code || region(regionCode) != nullptr;
}

const THolidayRegion *TCountryRules::region(const QString &regionCode) const
{
    for (const THolidayRegion &r : regions) {
        if (r.code == regionCode)
            return &r;
    }
    return nullptr;
}

const THolidayRule *TCountryRules::ruleWithId(const QString &id) const
{
    for (const THolidayRule &rule : rules) {
        if (rule.id == id)
            return &rule;
    }
    return nullptr;
}

namespace {

constexpr int MaxNameLength = 255;
constexpr int MaxExceptYears = 200;

// Control characters (C0, DEL, C1) and the controls of bidirectional text (embeddings,
// overrides, isolates, marks): in a name they could move a terminal's cursor or turn the
// text beside the name around on the page.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || IsDirectionControl(c) || u == 0x200E ||
           u == 0x200F || u == 0x061C;
}

QString withoutControls(QString text)
{
    text.removeIf(isControl);
    return text;
}

// The problems of one file and what is told once per file. Only the first
// MaxProblemsPerFile are kept; the others are counted, so that a file of junk costs a
// bounded list.
class ProblemList {
public:
    explicit ProblemList(TCountryRules &country) : m_country(country) {}

    void add(int line, const QString &message)
    {
        if (m_country.problems.size() < MaxProblemsPerFile)
            m_country.problems.append({m_country.fileName, line, withoutControls(message)});
        else
            ++m_untold;
    }

    // The rules past MaxRulesPerFile are named once, at the first of them.
    bool tooManyRulesTold = false;

    // The line that counts the problems not kept.
    void finish()
    {
        if (m_untold > 0)
            m_country.problems.append(
                {m_country.fileName, 0,
                 FormatMessage(
                     Translate(u"RuleMoreProblems"_s,
                               u"und %d weitere Zeilen, die nicht gelesen werden können"_s),
                     {QString::number(m_untold)})});
    }

private:
    TCountryRules &m_country;
    qsizetype m_untold = 0;
};

int weekdayNumber(QStringView name)
{
    static const QStringList names{u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s,
                                   u"fri"_s, u"sat"_s, u"sun"_s};
    return int(names.indexOf(name.toString())) + 1; // 0: no weekday
}

// "De | En": both names, trimmed and without control characters; false when either is
// missing or too long.
bool splitNames(const QString &text, QString &de, QString &en)
{
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return false;
    de = withoutControls(text.left(bar)).simplified();
    en = withoutControls(text.mid(bar + 1)).simplified();
    return !de.isEmpty() && !en.isEmpty() && de.size() <= MaxNameLength &&
           en.size() <= MaxNameLength;
}

bool isRegionCode(const QString &code)
{
    static const QRegularExpression pattern(u"^[A-Z]{2}(-[A-Z0-9]{1,16}){0,3}$"_s);
    return pattern.match(code).hasMatch();
}

class LineParser {
public:
    LineParser(TCountryRules &country, ProblemList &problems, int line)
        : m_country(country), m_problems(problems), m_line(line)
    {
    }

    void parse(const QString &text)
    {
        const QString keyword = text.section(u' ', 0, 0, QString::SectionSkipEmpty);
        const QString rest = text.section(u' ', 1, -1, QString::SectionSkipEmpty);
        if (keyword == u"country")
            parseCountry(rest);
        else if (keyword == u"region")
            parseRegion(rest);
        else if (keyword == u"substitute-label")
            parseSubstituteLabel(rest);
        else if (keyword == u"data-from")
            parseFirstYear(rest);
        else if (keyword == u"public" || keyword == u"notable")
            parseRule(keyword == u"public", rest);
        else
            fail(FormatMessage(Translate(u"RuleUnknownKind"_s, u"unbekannte Zeilenart \"%s\""_s),
                               {keyword.left(40)}));
    }

private:
    void fail(const QString &message) { m_problems.add(m_line, message); }

    void parseCountry(const QString &rest)
    {
        const QString code = rest.section(u' ', 0, 0);
        QString de, en;
        if (!m_country.code.isEmpty())
            return fail(Translate(u"RuleSecondCountry"_s, u"eine zweite Zeile \"country\""_s));
        if (code.size() != 2 || !isRegionCode(code) || !splitNames(rest.section(u' ', 1), de, en))
            return fail(Translate(u"RuleCountryLine"_s,
                                  u"erwartet: country KÜRZEL deutscher Name | englischer Name"_s));
        m_country.code = code;
        m_country.nameDe = de;
        m_country.nameEn = en;
    }

    void parseRegion(const QString &rest)
    {
        const QString code = rest.section(u' ', 0, 0);
        QString de, en;
        if (m_country.code.isEmpty())
            return fail(
                Translate(u"RuleRegionFirst"_s, u"eine Region vor der Zeile \"country\""_s));
        if (!isRegionCode(code) || !code.startsWith(m_country.code + u'-') ||
            !splitNames(rest.section(u' ', 1), de, en))
            return fail(FormatMessage(
                Translate(u"RuleRegionLine"_s,
                          u"erwartet: region %s-KÜRZEL deutscher Name | englischer Name"_s),
                {m_country.code}));
        if (m_country.knowsRegion(code))
            return fail(FormatMessage(
                Translate(u"RuleRegionTwice"_s, u"die Region %s steht zweimal da"_s), {code}));
        const QString parent = code.section(u'-', 0, -2);
        if (!m_country.knowsRegion(parent))
            return fail(FormatMessage(
                Translate(u"RuleRegionOrder"_s, u"die Region %s steht vor ihrer Region %s"_s),
                {code, parent}));
        m_country.regions.append({code, de, en});
    }

    void parseFirstYear(const QString &rest)
    {
        bool ok = false;
        const int year = rest.trimmed().toInt(&ok);
        if (!ok || year < 1 || year > 9999)
            return fail(Translate(u"RuleFirstYearLine"_s, u"erwartet: data-from JAHR"_s));
        m_country.firstYear = year;
    }

    void parseSubstituteLabel(const QString &rest)
    {
        QString de, en;
        if (!splitNames(rest, de, en))
            return fail(
                Translate(u"RuleLabelLine"_s,
                          u"erwartet: substitute-label deutscher Text | englischer Text"_s));
        m_country.substituteDe = de;
        m_country.substituteEn = en;
    }

    void parseRule(bool isPublic, const QString &rest)
    {
        if (m_country.code.isEmpty())
            return fail(
                Translate(u"RuleBeforeCountry"_s, u"eine Regel vor der Zeile \"country\""_s));
        if (m_country.rules.size() >= MaxRulesPerFile) {
            if (m_problems.tooManyRulesTold)
                return;
            m_problems.tooManyRulesTold = true;
            return fail(FormatMessage(
                Translate(u"RuleTooMany"_s,
                          u"mehr als %d Regeln: diese und die folgenden Regeln bleiben weg"_s),
                {QString::number(MaxRulesPerFile)}));
        }
        // The names follow a "=" that stands apart: "sat>=10-31" holds one.
        static const QRegularExpression namesStart(u"\\s=(\\s|$)"_s);
        const qsizetype equals = rest.indexOf(namesStart);
        THolidayRule rule;
        rule.isPublic = isPublic;
        rule.line = m_line;
        if (equals < 0 || !splitNames(rest.mid(equals + 2), rule.nameDe, rule.nameEn))
            return fail(Translate(
                u"RuleNames"_s, u"am Ende fehlen die Namen: = deutscher Name | englischer Name"_s));
        const QStringList words = rest.left(equals).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            return fail(Translate(u"RuleNoDate"_s, u"die Regel hat kein Datum"_s));
        if (QString error = parseDate(words.first(), rule.date); !error.isEmpty())
            return fail(error);
        for (qsizetype i = 1; i < words.size(); i += 2) {
            if (i + 1 >= words.size())
                return fail(
                    FormatMessage(Translate(u"RuleNoValue"_s, u"\"%s\" braucht einen Wert"_s),
                                  {words.at(i).left(40)}));
            if (QString error = parseOption(words.at(i), words.at(i + 1), rule); !error.isEmpty())
                return fail(error);
        }
        if (rule.from > rule.until)
            return fail(Translate(u"RuleEndsFirst"_s, u"die Regel endet, bevor sie beginnt"_s));
        m_country.rules.append(rule);
    }

    static QString parseDate(const QString &text, TRuleDate &date)
    {
        static const QRegularExpression pattern(
            u"^(?:(?<oneyear>\\d{4})-(?<om>\\d\\d)-(?<od>\\d\\d)"
            "|(?<fm>\\d\\d)-(?<fd>\\d\\d)"
            "|(?<easter>easter|orthodox)"
            "|(?<nm>\\d\\d)/(?<nwd>[a-z]{3})#(?<nth>[1-5]|last)"
            "|(?<rwd>[a-z]{3})(?<rel><=|>=|<|>)(?<rm>\\d\\d)-(?<rd>\\d\\d)"
            "|@(?<ref>[A-Za-z0-9_-]{1,40}))"
            "(?<offset>[+-]\\d{1,3})?$"_s);
        const QRegularExpressionMatch m = pattern.match(text);
        if (!m.hasMatch())
            return FormatMessage(Translate(u"RuleUnknownDate"_s, u"unbekanntes Datum \"%s\""_s),
                                 {text.left(40)});
        const auto number = [&](QStringView group) { return m.captured(group).toInt(); };
        if (m.hasCaptured(u"oneyear")) {
            date.base = TRuleDate::Base::OneYear;
            date.year = number(u"oneyear");
            date.month = number(u"om");
            date.day = number(u"od");
            if (!QDate(date.year, date.month, date.day).isValid() || date.year < 1)
                return FormatMessage(
                    Translate(u"RuleImpossibleDate"_s, u"unmögliches Datum \"%s\""_s), {text});
        } else if (m.hasCaptured(u"fm")) {
            date.base = TRuleDate::Base::Fixed;
            date.month = number(u"fm");
            date.day = number(u"fd");
        } else if (m.hasCaptured(u"easter")) {
            date.base = m.captured(u"easter") == u"easter" ? TRuleDate::Base::Easter
                                                           : TRuleDate::Base::Orthodox;
        } else if (m.hasCaptured(u"nm")) {
            date.base = TRuleDate::Base::NthWeekday;
            date.month = number(u"nm");
            date.weekday = weekdayNumber(m.captured(u"nwd"));
            date.nth = m.captured(u"nth") == u"last" ? -1 : number(u"nth");
            if (date.month < 1 || date.month > 12)
                return FormatMessage(
                    Translate(u"RuleImpossibleMonth"_s, u"unmöglicher Monat in \"%s\""_s), {text});
        } else if (m.hasCaptured(u"rm")) {
            date.base = TRuleDate::Base::NearWeekday;
            date.weekday = weekdayNumber(m.captured(u"rwd"));
            const QString relation = m.captured(u"rel");
            date.relation = relation == u"<"    ? TRuleDate::Relation::Before
                            : relation == u"<=" ? TRuleDate::Relation::OnOrBefore
                            : relation == u">"  ? TRuleDate::Relation::After
                                                : TRuleDate::Relation::OnOrAfter;
            date.month = number(u"rm");
            date.day = number(u"rd");
        } else {
            date.base = TRuleDate::Base::Reference;
            date.reference = m.captured(u"ref");
        }
        if ((date.base == TRuleDate::Base::NthWeekday ||
             date.base == TRuleDate::Base::NearWeekday) &&
            date.weekday == 0)
            return FormatMessage(
                Translate(u"RuleUnknownWeekday"_s, u"unbekannter Wochentag in \"%s\""_s), {text});
        if ((date.base == TRuleDate::Base::Fixed || date.base == TRuleDate::Base::NearWeekday) &&
            !QDate(2000, date.month, date.day).isValid()) // 2000: 29 February exists
            return FormatMessage(Translate(u"RuleImpossibleDate"_s, u"unmögliches Datum \"%s\""_s),
                                 {text});
        date.offset = m.captured(u"offset").toInt();
        if (std::abs(date.offset) > MaxRuleOffsetDays)
            return FormatMessage(
                Translate(u"RuleOffset"_s, u"eine Verschiebung um mehr als %d Tage"_s),
                {QString::number(MaxRuleOffsetDays)});
        return {};
    }

    // "sat-1,sun+1"
    static bool parseShifts(const QString &text, QList<TWeekdayShift> &shifts)
    {
        static const QRegularExpression pattern(u"^([a-z]{3})([+-][1-7])$"_s);
        const QStringList parts = text.split(u',');
        if (parts.size() > 7)
            return false;
        for (const QString &part : parts) {
            const QRegularExpressionMatch m = pattern.match(part);
            const int weekday = m.hasMatch() ? weekdayNumber(m.captured(1)) : 0;
            if (weekday == 0)
                return false;
            shifts.append({weekday, m.captured(2).toInt()});
        }
        return true;
    }

    static bool parseYear(const QString &text, int &year)
    {
        bool ok = false;
        year = text.toInt(&ok);
        return ok && text.size() == 4;
    }

    QString parseOption(const QString &key, const QString &value, THolidayRule &rule) const
    {
        if (key == u"in") {
            for (QString code : value.split(u',')) {
                const bool exclude = code.startsWith(u'!');
                if (exclude)
                    code.remove(0, 1);
                if (!isRegionCode(code) ||
                    (code != m_country.code && !code.startsWith(m_country.code + u'-')))
                    return FormatMessage(
                        Translate(u"RuleForeignRegion"_s, u"\"%s\" ist keine Region von %s"_s),
                        {code.left(40), m_country.code});
                (exclude ? rule.excluded : rule.regions).append(code);
            }
        } else if (key == u"from" || key == u"until") {
            int year = 0;
            if (!parseYear(value, year))
                return FormatMessage(Translate(u"RuleNoYear"_s, u"\"%s\" ist keine Jahreszahl"_s),
                                     {value.left(40)});
            (key == u"from" ? rule.from : rule.until) = year;
        } else if (key == u"except") {
            const QStringList years = value.split(u',');
            if (years.size() > MaxExceptYears)
                return FormatMessage(
                    Translate(u"RuleTooManyYears"_s, u"mehr als %d ausgelassene Jahre"_s),
                    {QString::number(MaxExceptYears)});
            for (const QString &text : years) {
                int year = 0;
                if (!parseYear(text, year))
                    return FormatMessage(
                        Translate(u"RuleNoYear"_s, u"\"%s\" ist keine Jahreszahl"_s),
                        {text.left(40)});
                rule.exceptYears.append(year);
            }
        } else if (key == u"move") {
            if (!parseShifts(value, rule.move))
                return FormatMessage(
                    Translate(u"RuleMove"_s,
                              u"erwartet Wochentage mit Verschiebung wie sun-1: \"%s\""_s),
                    {value.left(40)});
        } else if (key == u"substitute") {
            if (value == u"next-weekday") {
                rule.substitute = THolidayRule::Substitute::NextWeekday;
            } else if (parseShifts(value, rule.substituteMap)) {
                rule.substitute = THolidayRule::Substitute::Map;
            } else {
                return FormatMessage(Translate(u"RuleSubstitute"_s,
                                               u"erwartet next-weekday oder Verschiebungen wie "
                                               u"sat-1,sun+1: \"%s\""_s),
                                     {value.left(40)});
            }
        } else if (key == u"id") {
            static const QRegularExpression pattern(u"^[A-Za-z0-9_-]{1,40}$"_s);
            if (!pattern.match(value).hasMatch())
                return FormatMessage(
                    Translate(u"RuleBadId"_s, u"\"%s\" ist kein Name für eine Regel"_s),
                    {value.left(40)});
            if (m_country.ruleWithId(value))
                return FormatMessage(
                    Translate(u"RuleIdTwice"_s, u"der Name \"%s\" steht zweimal da"_s), {value});
            rule.id = value;
        } else {
            return FormatMessage(Translate(u"RuleUnknownOption"_s, u"unbekannte Angabe \"%s\""_s),
                                 {key.left(40)});
        }
        return {};
    }

    TCountryRules &m_country;
    ProblemList &m_problems;
    int m_line;
};

// A comment starts with "#" at the start of a line or after a space: a date like 05/mon#1
// holds one.
QStringView withoutComment(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'#' && (i == 0 || line.at(i - 1).isSpace()))
            return line.left(i);
    }
    return line;
}

// The rule's references lead to a rule that exists, and never back to itself.
QString referenceProblem(const TCountryRules &country, const THolidayRule &rule)
{
    QSet<QString> seen;
    const THolidayRule *current = &rule;
    while (current->date.base == TRuleDate::Base::Reference) {
        if (seen.contains(current->date.reference))
            return FormatMessage(
                Translate(u"RuleLoop"_s, u"eine Schleife von Verweisen über \"%s\""_s),
                {current->date.reference});
        seen.insert(current->date.reference);
        if (seen.size() > MaxReferenceDepth)
            return FormatMessage(Translate(u"RuleDeep"_s, u"mehr als %d Verweise hintereinander"_s),
                                 {QString::number(MaxReferenceDepth)});
        current = country.ruleWithId(current->date.reference);
        if (!current)
            return FormatMessage(
                Translate(u"RuleNoTarget"_s, u"keine Regel hat den Namen \"%s\""_s),
                {rule.date.reference});
    }
    return {};
}

} // namespace

TCountryRules ParseHolidayRules(const QByteArray &content, const QString &fileName)
{
    TCountryRules country;
    country.fileName = fileName;
    ProblemList problems(country);
    // Of a file too large the whole lines of its first part are read: the rules there
    // still hold, and a line cut at the limit is no problem of its own.
    QByteArray read = content;
    if (read.size() > MaxRulesFileBytes) {
        read.truncate(MaxRulesFileBytes);
        read.truncate(read.lastIndexOf('\n') + 1);
        problems.add(
            0, FormatMessage(
                   Translate(u"RuleFileCut"_s, u"die Datei ist größer als %d MB; nur ihre "
                                               u"ersten %d Zeilen werden gelesen"_s),
                   {QString::number(MaxRulesFileBytes >> 20), QString::number(read.count('\n'))}));
    }
    const QStringList lines = QString::fromUtf8(read).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = withoutComment(lines.at(i)).toString().simplified();
        if (!text.isEmpty())
            LineParser(country, problems, int(i + 1)).parse(text);
    }
    if (country.code.isEmpty() && country.problems.isEmpty())
        problems.add(0, Translate(u"RuleNoCountry"_s, u"die Datei hat keine Zeile \"country\""_s));

    // A rule that names an unknown region or reference is left out with a note; the check
    // needs the whole file, as regions and names may come after the rules that use them.
    QList<THolidayRule> sound;
    for (const THolidayRule &rule : std::as_const(country.rules)) {
        QString problem;
        for (const QString &code : rule.regions + rule.excluded) {
            if (!country.knowsRegion(code))
                problem = FormatMessage(
                    Translate(u"RuleUnknownRegion"_s, u"unbekannte Region %s"_s), {code});
        }
        if (problem.isEmpty())
            problem = referenceProblem(country, rule);
        if (problem.isEmpty())
            sound.append(rule);
        else
            problems.add(rule.line, problem);
    }
    country.rules = sound;
    problems.finish();
    return country;
}
