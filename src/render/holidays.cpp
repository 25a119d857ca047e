/*
 * Turns the text of a holidays file into a table of dated names. Loading reads the whole file and
 * hands its bytes to the parser, which splits them into lines, takes date and name from each and
 * appends the entries in line order. Nothing here sorts them, yet the month grid walks the table
 * forwards only, so the content must already be ascending.
 */
#include "render/holidays.h"

#include "common/regionalformat.h"
#include "common/textcodec.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

QString HolidayField(const QString &line, int n, const QString &def)
{
    // Field n lies after the (n-1)th semicolon, up to the next one or the end of the line.
    if (n < 1)
        return def;
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype separator = line.indexOf(u';', start);
        if (separator < 0)
            return def;
        start = separator + 1;
    }
    // For "25.12.2024;Christmas" and n = 2, start is 11 and no further semicolon follows, so the
    // remaining 9 characters are returned. A field that is present but empty gives an empty
    // string, not the default.
    const qsizetype end = line.indexOf(u';', start);
    return line.mid(start, (end < 0 ? line.size() : end) - start);
}

QStringList HolidayLines(const QByteArray &content, const QString &fileName)
{
    qsizetype cut = 0;
    QStringList lines = TextCodec::decodeLines(content, MaxHolidayLineLength, &cut);
    if (cut > 0)
        qWarning(
            "%s: %lld lines longer than %lld characters were cut",
            qPrintable(fileName.isEmpty() ? u"holidays"_s : QDir::toNativeSeparators(fileName)),
            qlonglong(cut), qlonglong(MaxHolidayLineLength));
    return lines;
}

bool LoadHolidays(const QString &fileName, const QLocale &regional, THolyArray &table)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    ParseHolidays(file.readAll(), regional, table, fileName);
    return true;
}

void ParseHolidays(const QByteArray &content, const QLocale &regional, THolyArray &table,
                   const QString &fileName)
{
    table.clear();
    bool monthFirst = false;
    for (const QString &line : HolidayLines(content, fileName)) {
        if (line.isEmpty())
            continue;
        const QString dateText = HolidayField(line, 1, u"<invalid>"_s);
        // Set before the date is checked, so even a line that is then left out switches the later
        // ones.
        monthFirst = monthFirst || dateText.contains(u'/');
        const QString trimmed = dateText.trimmed();
        const QDate date = monthFirst ? RegionalFormat::parseMonthFirstDate(trimmed)
                                      : RegionalFormat::parseDate(trimmed, regional);
        if (!date.isValid())
            continue;
        // The other members keep their defaults, so each entry counts as a public holiday.
        table.append(THoliday{
            date, TextCodec::cutText(HolidayField(line, 2, u"./."_s), MaxHolidayNameLength)});
    }
}
