#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <climits>

// The holiday rules of one country as its rules file states them (data/holidays/*.rules;
// the format is documented in each file's header).

// A weekday and the days a day on it is moved by ("sat-1").
struct TWeekdayShift {
    int weekday = 0; // 1 Monday ... 7 Sunday
    int days = 0;
};

// How a rule's date is found in a year.
struct TRuleDate {
    enum class Base {
        Fixed,       // MM-DD
        OneYear,     // YYYY-MM-DD
        Easter,      // easter
        Orthodox,    // orthodox
        NthWeekday,  // MM/DAY#N, MM/DAY#last
        NearWeekday, // DAY<MM-DD, DAY<=MM-DD, DAY>MM-DD, DAY>=MM-DD
        Reference,   // @NAME
    };
    enum class Relation { Before, OnOrBefore, After, OnOrAfter };
    Base base = Base::Fixed;
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0;
    int nth = 0; // 1..5, or -1 for the last
    Relation relation = Relation::Before;
    QString reference;
    int offset = 0; // days added at the end
};

struct THolidayRule {
    bool isPublic = true; // a day off, marked red; else a named day
    TRuleDate date;
    QStringList regions;  // where it holds; empty: the whole country
    QStringList excluded; // parts of those where it does not
    int from = INT_MIN;
    int until = INT_MAX;
    QList<int> exceptYears;
    QList<TWeekdayShift> move;
    enum class Substitute { None, NextWeekday, Map };
    Substitute substitute = Substitute::None;
    QList<TWeekdayShift> substituteMap;
    QString id;
    QString nameDe;
    QString nameEn;
    int line = 0;

    bool holdsInYear(int year) const
    {
        return year >= from && year <= until && !exceptYears.contains(year);
    }
};

struct THolidayRegion {
    QString code; // ISO 3166-2, or a part of a region below it (DE-BY-AUGSBURG)
    QString nameDe;
    QString nameEn;
};

// A line of a rules file that could not be taken; the file's other rules still hold.
struct THolidayRuleProblem {
    QString fileName;
    int line = 0; // 0: the file as a whole
    QString message;
    QString text() const;
};

struct TCountryRules {
    QString code; // ISO 3166-1 alpha-2
    QString nameDe;
    QString nameEn;
    QString substituteDe = QStringLiteral("(Ersatztag)");
    QString substituteEn = QStringLiteral("(substitute day)");
    // The first year the rules describe ("data-from"); earlier years have no holidays, as
    // the rules do not know what held then. 0: no such bound.
    int firstYear = 0;
    QList<THolidayRegion> regions;
    QList<THolidayRule> rules;
    QList<THolidayRuleProblem> problems;
    QString fileName;

    bool isValid() const { return !code.isEmpty(); }
    // The code of the country or one of its regions.
    bool knowsRegion(const QString &code) const;
    const THolidayRegion *region(const QString &code) const;
    const THolidayRule *ruleWithId(const QString &id) const;
};

// Bounds that keep a damaged or hostile file cheap to read and to evaluate.
constexpr qsizetype MaxRulesFileBytes = 1024 * 1024;
constexpr int MaxRulesPerFile = 5000;
// Problems kept of one file; one more line says how many more there are.
constexpr int MaxProblemsPerFile = 20;
constexpr int MaxRuleOffsetDays = 400;
constexpr int MaxReferenceDepth = 16;

// Reads a rules file's content; the file name only names it in the problems. Of a file
// larger than MaxRulesFileBytes the whole lines of its first MaxRulesFileBytes are read.
// Names lose control characters and the controls of bidirectional text.
TCountryRules ParseHolidayRules(const QByteArray &content, const QString &fileName);
