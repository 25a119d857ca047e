#include "marks/moonphases.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kUnixEpochJd = 2440587.5; // 1970-01-01T00:00Z
constexpr double kJ2000Jd = 2451545.0;     // 2000-01-01T12:00 TT
// The mean new moon of lunation 0 and the mean synodic month (Meeus 49.1).
constexpr double kLunationZeroJde = 2451550.09766;
constexpr double kSynodicMonth = 29.530588861;

// An angle in degrees, reduced to one turn, in radians.
double radians(double degrees)
{
    return std::fmod(degrees, 360.0) * (std::numbers::pi / 180.0);
}

double quarterOf(TMoonPhase::Kind kind)
{
    switch (kind) {
    case TMoonPhase::Kind::NewMoon:
        return 0.0;
    case TMoonPhase::Kind::FirstQuarter:
        return 0.25;
    case TMoonPhase::Kind::FullMoon:
        return 0.5;
    case TMoonPhase::Kind::LastQuarter:
        return 0.75;
    }
    return 0.0;
}

double julianDay(const QDateTime &instant)
{
    return kUnixEpochJd + double(instant.toMSecsSinceEpoch()) / 86400000.0;
}

// Good enough for ΔT, which changes by well under a second a month.
double decimalYear(double jd)
{
    return 2000.0 + (jd - kJ2000Jd) / 365.25;
}

QDateTime utcOf(double jde)
{
    const double jd = jde - DeltaTSeconds(decimalYear(jde)) / 86400.0;
    const auto seconds = qint64(std::llround((jd - kUnixEpochJd) * 86400.0));
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Horner's scheme for c[0] + c[1] x + c[2] x² + ...
template<std::size_t N> double polynomial(double x, const std::array<double, N> &c)
{
    double sum = 0.0;
    for (std::size_t i = N; i-- > 0;)
        sum = sum * x + c[i];
    return sum;
}

} // namespace

