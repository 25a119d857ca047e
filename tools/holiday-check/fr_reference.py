#!/usr/bin/env python3
"""Public holidays of France for a region and years, written from the law (not from
data/holidays/fr.rules), to check that file year by year.

Usage: fr_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]
Prints "YYYY-MM-DD;German name" lines sorted by date, public holidays only unless --all
is given (named days that are no days off then end in ";notable").

Law: Code du travail L3133-1 (national list), L3134-13 (Alsace-Moselle), L3422-2 with
loi 83-550 and décret 83-1003 as changed by décret 2012-553 (abolition of slavery
overseas), CASF D215-1 (Fête des mères).
"""
import datetime
import sys

from refcommon import SUN, easter_sunday as easter, nth_weekday

REGIONS = {
    "FR", "FR-ARA", "FR-BFC", "FR-BRE", "FR-CVL", "FR-20R", "FR-GES", "FR-HDF", "FR-IDF",
    "FR-NOR", "FR-NAQ", "FR-OCC", "FR-PDL", "FR-PAC", "FR-57", "FR-67", "FR-68", "FR-GP",
    "FR-GF", "FR-MQ", "FR-RE", "FR-YT", "FR-BL", "FR-MF", "FR-PM",
}
ALSACE_MOSELLE = {"FR-57", "FR-67", "FR-68"}


def nth_sunday(year, month, n):
    return nth_weekday(year, month, SUN, n)


def last_sunday(year, month):
    return nth_weekday(year, month, SUN, -1)


def abolition_day(region, year):
    if region == "FR-YT":
        return datetime.date(year, 4, 27)
    if region == "FR-MQ":
        return datetime.date(year, 5, 22)
    if region == "FR-GP":
        return datetime.date(year, 5, 27)
    if region == "FR-GF":
        return datetime.date(year, 6, 10)
    if region == "FR-RE":
        return datetime.date(year, 12, 20)
    if region == "FR-BL":  # own date from décret 2012-553
        return datetime.date(year, 10, 9) if year >= 2012 else datetime.date(year, 5, 27)
    if region == "FR-MF":  # 28 May since 2018
        return datetime.date(year, 5, 28) if year >= 2018 else datetime.date(year, 5, 27)
    return None


def holidays(region, year):
    e = easter(year)
    days = lambda n: e + datetime.timedelta(days=n)
    public = [
        (datetime.date(year, 1, 1), "Neujahr"),
        (days(1), "Ostermontag"),
        (datetime.date(year, 5, 1), "Tag der Arbeit"),
        (datetime.date(year, 5, 8), "Tag des Sieges 1945"),
        (days(39), "Christi Himmelfahrt"),
        (days(50), "Pfingstmontag"),
        (datetime.date(year, 7, 14), "Nationalfeiertag"),
        (datetime.date(year, 8, 15), "Mariä Himmelfahrt"),
        (datetime.date(year, 11, 1), "Allerheiligen"),
        (datetime.date(year, 11, 11), "Waffenstillstand 1918"),
        (datetime.date(year, 12, 25), "Weihnachten"),
    ]
    if region in ALSACE_MOSELLE:
        public += [(days(-2), "Karfreitag"), (datetime.date(year, 12, 26), "Stephanstag")]
    abolition = abolition_day(region, year)
    if abolition:
        public.append((abolition, "Abschaffung der Sklaverei"))

    mothers = last_sunday(year, 5)
    if mothers == days(49):
        mothers = nth_sunday(year, 6, 1)
    notable = [
        (datetime.date(year, 2, 14), "Valentinstag"),
        (e, "Ostersonntag"),
        (days(49), "Pfingstsonntag"),
        (mothers, "Muttertag"),
        (nth_sunday(year, 6, 3), "Vatertag"),
    ]
    if region == "FR-GP":
        notable.append((datetime.date(year, 7, 21), "Victor-Schœlcher-Tag"))
    return public, notable


def main(argv):
    args = [a for a in argv if a != "--all"]
    show_all = len(args) != len(argv)
    if len(args) not in (2, 3) or args[0] not in REGIONS:
        sys.exit("usage: fr_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]")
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
