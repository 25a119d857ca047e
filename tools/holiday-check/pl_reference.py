#!/usr/bin/env python3
"""Poland's holidays from the law, to check data/holidays/pl.rules.

Public: the days off of the ustawa o dniach wolnych od pracy (1951) as amended:
1 January; 6 January from 2011; Easter Sunday and Monday; 1 May; 3 May (restored 1990);
Pentecost Sunday; Corpus Christi; 15 August; 1 November; 11 November; 24 December from
2025; 25 and 26 December; and once 12 November 2018 (ustawa z 9 listopada 2018). No
substitute days with a date (Kodeks pracy art. 130 § 2 leaves the day to the employer).
The voivodeships share the national days.
"""

import datetime

from refcommon import easter_sunday, run

REGIONS = {"PL"} | {"PL-%02d" % n for n in range(2, 33, 2)}


def holidays(region, year):
    easter = easter_sunday(year)

    def fixed(month, day):
        return datetime.date(year, month, day)

    days = [
        (fixed(1, 1), "Neujahr", True),
        (easter, "Ostersonntag", True),
        (easter + datetime.timedelta(days=1), "Ostermontag", True),
        (fixed(5, 1), "Tag der Arbeit", True),
        (fixed(5, 3), "Verfassungstag", True),
        (easter + datetime.timedelta(weeks=7), "Pfingstsonntag", True),
        # Boże Ciało: the Thursday after Trinity Sunday (Pentecost + 7 days).
        (easter + datetime.timedelta(weeks=8, days=4), "Fronleichnam", True),
        (fixed(8, 15), "Mariä Himmelfahrt", True),
        (fixed(11, 1), "Allerheiligen", True),
        (fixed(11, 11), "Unabhängigkeitstag", True),
        (fixed(12, 25), "1. Weihnachtstag", True),
        (fixed(12, 26), "2. Weihnachtstag", True),
        (fixed(12, 24), "Heiligabend", year >= 2025),
    ]
    if year >= 2011:
        days.append((fixed(1, 6), "Heilige Drei Könige", True))
    if year == 2018:
        days.append((fixed(11, 12), "Hundert Jahre Unabhängigkeit", True))
    days += [
        # Tłusty czwartek: the Thursday before Ash Wednesday.
        (easter - datetime.timedelta(days=46) - datetime.timedelta(days=6),
         "Fetter Donnerstag", False),
        (fixed(3, 8), "Frauentag", False),
        (fixed(5, 26), "Muttertag", False),
        (fixed(11, 2), "Allerseelen", False),
        (fixed(12, 31), "Silvester", False),
    ]
    return days


if __name__ == "__main__":
    run(holidays, REGIONS)
