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
    case TCalendarFileError::Damaged:
        reason = Translate(u"CalendarFileDamaged"_s, u"die Datei ist beschädigt"_s);
        break;
    }
    return FormatMessage(Translate(u"CalendarFileProblem"_s, u"Kalenderdatei \"%s\": %s"_s),
                         {QDir::toNativeSeparators(path), reason});
}
