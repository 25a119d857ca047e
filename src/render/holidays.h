#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// One dated entry of the holidays file: a public holiday or an own date.
struct THoliday {
    QDate Date;
    QString Name;         // at most 255 characters; "./." when the line had none
    bool IsPublic = true; // marked red; a named day of the rules is not
    // An event of a calendar file (a birthday, a rehearsal): its own colour and mark, so
    // that it is never taken for a public holiday.
    bool IsOwnDate = false;
};

// The entries in the order of the file (ascending when the program wrote it).
using THolyArray = QList<THoliday>;

constexpr int MaxHolidayNameLength = 255;

// Field n (1 date, 2 description) of a line "date;description": the text between the
// n-th and the (n+1)-th ";" of the line enclosed in ";", else the default.
QString HolidayField(const QString &line, int n, const QString &def);

// Any line of the holidays file longer than this is cut while it is read.
constexpr qsizetype MaxHolidayLineLength = 64 * 1024;

// The lines of the holidays file's content (ending with CR LF, LF or CR), each cut to
// MaxHolidayLineLength; a note on standard error names the file when lines were cut.
QStringList HolidayLines(const QByteArray &content, const QString &fileName);

// Reads the holidays file. Dates are in the locale's short date format, or "mm/dd/yyyy"
// once a date text holds "/" (for that line and all later ones). Lines whose date cannot
// be read are left out. Returns false, leaving the table alone, when there is no file.
bool LoadHolidays(const QString &fileName, const QLocale &regional, THolyArray &table);
// The same from the file's content.
void ParseHolidays(const QByteArray &content, const QLocale &regional, THolyArray &table,
                   const QString &fileName = QString());