double DeltaTSeconds(double year)
{
    const auto longTerm = [](double y) {
        const double u = (y - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u;
    };
    if (year < 500.0)
        return longTerm(year);
    if (year < 1600.0)
        return polynomial((year - 1000.0) / 100.0,
                          std::array{1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998,
                                     0.0083572073});
    if (year < 1700.0)
        return polynomial(year - 1600.0, std::array{120.0, -0.9808, -0.01532, 1.0 / 7129.0});
    if (year < 1800.0)
        return polynomial(year - 1700.0,
                          std::array{8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0});
    if (year < 1860.0)
        return polynomial(year - 1800.0,
                          std::array{13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436,
                                     0.0000121272, -0.0000001699, 0.000000000875});
    if (year < 1900.0)
        return polynomial(year - 1860.0, std::array{7.62, 0.5737, -0.251754, 0.01680668,
                                                    -0.0004473624, 1.0 / 233174.0});
    if (year < 1920.0)
        return polynomial(year - 1900.0,
                          std::array{-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
    if (year < 1941.0)
        return polynomial(year - 1920.0, std::array{21.20, 0.84493, -0.076100, 0.0020936});
    if (year < 1961.0)
        return polynomial(year - 1950.0, std::array{29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0});
    if (year < 1986.0)
        return polynomial(year - 1975.0, std::array{45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0});
    if (year < 2005.0)
        return polynomial(year - 2000.0, std::array{63.86, 0.3345, -0.060374, 0.0017275,
                                                    0.000651814, 0.00002373599});
    if (year < 2050.0)
        return polynomial(year - 2000.0, std::array{62.92, 0.32217, 0.005589});
    if (year < 2150.0)
        return longTerm(year) - 0.5628 * (2150.0 - year);
    return longTerm(year);
}

double MoonPhaseJde(qint64 lunation, TMoonPhase::Kind kind)
{
    using Kind = TMoonPhase::Kind;
    const double k = double(lunation) + quarterOf(kind);
    const double t = k / 1236.85; // Julian centuries from 2000.0
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;

    // The mean phase (49.1), then the true one by the periodic terms.
    double jde = kLunationZeroJde + kSynodicMonth * k + 0.00015437 * t2 - 0.000000150 * t3 +
                 0.00000000073 * t4;
    // The eccentricity of the Earth's orbit, the Sun's and the Moon's mean anomalies, the
    // Moon's argument of latitude and the longitude of its ascending node.
    const double e = 1.0 - 0.002516 * t - 0.0000074 * t2;
    const double m = radians(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3);
    const double mm =
        radians(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4);
    const double f =
        radians(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4);
    const double node = radians(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);

    if (kind == Kind::NewMoon || kind == Kind::FullMoon) {
        const bool full = kind == Kind::FullMoon;
        jde += (full ? -0.40614 : -0.40720) * std::sin(mm) +
               (full ? 0.17302 : 0.17241) * e * std::sin(m) +
               (full ? 0.01614 : 0.01608) * std::sin(2 * mm) +
               (full ? 0.01043 : 0.01039) * std::sin(2 * f) +
               (full ? 0.00734 : 0.00739) * e * std::sin(mm - m) +
               (full ? -0.00515 : -0.00514) * e * std::sin(mm + m) +
               (full ? 0.00209 : 0.00208) * e * e * std::sin(2 * m) -
               0.00111 * std::sin(mm - 2 * f) - 0.00057 * std::sin(mm + 2 * f) +
               0.00056 * e * std::sin(2 * mm + m) - 0.00042 * std::sin(3 * mm) +
               0.00042 * e * std::sin(m + 2 * f) + 0.00038 * e * std::sin(m - 2 * f) -
               0.00024 * e * std::sin(2 * mm - m) - 0.00017 * std::sin(node) -
               0.00007 * std::sin(mm + 2 * m) + 0.00004 * std::sin(2 * mm - 2 * f) +
               0.00004 * std::sin(3 * m) + 0.00003 * std::sin(mm + m - 2 * f) +
               0.00003 * std::sin(2 * mm + 2 * f) - 0.00003 * std::sin(mm + m + 2 * f) +
               0.00003 * std::sin(mm - m + 2 * f) - 0.00002 * std::sin(mm - m - 2 * f) -
               0.00002 * std::sin(3 * mm + m) + 0.00002 * std::sin(4 * mm);
    } else {
        jde += -0.62801 * std::sin(mm) + 0.17172 * e * std::sin(m) -
               0.01183 * e * std::sin(mm + m) + 0.00862 * std::sin(2 * mm) +
               0.00804 * std::sin(2 * f) + 0.00454 * e * std::sin(mm - m) +
               0.00204 * e * e * std::sin(2 * m) - 0.00180 * std::sin(mm - 2 * f) -
               0.00070 * std::sin(mm + 2 * f) - 0.00040 * std::sin(3 * mm) -
               0.00034 * e * std::sin(2 * mm - m) + 0.00032 * e * std::sin(m + 2 * f) +
               0.00032 * e * std::sin(m - 2 * f) - 0.00028 * e * e * std::sin(mm + 2 * m) +
               0.00027 * e * std::sin(2 * mm + m) - 0.00017 * std::sin(node) -
               0.00005 * std::sin(mm - m - 2 * f) + 0.00004 * std::sin(2 * mm + 2 * f) -
               0.00004 * std::sin(mm + m + 2 * f) + 0.00004 * std::sin(mm - 2 * m) +
               0.00003 * std::sin(mm + m - 2 * f) + 0.00003 * std::sin(3 * m) +
               0.00002 * std::sin(2 * mm - 2 * f) + 0.00002 * std::sin(mm - m + 2 * f) -
               0.00002 * std::sin(3 * mm + m);
        const double w = 0.00306 - 0.00038 * e * std::cos(m) + 0.00026 * std::cos(mm) -
                         0.00002 * std::cos(mm - m) + 0.00002 * std::cos(mm + m) +
                         0.00002 * std::cos(2 * f);
        jde += kind == Kind::FirstQuarter ? w : -w;
    }

    // The additional corrections, the same for all four phases (mostly planetary).
    struct TTerm {
        double coefficient, angle, perLunation;
    };
    static constexpr std::array<TTerm, 14> kAdditional{{
        {0.000325, 299.77, 0.107408},
        {0.000165, 251.88, 0.016321},
        {0.000164, 251.83, 26.651886},
        {0.000126, 349.42, 36.412478},
        {0.000110, 84.66, 18.206239},
        {0.000062, 141.74, 53.303771},
        {0.000060, 207.14, 2.453732},
        {0.000056, 154.84, 7.306860},
        {0.000047, 34.52, 27.261239},
        {0.000042, 207.19, 0.121824},
        {0.000040, 291.34, 1.844379},
        {0.000037, 161.72, 24.198154},
        {0.000035, 239.56, 25.513099},
        {0.000023, 331.55, 3.592518},
    }};
    for (std::size_t i = 0; i < kAdditional.size(); ++i) {
        const TTerm &term = kAdditional[i];
        double angle = term.angle + term.perLunation * k;
        if (i == 0)
            angle -= 0.009173 * t2;
        jde += term.coefficient * std::sin(radians(angle));
    }
    return jde;
}

QList<TMoonPhase> MoonPhases(const QDateTime &fromUtc, const QDateTime &toUtc)
{
    if (!fromUtc.isValid() || !toUtc.isValid() || fromUtc >= toUtc)
        return {};
    const QDateTime domainStart(QDate(kMoonPhaseFirstYear, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime domainEnd(QDate(kMoonPhaseLastYear + 1, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime from = std::max(fromUtc.toUTC(), domainStart);
    const QDateTime to = std::min({toUtc.toUTC(), domainEnd, from.addYears(kMoonPhaseMaxYears)});
    if (from >= to)
        return {};

    // A true phase lies within a day of the mean one and ΔT stays under two hours in the
    // years computed, so one lunation more on each side covers the range.
    const auto lunationNear = [](const QDateTime &instant) {
        return (julianDay(instant) - kLunationZeroJde) / kSynodicMonth;
    };
    const auto first = qint64(std::floor(lunationNear(from))) - 1;
    const auto last = qint64(std::ceil(lunationNear(to))) + 1;

    static constexpr std::array kKinds{TMoonPhase::Kind::NewMoon, TMoonPhase::Kind::FirstQuarter,
                                       TMoonPhase::Kind::FullMoon, TMoonPhase::Kind::LastQuarter};
    QList<TMoonPhase> phases;
    phases.reserve(qsizetype(last - first + 1) * 4);
    for (qint64 lunation = first; lunation <= last; ++lunation) {
        for (const TMoonPhase::Kind kind : kKinds) {
            QDateTime instant = utcOf(MoonPhaseJde(lunation, kind));
            if (instant >= from && instant < to)
                phases.append({kind, std::move(instant)});
        }
    }
    return phases;
}

QDate PhaseDate(const TMoonPhase &phase, const QTimeZone &zone)
{
    if (!zone.isValid())
        return phase.utc.toUTC().date();
    return phase.utc.toTimeZone(zone).date();
}
