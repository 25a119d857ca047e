#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The first month a new calendar proposes: the current month, or January of the coming
// year from October on, when most calendars are made for the year ahead.
QDate ProposedStartMonth(const QDate &today);

// The calendar's pages in one line: "12 Seiten: Januar 2027 bis Dezember 2027", followed by
// " + Deckblatt" with a front page and by how many motives have no page.
QString PeriodSummary(int pages, const QDate &start, bool frontPage, int withoutPage,
                      const QLocale &names);
