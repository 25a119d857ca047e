#include "render/holidays.h"

#include "common/regionalformat.h"
#include "common/textcodec.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString HolidayField(const QString &line, int n, const QString &def)
{
    const QString enclosed = u';' + line + u';';
    qsizetype start = -1;
    for (int i = 0; i < n; ++i) {
        start = enclosed.indexOf(u';', start + 1);
        if (start < 0)
            return def;
    }
    const qsizetype end = enclosed.indexOf(u';', start + 1);
    return end < 0 ? def : enclosed.mid(start + 1, end - start - 1);
}

bool LoadHolidays(const QString &fileName, const QLocale &regional, THolyArray &table)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    ParseHolidays(file.readAll(), regional, table);
    return true;
}

void ParseHolidays(const QByteArray &content, const QLocale &regional, THolyArray &table)
{
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    const QStringList lines = TextCodec::decode(content).split(lineBreak);

    table.clear();
    bool monthFirst = false;
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const QString dateText = HolidayField(line, 1, u"<invalid>"_s);
        monthFirst = monthFirst || dateText.contains(u'/');
        const QString trimmed = dateText.trimmed();
        const QDate date = monthFirst ? QDate::fromString(trimmed, u"M/d/yyyy"_s)
                                      : RegionalFormat::parseDate(trimmed, regional);
        if (!date.isValid())
            continue;
        table.append(THoliday{date, HolidayField(line, 2, u"./."_s).left(MaxHolidayNameLength)});
    }
}
