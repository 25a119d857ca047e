#!/usr/bin/env python3
"""Public holidays of Luxembourg for a region and years, written from the law (not from
data/holidays/lu.rules), to check that file year by year.

Usage: lu_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]
Prints "YYYY-MM-DD;German name" lines sorted by date, public holidays only unless --all
is given (named days that are no days off then end in ";notable").

Law: Code du travail art. L.232-2; Europe Day (9 May) from 2019 (loi du 25 avril 2019).
"""
import datetime
import sys

from refcommon import SUN, easter_sunday as easter, nth_weekday

REGIONS = {
    "LU", "LU-CA", "LU-CL", "LU-DI", "LU-EC", "LU-ES", "LU-GR", "LU-LU", "LU-ME", "LU-RD",
    "LU-RM", "LU-VD", "LU-WI",
}

def nth_sunday(year, month, n):
    return nth_weekday(year, month, SUN, n)


def last_sunday(year, month):
    return nth_weekday(year, month, SUN, -1)


def holidays(region, year):
    e = easter(year)
    days = lambda n: e + datetime.timedelta(days=n)
    date = lambda m, d: datetime.date(year, m, d)
    public = [
        (date(1, 1), "Neujahr"),
        (days(1), "Ostermontag"),
        (date(5, 1), "Tag der Arbeit"),
        (days(39), "Christi Himmelfahrt"),
        (days(50), "Pfingstmontag"),
        (date(6, 23), "Nationalfeiertag"),
        (date(8, 15), "Mariä Himmelfahrt"),
        (date(11, 1), "Allerheiligen"),
        (date(12, 25), "Erster Weihnachtstag"),
        (date(12, 26), "Zweiter Weihnachtstag"),
    ]
    if year >= 2019:
        public.append((date(5, 9), "Europatag"))
    notable = [
        (days(-2), "Karfreitag"),
        (e, "Ostersonntag"),
        (days(49), "Pfingstsonntag"),
        (date(11, 2), "Allerseelen"),
        (date(12, 6), "Nikolaustag"),
        (date(12, 24), "Heiligabend"),
    ]
    return public, notable


def main(argv):
    args = [a for a in argv if a != "--all"]
    show_all = len(args) != len(argv)
    if len(args) not in (2, 3) or args[0] not in REGIONS:
        sys.exit("usage: lu_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]")
    first = int(args[1])
    last = int(args[2]) if len(args) == 3 else first
    for year in range(first, last + 1):
        public, notable = holidays(args[0], year)
        lines = [(d, n, "") for d, n in public]
        if show_all:
            lines += [(d, n, ";notable") for d, n in notable]
        for d, n, suffix in sorted(lines, key=lambda x: x[0]):
            print(f"{d.isoformat()};{n}{suffix}")


if __name__ == "__main__":
    main(sys.argv[1:])
