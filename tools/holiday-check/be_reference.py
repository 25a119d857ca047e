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

REGIONS = {"BE", "BE-BRU", "BE-VLG", "BE-WAL", "BE-WAL-DG"}

def easter(year):
    """Gregorian Easter Sunday (anonymous Gregorian algorithm)."""
    a = year % 19
    b, c = divmod(year, 100)
    d, e = divmod(b, 4)
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = divmod(c, 4)
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    month, day = divmod(h + l - 7 * m + 114, 31)
    return datetime.date(year, month, day + 1)


def nth_sunday(year, month, n):
    first = datetime.date(year, month, 1)
    return first + datetime.timedelta(days=(6 - first.weekday()) % 7 + 7 * (n - 1))


def last_sunday(year, month):
    nxt = datetime.date(year + month // 12, month % 12 + 1, 1)
    last = nxt - datetime.timedelta(days=1)
    return last - datetime.timedelta(days=(last.weekday() + 1) % 7)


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
