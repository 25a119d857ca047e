#include "common/regionalformat.h"

#include <QRegularExpression>

#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Pages may be prepared on worker threads, so the captured locale is guarded.
std::mutex &localeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<QLocale> &capturedLocale()
{
    static std::optional<QLocale> locale;
    return locale;
}

QLocale withoutGroupSeparators(QLocale locale)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Parsing accepts the day and month with or without a leading zero.
QString lenientDateFormat(const QString &format)
{
    static const QRegularExpression twoDigitDay(u"(?<!d)dd(?!d)"_s);
    static const QRegularExpression twoDigitMonth(u"(?<!M)MM(?!M)"_s);
    QString lenient = format;
    return lenient.replace(twoDigitDay, u"d"_s).replace(twoDigitMonth, u"M"_s);
}

} // namespace

namespace RegionalFormat {

QLocale startupLocale()
{
    const std::lock_guard lock(localeMutex());
    auto &locale = capturedLocale();
    if (!locale)
        locale = QLocale::system();
    return *locale;
}

void setStartupLocale(const QLocale &locale)
{
    const std::lock_guard lock(localeMutex());
    capturedLocale() = locale;
}

QString formatDecimal(double value, const QLocale &locale)
{
    return withoutGroupSeparators(locale).toString(value, 'g', 15);
}

bool parseDecimal(const QString &text, const QLocale &locale, double *value)
{
    // The user's own format first; then the other decimal separator, because a file may
    // come from a system with other regional settings. Group separators are never taken:
    // they would turn "0,125" into 125.
    const QLocale commaLocale(QLocale::German, QLocale::Germany);
    const QLocale otherSeparator = locale.decimalPoint() == u","_s ? QLocale::c() : commaLocale;
    for (const QLocale &attempt : {locale, otherSeparator}) {
        bool ok = false;
        const double parsed = withoutGroupSeparators(attempt).toDouble(text.trimmed(), &ok);
        if (ok) {
            *value = parsed;
            return true;
        }
    }
    return false;
}

QString shortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression shortYear(u"(?<!y)y{1,3}(?!y)"_s);
    format.replace(shortYear, u"yyyy"_s);
    return format;
}

QString formatDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, shortDateFormat(locale));
}

namespace {

// A numeric date form: the separator, where day, month and year stand, and how many
// digits the year has.
struct NumericForm {
    QChar separator;
    int day, month, year; // field positions 0..2
    int yearDigits;
};

// The form of a short date format made only of d, M, y and one separator ("dd.MM.yyyy").
std::optional<NumericForm> numericForm(const QString &format)
{
    NumericForm form{QChar(), -1, -1, -1, 4};
    int field = 0;
    int run = 0;
    QChar previous;
    for (const QChar c : format) {
        if (c == u'd' || c == u'M' || c == u'y') {
            run = c == previous ? run + 1 : 1;
            if (run > 2 && c != u'y')
                return std::nullopt; // "MMM", "dddd": names, not numbers
            if (c != previous) {
                if (field > 2)
                    return std::nullopt;
                (c == u'd' ? form.day : c == u'M' ? form.month : form.year) = field++;
            }
        } else if (form.separator.isNull() || form.separator == c) {
            form.separator = c;
        } else {
            return std::nullopt;
        }
        previous = c;
    }
    if (field != 3 || form.day < 0 || form.month < 0 || form.year < 0 || form.separator.isNull())
        return std::nullopt;
    return form;
}

// Reads "12.3.2024" as the form says: day and month of one or two digits, the year of
// exactly the form's digits. Written by hand, because Qt's date parser is slow enough to
// dominate reading a holidays file.
QDate readNumeric(QStringView text, const NumericForm &form)
{
    int values[3] = {};
    qsizetype start = 0;
    for (int i = 0; i < 3; ++i) {
        qsizetype end = i < 2 ? text.indexOf(form.separator, start) : text.size();
        if (end < 0 || (i == 2 && text.indexOf(form.separator, start) >= 0))
            return {};
        const QStringView f = text.mid(start, end - start);
        const qsizetype digits = i == form.year ? form.yearDigits : f.size();
        if (f.isEmpty() || f.size() != digits || f.size() > 4 || (i != form.year && f.size() > 2))
            return {};
        for (const QChar c : f) {
            if (c < u'0' || c > u'9')
                return {};
            values[i] = values[i] * 10 + (c.unicode() - u'0');
        }
        start = end + 1;
    }
    int year = values[form.year];
    if (form.yearDigits == 2)
        year = year < 80 ? 2000 + year : 1900 + year;
    return QDate(year, values[form.month], values[form.day]);
}

// The locale's own short format and its numeric form, worked out once per locale and
// thread: a holidays file asks for them on every line.
struct OwnFormat {
    QLocale locale;
    QString format;
    std::optional<NumericForm> form;
};

const OwnFormat &ownFormat(const QLocale &locale)
{
    thread_local std::optional<OwnFormat> cached;
    if (!cached || cached->locale != locale) {
        const QString format = shortDateFormat(locale);
        cached = OwnFormat{locale, format, numericForm(format)};
    }
    return *cached;
}

} // namespace

QDate parseDate(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The user's format, then the forms other regional settings write. Day and month
    // are read with or without a leading zero; two-digit years are 2000-2079 or 1980-1999.
    static const NumericForm commonForms[] = {
        {u'.', 0, 1, 2, 4}, // d.M.yyyy
        {u'/', 1, 0, 2, 4}, // M/d/yyyy
        {u'-', 2, 1, 0, 4}, // yyyy-M-d
        {u'.', 0, 1, 2, 2}, // d.M.yy
        {u'/', 1, 0, 2, 2}, // M/d/yy
    };
    const OwnFormat &own = ownFormat(locale);
    if (own.form) {
        const QDate date = readNumeric(trimmed, *own.form);
        if (date.isValid())
            return date;
    } else {
        // A format with names in it ("d MMM yyyy"): Qt reads those.
        QDate date = locale.toDate(trimmed, own.format);
        if (!date.isValid())
            date = locale.toDate(trimmed, lenientDateFormat(own.format));
        if (date.isValid())
            return date;
    }
    for (const NumericForm &form : commonForms) {
        const QDate date = readNumeric(trimmed, form);
        if (date.isValid())
            return date;
    }
    return {};
}

QDate parseMonthFirstDate(const QString &text)
{
    return readNumeric(text, NumericForm{u'/', 1, 0, 2, 4});
}

bool parseInteger(const QString &text, qint32 *value)
{
    bool ok = false;
    if (text.startsWith(u"0x"_s, Qt::CaseInsensitive) || text.startsWith(u'$')) {
        const QStringView digits = QStringView(text).mid(text.startsWith(u'$') ? 1 : 2);
        if (digits.isEmpty() || digits.startsWith(u'+') || digits.startsWith(u'-'))
            return false;
        const quint32 bits = digits.toUInt(&ok, 16);
        if (ok)
            *value = static_cast<qint32>(bits);
        return ok;
    }
    const qint32 parsed = text.toInt(&ok, 10);
    if (ok)
        *value = parsed;
    return ok;
}

} // namespace RegionalFormat
