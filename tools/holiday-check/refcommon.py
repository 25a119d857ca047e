"""Shared date helpers of the holiday reference scripts.

The reference scripts compute a country's holidays straight from its laws, without
reading any rules file, so that the rules files can be checked against them:
    python3 tools/holiday-check/<cc>_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]
prints "YYYY-MM-DD;German name" lines (";notable" added to the named days that are no
holidays, which only --all prints), sorted.
"""

import datetime
import sys

ONE_DAY = datetime.timedelta(days=1)
MON, TUE, WED, THU, FRI, SAT, SUN = range(7)


def easter_sunday(year):
    """Gregorian Easter Sunday (the anonymous Gregorian algorithm, Meeus/Jones/Butcher)."""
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


def nth_weekday(year, month, weekday, n):
    """The n-th (1-5) weekday of the month; n = -1 for the last one."""
    if n > 0:
        day = datetime.date(year, month, 1)
        while day.weekday() != weekday:
            day += ONE_DAY
        return day + datetime.timedelta(weeks=n - 1)
    day = datetime.date(year + month // 12, month % 12 + 1, 1) - ONE_DAY
    while day.weekday() != weekday:
        day -= ONE_DAY
    return day


def next_monday(day):
    day += ONE_DAY
    while day.weekday() != MON:
        day += ONE_DAY
    return day


def run(compute, regions):
    """Command line: compute(region, year) gives (date, German name, is_public) triples;
    the days of other years it gives are left out."""
    args = [a for a in sys.argv[1:] if a != "--all"]
    show_all = len(args) != len(sys.argv) - 1
    if len(args) not in (2, 3) or args[0] not in regions:
        sys.exit("usage: %s REGION FIRST_YEAR [LAST_YEAR] [--all]; regions: %s"
                 % (sys.argv[0], " ".join(sorted(regions))))
    first = int(args[1])
    last = int(args[2]) if len(args) == 3 else first
    for year in range(first, last + 1):
        lines = []
        for day, name, public in compute(args[0], year):
            if day.year != year or not (public or show_all):
                continue
            lines.append("%s;%s%s" % (day.isoformat(), name, "" if public else ";notable"))
        for line in sorted(lines):
            print(line)
