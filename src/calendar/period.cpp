/*
 * Proposes the month a new calendar starts in and describes a calendar's extent in one translated
 * line.
 */
#include "calendar/period.h"

#include "i18n/babylon.h"

using namespace Qt::StringLiterals;

QDate ProposedStartMonth(const QDate &today)
{
    // On 5 October 2026 this gives 1 January 2027, on 30 September 2026 it is 1 September 2026.
    if (today.month() >= 10)
        return QDate(today.year() + 1, 1, 1);
    return QDate(today.year(), today.month(), 1);
}

QString PeriodSummary(int pages, const QDate &start, bool frontPage, int withoutPage,
                      const QLocale &names)
{
    // The standalone form is the month's name without a day, which differs in some languages. The
    // year is written without digit grouping.
    const auto month = [&names](const QDate &date) {
        return names.standaloneMonthName(date.month(), QLocale::LongFormat) + u' ' +
               QString::number(date.year());
    };
    // The last month is pages - 1 after the first: 13 pages from March 2027 end in March 2028. A
    // start on the 31st stays within the target month, as addMonths cuts the day.
    QString text;
    if (pages <= 0)
        text = Translate(u"PeriodNoPages"_s, u"Noch keine Seiten"_s);
    else if (pages == 1)
        text = Translate(u"PeriodOnePage"_s, u"1 Seite: %s"_s).replace(u"%s"_s, month(start));
    else
        text = Translate(u"PeriodPages"_s, u"%d Seiten: %s bis %e"_s)
                   .replace(u"%d"_s, QString::number(pages))
                   .replace(u"%s"_s, month(start))
                   .replace(u"%e"_s, month(start.addMonths(pages - 1)));
    if (frontPage)
        text += u' ' + Translate(u"PeriodFrontPage"_s, u"+ Deckblatt"_s);
    // Zero or less adds nothing to the line.
    if (withoutPage == 1)
        text += u' ' + Translate(u"PeriodOneWithoutPage"_s, u"(1 Motiv ohne Seite)"_s);
    else if (withoutPage > 1)
        text += u' ' + Translate(u"PeriodWithoutPage"_s, u"(%d Motive ohne Seite)"_s)
                           .replace(u"%d"_s, QString::number(withoutPage));
    return text;
}
