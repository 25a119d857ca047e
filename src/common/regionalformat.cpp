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

// A two-digit year (read by Qt as 19xx) means 2000 to 2079, or 1980 to 1999.
QDate withCenturyOfTwoDigitYear(const QDate &date)
{
    const int year = date.year() % 100;
    return QDate(year < 80 ? 2000 + year : 1900 + year, date.month(), date.day());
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

QDate parseDate(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString own = shortDateFormat(locale);
    // The user's format, then the forms other regional settings write. Day and month
    // are read with or without a leading zero.
    static const QStringList commonForms = {u"d.M.yyyy"_s, u"M/d/yyyy"_s, u"yyyy-M-d"_s,
                                            u"d.M.yy"_s, u"M/d/yy"_s};
    QStringList forms = {own, lenientDateFormat(own)};
    forms += commonForms;
    for (const QString &form : std::as_const(forms)) {
        QDate date = locale.toDate(trimmed, form);
        if (!date.isValid())
            date = QDate::fromString(trimmed, form);
        if (!date.isValid())
            continue;
        if (!form.contains(u"yyyy"_s))
            date = withCenturyOfTwoDigitYear(date);
        return date;
    }
    return {};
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
