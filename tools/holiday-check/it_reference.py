#!/usr/bin/env python3
"""Public holidays of Italy for a region and years, written from the law (not from
data/holidays/it.rules), to check that file year by year.

Usage: it_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]
Prints "YYYY-MM-DD;German name" lines sorted by date, public holidays only unless --all
is given (named days that are no days off then end in ";notable").

Law: legge 260/1949 as changed by legge 54/1977, D.P.R. 792/1985 (Epiphany from 1986),
legge 336/2000 (2 June from 2001), D.L. 5/2011 (17 March 2011), legge 151/2025
(4 October from 2026); Whit Monday in the province of Bolzano.
"""
import datetime
import sys

from refcommon import SUN, easter_sunday as easter, nth_weekday

REGIONS = {
    "IT", "IT-21", "IT-23", "IT-25", "IT-32", "IT-BZ", "IT-TN", "IT-34", "IT-36", "IT-42",
    "IT-45", "IT-52", "IT-55", "IT-57", "IT-62", "IT-65", "IT-67", "IT-72", "IT-75",
    "IT-77", "IT-78", "IT-82", "IT-88",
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
        (e, "Ostersonntag"),
        (days(1), "Ostermontag"),
        (date(4, 25), "Tag der Befreiung"),
        (date(5, 1), "Tag der Arbeit"),
        (date(8, 15), "Mariä Himmelfahrt"),
        (date(11, 1), "Allerheiligen"),
        (date(12, 8), "Mariä Empfängnis"),
        (date(12, 25), "Weihnachten"),
        (date(12, 26), "Stephanstag"),
    ]
    if year >= 1986:
        public.append((date(1, 6), "Heilige Drei Könige"))
    if year >= 2001:
        public.append((date(6, 2), "Tag der Republik"))
    elif year >= 1977:  # held on the first Sunday of June
        public.append((nth_sunday(year, 6, 1), "Tag der Republik"))
    if year >= 2026:
        public.append((date(10, 4), "Hl. Franz von Assisi"))
    if year == 2011:
        public.append((date(3, 17), "150 Jahre Einheit Italiens"))
    if region == "IT-BZ":
        public.append((days(50), "Pfingstmontag"))
    notable = [
        (date(2, 14), "Valentinstag"),
        (days(-47), "Faschingsdienstag"),
        (date(3, 8), "Internationaler Frauentag"),
        (date(3, 19), "Vatertag (Josefstag)"),
        (nth_sunday(year, 5, 2), "Muttertag"),
        (date(11, 2), "Allerseelen"),
        (date(11, 4), "Tag der Einheit und der Streitkräfte"),
        (date(12, 24), "Heiligabend"),
    ]
    return public, notable


def main(argv):
    args = [a for a in argv if a != "--all"]
    show_all = len(args) != len(argv)
    if len(args) not in (2, 3) or args[0] not in REGIONS:
        sys.exit("usage: it_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]")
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
