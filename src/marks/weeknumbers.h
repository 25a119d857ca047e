#pragma once

#include <QDate>

// Week numbers for the month grid, by the first day of the week the calendar shows.
//
// Weeks from Monday: ISO 8601. Week 1 is the week with the year's first Thursday, so
// 1 to 3 January can still be in week 52 or 53 of the year before, and 29 to 31
// December in week 1 of the next year.
//
// Weeks from Sunday: the US convention. Week 1 is the Sunday-to-Saturday week that
// contains 1 January, and the weeks count on from there; the last days of December
// that share a week with the next 1 January are in week 1 of that year. A year that
// begins on a Saturday, and a leap year that begins on a Friday, have 53 such weeks
// (2000, 2016, 2022).
//
// An invalid date gives 0.
int WeekNumber(const QDate &day, bool weekStartsMonday);
