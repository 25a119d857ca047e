#!/usr/bin/env python3
"""Public holidays of the Netherlands for a region and years, written from the law (not
from data/holidays/nl.rules), to check that file year by year.

Usage: nl_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]
Prints "YYYY-MM-DD;German name" lines sorted by date, public holidays only unless --all
is given (named days that are no days off then end in ";notable").

Law: Algemene termijnenwet art. 3; the King's (Queen's) birthday on 30 April until 2013
and 27 April from 2014, on the Saturday before when it is a Sunday; 5 May every year
since 1990; Grondwet art. 65 (Prinsjesdag).
"""
import datetime
import sys

from refcommon import SUN, easter_sunday as easter, nth_weekday

REGIONS = {
    "NL", "NL-DR", "NL-FL", "NL-FR", "NL-GE", "NL-GR", "NL-LI", "NL-NB", "NL-NH", "NL-OV",
    "NL-UT", "NL-ZE", "NL-ZH",
}

def nth_sunday(year, month, n):
    return nth_weekday(year, month, SUN, n)


def last_sunday(year, month):
    return nth_weekday(year, month, SUN, -1)


def holidays(region, year):
    e = easter(year)
    days = lambda n: e + datetime.timedelta(days=n)
    date = lambda m, d: datetime.date(year, m, d)
    royal = date(4, 30) if year <= 2013 else date(4, 27)
    if royal.weekday() == 6:  # a Sunday: the Saturday before
        royal -= datetime.timedelta(days=1)
    public = [
        (date(1, 1), "Neujahr"),
        (e, "Ostersonntag"),
        (days(1), "Ostermontag"),
        (royal, "Königinnentag" if year <= 2013 else "Königstag"),
        (days(39), "Christi Himmelfahrt"),
        (days(49), "Pfingstsonntag"),
        (days(50), "Pfingstmontag"),
        (date(12, 25), "Erster Weihnachtstag"),
        (date(12, 26), "Zweiter Weihnachtstag"),
    ]
    if year >= 1990:  # every year since 1990 (every fifth year before)
        public.append((date(5, 5), "Befreiungstag"))
    notable = [
        (date(2, 14), "Valentinstag"),
        (days(-2), "Karfreitag"),
        (date(5, 4), "Totengedenken"),
        (nth_weekday(year, 5, 6, 2), "Muttertag"),
        (nth_weekday(year, 6, 6, 3), "Vatertag"),
        (nth_weekday(year, 9, 1, 3), "Prinsjesdag"),
        (date(12, 5), "Nikolausabend"),
    ]
    return public, notable


def main(argv):
    args = [a for a in argv if a != "--all"]
    show_all = len(args) != len(argv)
    if len(args) not in (2, 3) or args[0] not in REGIONS:
        sys.exit("usage: nl_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]")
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
