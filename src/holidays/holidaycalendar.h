#pragma once

#include "holidays/holidayrules.h"

#include <QDate>
#include <QList>
#include <QString>

// A day the rules of a region give in a year.
struct TComputedHoliday {
    QDate date;
    QString nameDe;
    QString nameEn;
    bool isPublic = true;
    bool substitute = false; // the day off for a holiday on a weekend

    QString name(bool english) const { return english ? nameEn : nameDe; }
};

// The days of the year in the region (a code of the country or the country itself), in
// date order; each rule is evaluated in a bounded number of steps. A region holds the
// rules of the regions above it (DE-BY-AUGSBURG those of DE-BY); the country code stands
// for no region at all.
QList<TComputedHoliday> ComputeHolidays(const TCountryRules &country, const QString &region,
                                        int year);
