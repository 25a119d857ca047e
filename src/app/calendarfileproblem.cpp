#include "app/calendarfileproblem.h"

#include "i18n/babylon.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString CalendarFileProblem(const QString &path, const TCalendarFileResult &read)
{
    QString reason;
    switch (read.errorKind) {
    case TCalendarFileError::None:
        return {};
    case TCalendarFileError::Missing:
        reason = Translate(u"CalendarFileMissing"_s, u"die Datei fehlt"_s);
        break;
    case TCalendarFileError::Unreadable:
        reason = Translate(u"CalendarFileUnreadable"_s, u"die Datei kann nicht gelesen werden"_s);
        break;
    case TCalendarFileError::TooLarge:
        reason = Translate(u"CalendarFileTooLarge"_s, u"die Datei ist zu groß"_s);
        break;
    case TCalendarFileError::NotICalendar:
        reason = Translate(u"CalendarFileNotICalendar"_s, u"die Datei ist keine iCalendar-Datei"_s);
        break;
    }
    return NamedCalendarFile(path, reason);
}

QString NamedCalendarFile(const QString &path, const QString &text)
{
    return FormatMessage(Translate(u"CalendarFileProblem"_s, u"Kalenderdatei \"%s\": %s"_s),
                         {QDir::toNativeSeparators(path), text});
}

QString CalendarFileLeftOut(const TCalendarFileResult &read)
{
    QStringList reasons;
    const auto add = [&reasons](int count, const QString &key, const QString &text) {
        if (count > 0)
            reasons << FormatMessage(Translate(key, text), {QString::number(count)});
    };
    add(read.leftOut.tooMany, u"CalendarLeftOutTooMany"_s,
        u"%d, weil es mehr sind, als der Zeitraum zeigen kann"_s);
    add(read.leftOut.tooFine, u"CalendarLeftOutTooFine"_s, u"%d mit Regeln feiner als täglich"_s);
    add(read.leftOut.unreadable, u"CalendarLeftOutUnreadable"_s, u"%d unlesbar"_s);
    if (reasons.isEmpty())
        return {};
    return FormatMessage(Translate(u"CalendarFileLeftOut"_s, u"Nicht gezeigte Termine: %s"_s),
                         {reasons.join(u"; "_s)});
}
