#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Numbers and dates in project and holidays files follow the user's regional settings as
// they were when the program started. Short date formats are widened to a four-digit year:
// a two-digit year would lose data.
namespace RegionalFormat {

// The regional settings captured at start-up (QLocale::system() unless set first).
QLocale startupLocale();
void setStartupLocale(const QLocale &locale);

// Shortest form with up to 15 significant digits, the locale's decimal separator and no
// group separators ("10", "0,5" on German systems).
QString formatDecimal(double value, const QLocale &locale);

// The locale's short date format with the year widened to four digits.
QString shortDateFormat(const QLocale &locale);
QString formatDate(const QDate &date, const QLocale &locale);

// Reading is lenient, so that a file from other regional settings keeps its values: a
// number in the locale's form or with the other decimal separator (never with group
// separators); a date in the locale's short form or in the common forms d.M.yyyy,
// M/d/yyyy, yyyy-M-d, d.M.yy and M/d/yy, where years 00 to 79 are 20xx and 80 to 99 19xx.
bool parseDecimal(const QString &text, const QLocale &locale, double *value);
QDate parseDate(const QString &text, const QLocale &locale);
// Exactly the form M/d/yyyy (month and day of one or two digits).
QDate parseMonthFirstDate(const QString &text);

// Integers as Windows INI files hold them: decimal with an optional sign, or hexadecimal
// after "0x", "0X" or "$" (up to 32 bits, so "$FFFFFFFF" is -1).
bool parseInteger(const QString &text, qint32 *value);

} // namespace RegionalFormat
