/*
 * Finds elements by kind and converts their names between the German default kept in the project
 * and the active language. Both conversions walk the same default table with the same key and
 * German fallback, so a translated default turns back into German on storing and is translated
 * again on showing.
 */
#include "project/elements.h"

#include "i18n/babylon.h"

int IndexOfType(const TElements &elements, TElType type)
{
    if (type == teNone)
        return -1;
    for (int i = 0; i < ElementCount; ++i) {
        if (elements[i].ElType == type)
            return i;
    }
    return -1;
}

QString StoredElementName(TElType type, const QString &name)
{
    for (const TElementDefault &entry : DefaultElementTable()) {
        const QString german = QString::fromUtf16(entry.germanName);
        // The kind must match too: "Bild" given to a title element is kept as typed.
        if (entry.type == type && name == Translate(QString::fromUtf16(entry.nameKey), german))
            return german;
    }
    return name;
}

QString ShownElementName(const TCalElement &element)
{
    for (const TElementDefault &entry : DefaultElementTable()) {
        if (entry.type == element.ElType && element.Name == QString::fromUtf16(entry.germanName))
            return Translate(QString::fromUtf16(entry.nameKey), element.Name);
    }
    return element.Name;
}

const std::array<TElementDefault, ElementCount> &DefaultElementTable()
{
    // The heights add up to FullElementSpace: 500 + 500 + 6000 + 400 + 1200 + 1400 = 10000.
    static const std::array<TElementDefault, ElementCount> table = {{
        {teTitle, u"CalElTitle", u"Kalendertitel", 500},
        {teMonthName, u"CalElMonthName", u"Monatsname", 500},
        {teImage, u"CalElImage", u"Bild", 6000},
        {teImageTitle, u"CalElImgTitle", u"Bildtitel", 400},
        {teImageDescr, u"CalElImgDescr", u"Bildbeschreibung", 1200},
        {teMonthDisplay, u"CalElCalendar", u"Kalender", 1400},
    }};
    return table;
}
