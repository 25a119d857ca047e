#!/usr/bin/env python3
"""The United Kingdom's bank and public holidays from the law, to check
data/holidays/gb.rules.

Banking and Financial Dealings Act 1971, Schedule 1, with the days added every year by
Royal Proclamation and the St Andrew's Day Bank Holiday (Scotland) Act 2007:
  England and Wales: New Year's Day, Good Friday, Easter Monday, first Monday in May,
    last Monday in May, last Monday in August, Christmas Day, Boxing Day.
  Northern Ireland: the same, and 17 March and 12 July.
  Scotland: New Year's Day, 2 January, Good Friday, first Monday in May, last Monday in
    May, first Monday in August, 30 November (from 2007), Christmas Day, Boxing Day.
  Days moved or added once by proclamation (UK-wide).
A holiday on a Saturday or Sunday stays marked; the day off it gives is taken as the
proclamations set it, case by case below. GB alone gives the UK-wide days.
"""

import datetime

from refcommon import MON, SAT, SUN, easter_sunday, next_monday, nth_weekday, run

REGIONS = {"GB", "GB-ENG", "GB-WLS", "GB-SCT", "GB-NIR"}
SUBSTITUTE = " (Ersatztag)"

# Moved days: year -> (the rule's usual name, the day it moved to).
EARLY_MAY_MOVED = {1995: datetime.date(1995, 5, 8), 2020: datetime.date(2020, 5, 8)}
SPRING_MOVED = {2002: datetime.date(2002, 6, 4), 2012: datetime.date(2012, 6, 4),
                2022: datetime.date(2022, 6, 2)}
ONE_OFF = {
    datetime.date(1995, 5, 8): "Maifeiertag (VE-Day)",
    datetime.date(2020, 5, 8): "Maifeiertag (VE-Day)",
    datetime.date(1999, 12, 31): "Millenniumsfeiertag",
    datetime.date(2002, 6, 3): "Goldenes Thronjubiläum",
    datetime.date(2011, 4, 29): "Königliche Hochzeit",
    datetime.date(2012, 6, 5): "Diamantenes Thronjubiläum",
    datetime.date(2022, 6, 3): "Platin-Thronjubiläum",
    datetime.date(2022, 9, 19): "Staatsbegräbnis von Königin Elisabeth II.",
    datetime.date(2023, 5, 8): "Krönung von König Charles III.",
}


def weekend(day):
    return day.weekday() in (SAT, SUN)


def new_year_days(year, scotland):
    """1 January (and in Scotland 2 January) with the days off for them."""
    jan = lambda d: datetime.date(year, 1, d)
    days = [(jan(1), "Neujahr", True)]
    if not scotland:
        # 1 January on a Saturday: Monday 3; on a Sunday: Monday 2.
        if weekend(jan(1)):
            days.append((next_monday(jan(1)), "Neujahr" + SUBSTITUTE, True))
        return days
    days.append((jan(2), "2. Januar", True))
    weekday = jan(1).weekday()
    if weekday == SAT:    # 1 Sat, 2 Sun: Monday 3 and Tuesday 4
        days += [(jan(3), "Neujahr" + SUBSTITUTE, True), (jan(4), "2. Januar" + SUBSTITUTE, True)]
    elif weekday == SUN:  # 1 Sun, 2 Mon: New Year's Day on Tuesday 3
        days.append((jan(3), "Neujahr" + SUBSTITUTE, True))
    elif weekday == 4:    # 1 Fri, 2 Sat: Monday 4
        days.append((jan(4), "2. Januar" + SUBSTITUTE, True))
    return days


def christmas_days(year):
    dec = lambda d: datetime.date(year, 12, d)
    days = [(dec(25), "1. Weihnachtstag", True), (dec(26), "2. Weihnachtstag", True)]
    weekday = dec(25).weekday()
    if weekday == SAT:    # 25 Sat, 26 Sun: Monday 27 and Tuesday 28
        days += [(dec(27), "1. Weihnachtstag" + SUBSTITUTE, True),
                 (dec(28), "2. Weihnachtstag" + SUBSTITUTE, True)]
    elif weekday == SUN:  # 25 Sun, 26 Mon (Boxing Day): Christmas on Tuesday 27
        days.append((dec(27), "1. Weihnachtstag" + SUBSTITUTE, True))
    elif weekday == 4:    # 25 Fri, 26 Sat: Monday 28
        days.append((dec(28), "2. Weihnachtstag" + SUBSTITUTE, True))
    return days


def with_monday_after(day, name):
    """A day that, on a Saturday or Sunday, gives the Monday after it."""
    days = [(day, name, True)]
    if weekend(day):
        days.append((next_monday(day), name + SUBSTITUTE, True))
    return days


def holidays(region, year):
    scotland = region == "GB-SCT"
    easter = easter_sunday(year)
    days = new_year_days(year, scotland)
    days.append((easter - datetime.timedelta(days=2), "Karfreitag", True))
    if year not in EARLY_MAY_MOVED:
        days.append((nth_weekday(year, 5, MON, 1), "Maifeiertag", True))
    spring = SPRING_MOVED.get(year, nth_weekday(year, 5, MON, -1))
    days.append((spring, "Frühlingsfeiertag", True))
    days += [(day, name, True) for day, name in ONE_OFF.items() if day.year == year]
    days += christmas_days(year)
    if region in ("GB-ENG", "GB-WLS", "GB-NIR"):
        days.append((easter + datetime.timedelta(days=1), "Ostermontag", True))
        days.append((nth_weekday(year, 8, MON, -1), "Sommerfeiertag", True))
    if scotland:
        days.append((nth_weekday(year, 8, MON, 1), "Sommerfeiertag", True))
        if year >= 2007:
            days += with_monday_after(datetime.date(year, 11, 30), "Andreastag")
    if region == "GB-NIR":
        days += with_monday_after(datetime.date(year, 3, 17), "St. Patrick's Day")
        days += with_monday_after(datetime.date(year, 7, 12), "Schlacht am Boyne")

    days += [
        (datetime.date(year, 2, 14), "Valentinstag", False),
        (easter - datetime.timedelta(days=47), "Faschingsdienstag", False),
        (easter - datetime.timedelta(weeks=3), "Muttertag", False),
        (easter, "Ostersonntag", False),
        (nth_weekday(year, 6, SUN, 3), "Vatertag", False),
        (nth_weekday(year, 11, SUN, 2), "Gedenksonntag", False),
        (datetime.date(year, 12, 24), "Heiligabend", False),
        (datetime.date(year, 12, 31), "Silvester", False),
    ]
    if region == "GB-WLS":
        days.append((datetime.date(year, 3, 1), "Davidstag", False))
    if region == "GB-ENG":
        days.append((datetime.date(year, 4, 23), "Georgstag", False))
    if scotland and year <= 2006:
        days.append((datetime.date(year, 11, 30), "Andreastag", False))
    return days


if __name__ == "__main__":
    run(holidays, REGIONS)
