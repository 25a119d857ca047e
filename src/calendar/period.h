#pragma once

#include "project/album.h"

#include <QDate>
#include <QLocale>
#include <QString>

// The first month a new calendar proposes: the current month, or January of the coming
// year from October on, when most calendars are made for the year ahead.
QDate ProposedStartMonth(const QDate &today);

// How many motives the period leaves without a page: those after the last page.
int MotivesWithoutPage(int motives, const QDate &start, TPeriodEnd end);

// The calendar's pages in one line: "12 Seiten: Januar 2027 bis Dezember 2027", followed by
// " + Deckblatt" with a front page and by how many motives have no page.
QString PeriodSummary(int pages, const QDate &start, bool frontPage, int withoutPage,
                      const QLocale &names);
