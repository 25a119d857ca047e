// Reads arbitrary bytes as a country's holiday rules and evaluates them for the country
// and each of its regions, in years at the ends of the range and in between.
#include "holidays/holidaycalendar.h"
#include "holidays/holidayrules.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const TCountryRules country = ParseHolidayRules(bytes, QStringLiteral("fuzz.rules"));
    QStringList regions{country.code};
    for (const THolidayRegion &region : country.regions)
        regions.append(region.code);
    for (const QString &region :
         std::as_const(regions).first(std::min<qsizetype>(regions.size(), 8))) {
        for (const int year : {1, 1582, 1583, 2024, 2100, 9999})
            ComputeHolidays(country, region, year);
    }
    return 0;
}
