#!/usr/bin/env python3
"""Holidays of Germany or a German state for a range of years, computed straight from the laws.

Independent of data/holidays/de.rules: used to check that file year by year.

    de_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]

REGION is DE (the whole country) or a state such as DE-BY.

prints "YYYY-MM-DD;Name" for each public holiday, sorted; with --all also the named days
that are no days off, as "YYYY-MM-DD;Name;notable".

The laws followed:
  - Einigungsvertrag 1990, Art. 2 (2): 3 October. The 17 June (Gesetz über den Tag der
    deutschen Einheit, 1953) was a holiday in the western states and West Berlin up to
    and including 1990.
  - The state holiday laws (Feiertagsgesetze) with the years their lists changed:
    Buß- und Bettag everywhere until 1994, then only in Saxony; Epiphany in Saxony-Anhalt
    from 1993; Reformation Day in the eastern states throughout, in HB/HH/NI/SH from 2018,
    in every state in 2017; Women's Day in Berlin from 2019 and in MV from 2023; World
    Children's Day in Thuringia from 2019; Berlin's one-off 8 May 2020 and 8 May 2025.
  - Bavaria: Assumption only in the mainly Catholic municipalities (DE-BY, not
    DE-BY-EV); the Peace Festival only in the city of Augsburg.
  - DE alone: the days that are holidays in all 16 states, by federal law (3 October) or
    because every state's law lists them: the nine days common to all state laws,
    Buß- und Bettag until 1994 and the one-off Reformation Day 2017. The 17 June 1990 is
    left out: the eastern states (counted for the whole of 1990) did not have it. The
    named days are those shown all over the country (Easter and Whit Sunday included,
    which only Brandenburg lists as holidays).
"""

import datetime
import sys

from refcommon import easter_sunday

STATES = ["BB", "BE", "BW", "BY", "HB", "HE", "HH", "MV", "NI", "NW", "RP", "SH", "SL", "SN", "ST", "TH"]
WEST = ["BW", "BY", "HB", "HE", "HH", "NI", "NW", "RP", "SH", "SL"]
EAST = ["BB", "MV", "SN", "ST", "TH"]


def repentance_day(year):
    """Buß- und Bettag: the last Wednesday before 23 November."""
    nov22 = datetime.date(year, 11, 22)
    return nov22 - datetime.timedelta(days=(nov22.weekday() - 2) % 7)


def second_sunday_of_may(year):
    may1 = datetime.date(year, 5, 1)
    return may1 + datetime.timedelta(days=(6 - may1.weekday()) % 7 + 7)


def holidays(region, year):
    """List of (date, name, notable) for DE or a region code such as DE-BY-EV."""
    parts = region.split("-")
    if parts[0] != "DE" or (len(parts) > 1 and parts[1] not in STATES):
        raise SystemExit("unknown region " + region)
    state = parts[1] if len(parts) > 1 else None  # None: the whole country
    sub = parts[2] if len(parts) > 2 else None
    if len(parts) > 3 or (sub is not None and (state != "BY" or sub not in ("EV", "AUGSBURG"))):
        raise SystemExit("unknown region " + region)

    E = easter_sunday(year)
    day = lambda m, d: datetime.date(year, m, d)
    after_easter = lambda n: E + datetime.timedelta(days=n)
    out = []
    pub = lambda d, name: out.append((d, name, False))
    named = lambda d, name: out.append((d, name, True))

    # In every state.
    pub(day(1, 1), "Neujahr")
    pub(after_easter(-2), "Karfreitag")
    pub(after_easter(1), "Ostermontag")
    pub(day(5, 1), "Tag der Arbeit")
    pub(after_easter(39), "Christi Himmelfahrt")
    pub(after_easter(50), "Pfingstmontag")
    pub(day(10, 3), "Tag der Deutschen Einheit")
    pub(day(12, 25), "1. Weihnachtstag")
    pub(day(12, 26), "2. Weihnachtstag")

    if year == 1990 and (state in WEST or state == "BE"):
        pub(day(6, 17), "Tag der deutschen Einheit")

    # Epiphany.
    if state in ("BW", "BY") or (state == "ST" and year >= 1993):
        pub(day(1, 6), "Heilige Drei Könige")
    # International Women's Day.
    if (state == "BE" and year >= 2019) or (state == "MV" and year >= 2023):
        pub(day(3, 8), "Internationaler Frauentag")
    # Brandenburg names Easter Sunday and Whit Sunday among its holidays.
    if state == "BB":
        pub(E, "Ostersonntag")
        pub(after_easter(49), "Pfingstsonntag")
    # Corpus Christi.
    if state in ("BW", "BY", "HE", "NW", "RP", "SL"):
        pub(after_easter(60), "Fronleichnam")
    # Augsburg's Peace Festival.
    if state == "BY" and sub == "AUGSBURG":
        pub(day(8, 8), "Augsburger Hohes Friedensfest")
    # Assumption.
    if state == "SL" or (state == "BY" and sub != "EV"):
        pub(day(8, 15), "Mariä Himmelfahrt")
    # World Children's Day.
    if state == "TH" and year >= 2019:
        pub(day(9, 20), "Weltkindertag")
    # Reformation Day; in 2017 a holiday in every state, so in the whole country.
    if state in EAST or (state in ("HB", "HH", "NI", "SH") and year >= 2018) or year == 2017:
        pub(day(10, 31), "Reformationstag")
    # All Saints' Day.
    if state in ("BW", "BY", "NW", "RP", "SL"):
        pub(day(11, 1), "Allerheiligen")
    # Repentance Day: in every state, so in the whole country, until 1994.
    if year <= 1994 or state == "SN":
        pub(repentance_day(year), "Buß- und Bettag")
    # Berlin's one-off days.
    if state == "BE" and year in (2020, 2025):
        pub(day(5, 8), "Tag der Befreiung")

    # Named days.
    named(day(2, 14), "Valentinstag")
    named(after_easter(-48), "Rosenmontag")
    named(second_sunday_of_may(year), "Muttertag")
    if state != "BB":
        named(E, "Ostersonntag")
        named(after_easter(49), "Pfingstsonntag")
    named(day(12, 24), "Heiligabend")
    named(day(12, 31), "Silvester")
    return out


def main(argv):
    args = [a for a in argv[1:] if a != "--all"]
    show_all = "--all" in argv[1:]
    if len(args) not in (2, 3):
        raise SystemExit("usage: de_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]")
    first = int(args[1])
    last = int(args[2]) if len(args) == 3 else first
    for year in range(first, last + 1):
        days = [h for h in holidays(args[0], year) if show_all or not h[2]]
        for d, name, notable in sorted(days):
            print(f"{d.isoformat()};{name}" + (";notable" if notable else ""))


if __name__ == "__main__":
    main(sys.argv)
