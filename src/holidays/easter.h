#pragma once

#include <QDate>

// Easter Sunday in the Gregorian calendar (the Western churches' date); invalid before
// 1583, the first full year of that calendar.
QDate EasterSunday(int year);

// Easter Sunday of the Orthodox churches: computed in the Julian calendar and given as
// the Gregorian date it falls on; invalid before 1583.
QDate OrthodoxEasterSunday(int year);
