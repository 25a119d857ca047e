#pragma once

#include "holidays/holidaycalendar.h"
#include "holidays/holidayrules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>

// The rules of every country in a folder (one "*.rules" file each), read once, when first
// asked for (on any thread): a window comes up without reading them.
class THolidayRegistry {
public:
    THolidayRegistry() = default; // knows no country
    explicit THolidayRegistry(const QString &folder) : m_folder(folder) {}
    THolidayRegistry(const THolidayRegistry &) = delete;
    THolidayRegistry &operator=(const THolidayRegistry &) = delete;

    // Countries in the order of their German names.
    const QList<TCountryRules> &countries() const;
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
    const QList<THolidayRuleProblem> &problems() const;

    // The region's days of the year; none for an empty or unknown region.
    QList<TComputedHoliday> holidays(const QString &region, int year) const;

private:
    void read() const;
    void readFolder() const;
    const TCountryRules *readCountryOf(const QString &region) const;

    QString m_folder;
    mutable std::once_flag m_read;
    mutable QList<TCountryRules> m_countries;
    mutable QList<THolidayRuleProblem> m_problems;
};
