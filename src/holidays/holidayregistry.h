#pragma once

#include "holidays/holidaycalendar.h"
#include "holidays/holidayrules.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of every country in a folder (one "*.rules" file each), read once.
class THolidayRegistry {
public:
    THolidayRegistry() = default;
    explicit THolidayRegistry(const QString &folder);

    // The shipped rules: the folder set at start (SetSharedFolder), read on first use.
    static const THolidayRegistry &Shared();
    static void SetSharedFolder(const QString &folder);

    // Countries in the order of their German names.
    const QList<TCountryRules> &countries() const { return m_countries; }
    // The country a region code belongs to (DE-BY: Germany); null when none.
    const TCountryRules *countryOf(const QString &region) const;
    // A country or region code the rules know.
    bool knows(const QString &region) const;
    // Known codes nearest to an unknown one, the nearest first: every code as near as the
    // nearest, and at least `count`.
    QStringList closestCodes(const QString &unknown, int count = 3) const;
    // "Bayern" / "Bavaria", "Deutschland" / "Germany"; the code itself when unknown.
    QString regionName(const QString &region, bool english) const;
    // Every line of the files that could not be taken, and files that could not be read.
    const QList<THolidayRuleProblem> &problems() const { return m_problems; }

    // The region's days of the year; none for an empty or unknown region.
    QList<TComputedHoliday> holidays(const QString &region, int year) const;

private:
    QList<TCountryRules> m_countries;
    QList<THolidayRuleProblem> m_problems;
};
