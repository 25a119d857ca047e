// Reads arbitrary bytes as an iCalendar file and expands it for a year in two zones and
// over a leap day, with and without the years of yearly events.
#include "owndates/owndates.h"

#include <QByteArray>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.ics");
    static const QTimeZone berlin("Europe/Berlin");
    static const QTimeZone auckland("Pacific/Auckland");
    ReadCalendarData(bytes, name, QDate(2027, 3, 1), QDate(2028, 3, 31), berlin, {true});
    ReadCalendarData(bytes, name, QDate(2027, 12, 25), QDate(2028, 3, 5), auckland, {false});
    return 0;
}
