#!/usr/bin/env python3
"""Holidays of Austria or an Austrian state for a range of years, computed straight from the laws.

Independent of data/holidays/at.rules: used to check that file year by year.

    at_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]

REGION is AT (the whole country) or a state such as AT-9.

prints "YYYY-MM-DD;Name" for each public holiday, sorted; with --all also the named days
that are no days off, as "YYYY-MM-DD;Name;notable".

The laws followed:
  - Arbeitsruhegesetz § 7 (2) / Feiertagsruhegesetz 1957 § 1 (1): thirteen public holidays,
    federal law, the same in every state and unchanged since 1967.
  - Good Friday was a day off only for Protestants, Old Catholics and Methodists until 2018
    (repealed in 2019): never a day off for everyone, so a named day.
  - The patron saints' days of the states and Carinthia's 10 October are state law: free
    for schools and state offices, not for everyone, so named days. Upper Austria kept
    St. Leopold (15 November) until 2003 and St. Florian (4 May) from 2004.
  - AT alone: the thirteen federal holidays and the named days of the whole country; no
    patron saint's day, each being one state's only.
"""

import datetime
import sys

from refcommon import SUN, easter_sunday, nth_weekday

STATES = {"1", "2", "3", "4", "5", "6", "7", "8", "9"}


def nth_sunday(year, month, n):
    return nth_weekday(year, month, SUN, n)


def holidays(region, year):
    """List of (date, name, notable) for AT or a region code such as AT-9."""
    parts = region.split("-")
    if region != "AT" and (len(parts) != 2 or parts[0] != "AT" or parts[1] not in STATES):
        raise SystemExit("unknown region " + region)
    state = int(parts[1]) if len(parts) == 2 else None  # None: the whole country

    E = easter_sunday(year)
    day = lambda m, d: datetime.date(year, m, d)
    after_easter = lambda n: E + datetime.timedelta(days=n)
    out = []
    pub = lambda d, name: out.append((d, name, False))
    named = lambda d, name: out.append((d, name, True))

    pub(day(1, 1), "Neujahr")
    pub(day(1, 6), "Heilige Drei Könige")
    pub(after_easter(1), "Ostermontag")
    pub(day(5, 1), "Staatsfeiertag")
    pub(after_easter(39), "Christi Himmelfahrt")
    pub(after_easter(50), "Pfingstmontag")
    pub(after_easter(60), "Fronleichnam")
    pub(day(8, 15), "Mariä Himmelfahrt")
    pub(day(10, 26), "Nationalfeiertag")
    pub(day(11, 1), "Allerheiligen")
    pub(day(12, 8), "Mariä Empfängnis")
    pub(day(12, 25), "Christtag")
    pub(day(12, 26), "Stefanitag")

    # Patron saints (1 Burgenland, 2 Kärnten, 3 Niederösterreich, 4 Oberösterreich,
    # 5 Salzburg, 6 Steiermark, 7 Tirol, 8 Vorarlberg, 9 Wien).
    if state in (2, 6, 7, 8):
        named(day(3, 19), "Hl. Josef")
    if state == 4 and year >= 2004:
        named(day(5, 4), "Hl. Florian")
    if state == 5:
        named(day(9, 24), "Hl. Rupert")
    if state == 2:
        named(day(10, 10), "Tag der Volksabstimmung")
    if state == 1:
        named(day(11, 11), "Hl. Martin")
    if state in (3, 9) or (state == 4 and year <= 2003):
        named(day(11, 15), "Hl. Leopold")

    named(day(2, 14), "Valentinstag")
    named(after_easter(-47), "Faschingsdienstag")
    named(after_easter(-2), "Karfreitag")
    named(E, "Ostersonntag")
    named(nth_sunday(year, 5, 2), "Muttertag")
    named(after_easter(49), "Pfingstsonntag")
    named(nth_sunday(year, 6, 2), "Vatertag")
    named(day(11, 2), "Allerseelen")
    named(day(12, 24), "Heiliger Abend")
    named(day(12, 31), "Silvester")
    return out


def main(argv):
    args = [a for a in argv[1:] if a != "--all"]
    show_all = "--all" in argv[1:]
    if len(args) not in (2, 3):
        raise SystemExit("usage: at_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]")
    first = int(args[1])
    last = int(args[2]) if len(args) == 3 else first
    for year in range(first, last + 1):
        days = [h for h in holidays(args[0], year) if show_all or not h[2]]
        for d, name, notable in sorted(days):
            print(f"{d.isoformat()};{name}" + (";notable" if notable else ""))


if __name__ == "__main__":
    main(sys.argv)
