#!/usr/bin/env python3
"""The United States' federal holidays from the law, to check data/holidays/us.rules.

5 U.S.C. 6103(a): New Year's Day, Martin Luther King Jr.'s birthday (third Monday in
January, from 1986), Washington's Birthday (third Monday in February), Memorial Day
(last Monday in May), Juneteenth (19 June, from 2021), Independence Day, Labor Day (first
Monday in September), Columbus Day (second Monday in October), Veterans Day (11
November), Thanksgiving Day (fourth Thursday in November), Christmas Day.
6103(b) and Executive Order 11582: a holiday on a Saturday is observed the Friday
before, on a Sunday the Monday after; both days are given. Only the country, no states.
"""

import datetime

from refcommon import MON, SAT, SUN, THU, easter_sunday, nth_weekday, run

REGIONS = {"US"}
OBSERVED = " (Ersatztag)"


def with_observed(day, name):
    days = [(day, name, True)]
    if day.weekday() == SAT:
        days.append((day - datetime.timedelta(days=1), name + OBSERVED, True))
    elif day.weekday() == SUN:
        days.append((day + datetime.timedelta(days=1), name + OBSERVED, True))
    return days


def holidays(region, year):
    days = []
    # New Year's Day of the next year may be observed on 31 December of this one.
    for new_year in (year, year + 1):
        days += with_observed(datetime.date(new_year, 1, 1), "Neujahr")
    if year >= 1986:
        days.append((nth_weekday(year, 1, MON, 3), "Martin-Luther-King-Tag", True))
    days.append((nth_weekday(year, 2, MON, 3), "Presidents' Day", True))
    days.append((nth_weekday(year, 5, MON, -1), "Memorial Day", True))
    if year >= 2021:
        days += with_observed(datetime.date(year, 6, 19), "Juneteenth")
    days += with_observed(datetime.date(year, 7, 4), "Unabhängigkeitstag")
    days.append((nth_weekday(year, 9, MON, 1), "Labor Day", True))
    days.append((nth_weekday(year, 10, MON, 2), "Columbus Day", True))
    days += with_observed(datetime.date(year, 11, 11), "Veteranentag")
    days.append((nth_weekday(year, 11, THU, 4), "Thanksgiving", True))
    days += with_observed(datetime.date(year, 12, 25), "Weihnachten")
    days += [
        (datetime.date(year, 2, 14), "Valentinstag", False),
        (datetime.date(year, 3, 17), "St. Patrick's Day", False),
        (easter_sunday(year), "Ostersonntag", False),
        (nth_weekday(year, 5, SUN, 2), "Muttertag", False),
        (nth_weekday(year, 6, SUN, 3), "Vatertag", False),
        (datetime.date(year, 10, 31), "Halloween", False),
        (datetime.date(year, 12, 24), "Heiligabend", False),
        (datetime.date(year, 12, 31), "Silvester", False),
    ]
    return days


if __name__ == "__main__":
    run(holidays, REGIONS)
