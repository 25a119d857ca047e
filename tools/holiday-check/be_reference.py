#!/usr/bin/env python3
"""Public holidays of Belgium for a region and years, written from the law (not from
data/holidays/be.rules), to check that file year by year.

Usage: be_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]
Prints "YYYY-MM-DD;German name" lines sorted by date, public holidays only unless --all
is given (named days that are no days off then end in ";notable").

Law: loi du 4 janvier 1974 and arrêté royal du 18 avril 1974 (ten legal holidays); the
Communities' and Regions' own days are no legal holidays.
"""
import datetime
import sys

from refcommon import SUN, easter_sunday as easter, nth_weekday

REGIONS = {"BE", "BE-BRU", "BE-VLG", "BE-WAL", "BE-WAL-DG"}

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
        (date(7, 21), "Nationalfeiertag"),
        (date(8, 15), "Mariä Himmelfahrt"),
        (date(11, 1), "Allerheiligen"),
        (date(11, 11), "Waffenstillstand"),
        (date(12, 25), "Weihnachten"),
    ]
    notable = [
        (e, "Ostersonntag"),
        (days(49), "Pfingstsonntag"),
        (nth_sunday(year, 5, 2), "Muttertag"),
        (nth_sunday(year, 6, 2), "Vatertag"),
        (date(11, 2), "Allerseelen"),
        (date(11, 15), "Königsfest"),
        (date(12, 6), "Nikolaustag"),
    ]
    # Communities: Flemish in Flanders and Brussels, French in Wallonia (but for the
    # German-speaking part) and Brussels, German-speaking in its own part.
    flemish = region in ("BE-VLG", "BE-BRU")
    french = region in ("BE-WAL", "BE-BRU")
    walloon = region in ("BE-WAL", "BE-WAL-DG")
    if flemish:
        notable.append((date(7, 11), "Feiertag der Flämischen Gemeinschaft"))
    if french:
        notable.append((date(9, 27), "Feiertag der Französischen Gemeinschaft"))
    if region == "BE-WAL-DG":
        notable.append((date(11, 15), "Tag der Deutschsprachigen Gemeinschaft"))
    if walloon:
        notable.append((nth_sunday(year, 9, 3), "Fest der Wallonie"))
    if region == "BE-BRU":
        notable.append((date(5, 8), "Irisfest"))
    return public, notable


def main(argv):
    args = [a for a in argv if a != "--all"]
    show_all = len(args) != len(argv)
    if len(args) not in (2, 3) or args[0] not in REGIONS:
        sys.exit("usage: be_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]")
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
