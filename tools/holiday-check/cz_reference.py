#!/usr/bin/env python3
"""Czechia's holidays from the law, to check data/holidays/cz.rules.

From 9 August 2000 zákon č. 245/2000 Sb.: státní svátky 1 January, 8 May, 5 July,
6 July, 28 September, 28 October, 17 November; ostatní svátky 1 January, Easter Monday,
1 May, 24, 25 and 26 December, and Good Friday from 2016 (zákon č. 359/2015 Sb.).
Before: zákon č. 93/1951 Sb. as amended in 1990 (167/1990 Sb.: 9 May, 5 July, 28 October,
1 January, Easter Monday, 1 May, 24-26 December; ČNR 204/1990 Sb.: 6 July) and in 1991
(the liberation day on 8 May instead of 9 May, from 1992). No substitute days. The
regions share the national days.
"""

import datetime

from refcommon import SUN, easter_sunday, nth_weekday, run

REGIONS = {"CZ", "CZ-10", "CZ-20", "CZ-31", "CZ-32", "CZ-41", "CZ-42", "CZ-51", "CZ-52",
           "CZ-53", "CZ-63", "CZ-64", "CZ-71", "CZ-72", "CZ-80"}


def holidays(region, year):
    easter = easter_sunday(year)
    good_friday = easter - datetime.timedelta(days=2)

    def fixed(month, day):
        return datetime.date(year, month, day)

    new_year = "Neujahr"
    if year >= 2001:  # the name of zákon č. 245/2000 Sb., in force from 9 August 2000
        new_year += ", Tag der Erneuerung des tschechischen Staates"
    days = [
        (fixed(1, 1), new_year, True),
        (good_friday, "Karfreitag", year >= 2016),
        (easter + datetime.timedelta(days=1), "Ostermontag", True),
        (fixed(5, 1), "Tag der Arbeit", True),
        (fixed(5, 9) if year <= 1991 else fixed(5, 8), "Tag der Befreiung", True),
        (fixed(7, 5), "Tag der Slawenapostel Kyrill und Method", True),
        (fixed(7, 6), "Jan-Hus-Tag", True),
        (fixed(10, 28), "Gründungstag der Tschechoslowakei", True),
        (fixed(12, 24), "Heiligabend", True),
        (fixed(12, 25), "1. Weihnachtstag", True),
        (fixed(12, 26), "2. Weihnachtstag", True),
    ]
    if year >= 2000:
        days.append((fixed(9, 28), "Tag der tschechischen Staatlichkeit", True))
    # 17 November: a working významný den up to 1999, a státní svátek from 2000.
    days.append((fixed(11, 17), "Tag des Kampfes für Freiheit und Demokratie", year >= 2000))
    days += [
        (easter, "Ostersonntag", False),
        (fixed(4, 30), "Walpurgisnacht", False),
        (nth_weekday(year, 5, SUN, 2), "Muttertag", False),
        (fixed(12, 31), "Silvester", False),
    ]
    return days


if __name__ == "__main__":
    run(holidays, REGIONS)
