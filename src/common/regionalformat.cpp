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
    bool ok = false;
    const double parsed = withoutGroupSeparators(locale).toDouble(text, &ok);
    if (ok)
        *value = parsed;
    return ok;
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
    const QString format = shortDateFormat(locale);
    QDate date = locale.toDate(text, format);
    if (!date.isValid())
        date = locale.toDate(text, lenientDateFormat(format));
    return date;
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
