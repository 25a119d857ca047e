#pragma once

#include <QDateTime>

// Dates as stored in thumbnail libraries: days since 30 December 1899, local time, the
// fraction being the time of day.
double DateTimeToValue(const QDateTime &dateTime);
QDateTime DateTimeFromValue(double value);
