// Reads arbitrary bytes as a holidays file, in German and in English regional settings.
#include "render/holidays.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    THolyArray table;
    ParseHolidays(bytes, size % 2 ? german : english, table);
    return 0;
}
