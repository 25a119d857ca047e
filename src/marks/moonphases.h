#pragma once

#include <QDateTime>
#include <QList>
#include <QTimeZone>

// The four principal phases of the Moon for the month grid: the instants when the
// Moon's apparent longitude exceeds the Sun's by 0, 90, 180 and 270 degrees, by the
// periodic terms and additional corrections of Meeus, "Astronomical Algorithms",
// chapter 49. Those give dynamical time; the times here are UTC, by the Espenak–Meeus
// polynomials for ΔT. Between 1900 and 2150 a time is within a few minutes of the
// published tables; further out the uncertainty of ΔT grows.

struct TMoonPhase {
    enum class Kind { NewMoon, FirstQuarter, FullMoon, LastQuarter };
    Kind kind = Kind::NewMoon;
    QDateTime utc; // to the second
};

// The longest range MoonPhases computes; a longer one is cut to this many years from
// its start.
constexpr int kMoonPhaseMaxYears = 200;
// Phases are computed for the years 1000 to 2999 only: outside them ΔT is uncertain by
// an hour and more, so a range reaching beyond is cut to these years.
constexpr int kMoonPhaseFirstYear = 1000;
constexpr int kMoonPhaseLastYear = 2999;

// Every phase in [fromUtc, toUtc), in time order. The bounds are instants: their time
// zones do not matter. An invalid bound or fromUtc >= toUtc gives an empty list.
QList<TMoonPhase> MoonPhases(const QDateTime &fromUtc, const QDateTime &toUtc);

// The calendar date of the phase in `zone` (a full moon late on the 20th in UTC is on
// the 21st in Berlin); the UTC date for an invalid zone.
QDate PhaseDate(const TMoonPhase &phase, const QTimeZone &zone);

// The instant of one phase in Julian Ephemeris Days (dynamical time). `lunation`
// counts the new moons from the one of 6 January 2000 (Meeus's k, whole part).
double MoonPhaseJde(qint64 lunation, TMoonPhase::Kind kind);

// ΔT = TT − UT in seconds for a year with fraction (2000.5 is the middle of 2000),
// by the polynomials of Espenak and Meeus (500 to 2150) and their long-term parabola
// outside them.
double DeltaTSeconds(double year);
