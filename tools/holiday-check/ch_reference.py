#!/usr/bin/env python3
"""Public holidays of Switzerland and its cantons, computed directly from the laws.

This is the independent reference for data/holidays/ch.rules: it does not read the rules
file. For each canton (and the parts of a canton that the cantonal law treats differently)
it lists the days the law names, year by year.

Usage: ch_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]

REGION is CH (the whole country), a canton (CH-ZH) or a part of one (CH-AG-MURI).

Prints "YYYY-MM-DD;German name" per public holiday, sorted; with --all the customary and
widely shown days follow as "YYYY-MM-DD;German name;notable".

The whole country (CH): public are the days every canton's law keeps (New Year, Ascension,
Christmas) and the federal 1 August from 1994 (Federal Constitution Art. 110); named are
the days shown everywhere, and Good Friday, Easter Monday and Whit Monday, which every
canton keeps as a holiday or a customary day off but not all by law (Good Friday not in TI
and VS, the two Mondays not in LU, OW, NW, ZG, SO, VS, NE and parts of FR and AG).
"""

import datetime
import sys

from refcommon import easter_sunday as easter, nth_weekday

D = datetime.date
ONE_DAY = datetime.timedelta(days=1)

CANTONS = ("AG AI AR BE BL BS FR GE GL GR JU LU NE NW OW SG SH SO SZ TG TI UR VD VS ZG ZH").split()

# Parts of cantons with days of their own, and the canton they belong to.
PARTS = {
    "AG-AARAU": "AG",  # districts Aarau, Brugg, Kulm, Lenzburg, Zofingen; Bergdietikon
    "AG-BADEN": "AG",  # district Baden without Bergdietikon
    "AG-BREMGARTEN": "AG",
    "AG-MURI": "AG",  # districts Laufenburg, Muri; six communes of Rheinfelden
    "AG-RHEINFELDEN": "AG",  # the other eight communes of the district Rheinfelden
    "AG-ZURZACH": "AG",
    "AI-OBEREGG": "AI",
    "FR-REF": "FR",  # the Reformed communes
    "SO-BUCHEGGBERG": "SO",
}


def naefelser_fahrt(year):
    """First Thursday of April; a week later when it falls in Holy Week (Maundy Thursday)."""
    day = nth_weekday(year, 4, 3, 1)
    if day == easter(year) - datetime.timedelta(days=3):
        day += datetime.timedelta(days=7)
    return day


def days_of(region, year):
    """(date, name, public) for every day of the region in the year."""
    canton = PARTS.get(region, region)
    part = region if region in PARTS else None
    e = easter(year)
    out = []

    def pub(day, name):
        out.append((day, name, True))

    def nb(day, name):
        out.append((day, name, False))

    def sunday_substitute(day, name):
        pub(day, name)
        if day.weekday() == 6:
            pub(day + ONE_DAY, name + " (Ersatztag)")

    good_friday = e - 2 * ONE_DAY
    easter_monday = e + ONE_DAY
    whit_monday = e + 50 * ONE_DAY
    corpus_christi = e + 60 * ONE_DAY
    bettag = nth_weekday(year, 9, 6, 3)

    # Days every canton keeps (Neuchâtel: New Year and Christmas with the Monday after a
    # Sunday, its law's 2 January and 26 December).
    if canton == "NE":
        sunday_substitute(D(year, 1, 1), "Neujahr")
        sunday_substitute(D(year, 12, 25), "Weihnachten")
    else:
        pub(D(year, 1, 1), "Neujahr")
        pub(D(year, 12, 25), "Weihnachten")
    pub(e + 39 * ONE_DAY, "Auffahrt")

    # 1 August: federal since 1994; before, a full holiday in five cantons only.
    if year >= 1994 or canton in ("ZH", "SH", "TG", "TI", "GE"):
        pub(D(year, 8, 1), "Bundesfeiertag")
    else:
        nb(D(year, 8, 1), "Bundesfeiertag")

    # Days shown on calendars all over the country without being days off.
    nb(e, "Ostersonntag")
    nb(e + 49 * ONE_DAY, "Pfingstsonntag")
    nb(nth_weekday(year, 5, 6, 2), "Muttertag")
    nb(bettag, "Eidgenössischer Dank-, Buss- und Bettag")
    nb(D(year, 12, 24), "Heiligabend")
    if canton != "GE":
        nb(D(year, 12, 31), "Silvester")

    christmas_mon_fri = D(year, 12, 25).weekday() in (0, 4)
    new_year_mon_fri = D(year, 1, 1).weekday() in (0, 4)

    if canton == "ZH":
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(D(year, 5, 1), "Tag der Arbeit")
        pub(whit_monday, "Pfingstmontag")
        pub(D(year, 12, 26), "Stephanstag")
        nb(D(year, 1, 2), "Berchtoldstag")
    elif canton == "BE":
        pub(D(year, 1, 2), "Berchtoldstag")
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        pub(D(year, 12, 26), "Stephanstag")
    elif canton == "LU":
        pub(good_friday, "Karfreitag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        pub(D(year, 12, 26), "Stephanstag")
        nb(D(year, 1, 2), "Berchtoldstag")
        nb(easter_monday, "Ostermontag")
        nb(whit_monday, "Pfingstmontag")
    elif canton == "UR":
        pub(D(year, 1, 6), "Dreikönigstag")
        pub(D(year, 3, 19), "Josefstag")
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        if not christmas_mon_fri:
            pub(D(year, 12, 26), "Stephanstag")
    elif canton == "SZ":
        pub(D(year, 1, 6), "Dreikönigstag")
        pub(D(year, 3, 19), "Josefstag")
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        pub(D(year, 12, 26), "Stephanstag")
    elif canton == "OW":
        pub(good_friday, "Karfreitag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 9, 25), "Bruderklausenfest")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        nb(D(year, 1, 2), "Berchtoldstag")
        nb(easter_monday, "Ostermontag")
        nb(whit_monday, "Pfingstmontag")
        nb(D(year, 12, 26), "Stephanstag")
    elif canton == "NW":
        pub(D(year, 3, 19), "Josefstag")
        pub(good_friday, "Karfreitag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        nb(easter_monday, "Ostermontag")
        nb(whit_monday, "Pfingstmontag")
        nb(D(year, 12, 26), "Stephanstag")
    elif canton == "GL":
        pub(naefelser_fahrt(year), "Näfelser Fahrt")
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 26), "Stephanstag")
        nb(D(year, 1, 2), "Berchtoldstag")
    elif canton == "ZG":
        pub(good_friday, "Karfreitag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        nb(D(year, 1, 2), "Berchtoldstag")
        nb(easter_monday, "Ostermontag")
        nb(whit_monday, "Pfingstmontag")
        nb(D(year, 12, 26), "Stephanstag")
    elif canton == "FR":
        pub(good_friday, "Karfreitag")
        if part == "FR-REF":
            pub(D(year, 1, 2), "Berchtoldstag")
            pub(easter_monday, "Ostermontag")
            pub(whit_monday, "Pfingstmontag")
            pub(D(year, 12, 26), "Stephanstag")
        else:
            pub(corpus_christi, "Fronleichnam")
            pub(D(year, 8, 15), "Mariä Himmelfahrt")
            pub(D(year, 11, 1), "Allerheiligen")
            pub(D(year, 12, 8), "Mariä Empfängnis")
            nb(D(year, 1, 2), "Berchtoldstag")
            nb(easter_monday, "Ostermontag")
            nb(whit_monday, "Pfingstmontag")
            nb(D(year, 12, 26), "Stephanstag")
    elif canton == "SO":
        pub(good_friday, "Karfreitag")
        nb(D(year, 5, 1), "Tag der Arbeit")  # from 12.00 only
        if part != "SO-BUCHEGGBERG":
            pub(corpus_christi, "Fronleichnam")
            pub(D(year, 8, 15), "Mariä Himmelfahrt")
            pub(D(year, 11, 1), "Allerheiligen")
        nb(D(year, 1, 2), "Berchtoldstag")
        nb(easter_monday, "Ostermontag")
        nb(whit_monday, "Pfingstmontag")
        nb(D(year, 12, 26), "Stephanstag")
    elif canton in ("BS", "BL"):
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(D(year, 5, 1), "Tag der Arbeit")
        pub(whit_monday, "Pfingstmontag")
        pub(D(year, 12, 26), "Stephanstag")
    elif canton == "SH":
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(D(year, 5, 1), "Tag der Arbeit")
        pub(whit_monday, "Pfingstmontag")
        pub(D(year, 12, 26), "Stephanstag")
        nb(D(year, 1, 2), "Berchtoldstag")
    elif canton == "AR":
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        if not christmas_mon_fri:
            pub(D(year, 12, 26), "Stephanstag")
    elif canton == "AI":
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        if part != "AI-OBEREGG":
            pub(D(year, 9, 22), "St. Mauritius")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        if not christmas_mon_fri:
            pub(D(year, 12, 26), "Stephanstag")
    elif canton == "SG":
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 26), "Stephanstag")
    elif canton == "GR":
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        pub(D(year, 12, 26), "Stephanstag")
    elif canton == "AG":
        pub(good_friday, "Karfreitag")
        # Each district group: its four days besides the five of the whole canton.
        groups = {
            "AG-AARAU": ("Berchtoldstag", "Ostermontag", "Pfingstmontag", "Stephanstag"),
            "AG-BADEN": ("Ostermontag", "Pfingstmontag", "Fronleichnam", "Stephanstag"),
            "AG-BREMGARTEN": ("Fronleichnam", "Mariä Himmelfahrt", "Allerheiligen", "Stephanstag"),
            "AG-MURI": ("Fronleichnam", "Mariä Himmelfahrt", "Allerheiligen", "Mariä Empfängnis"),
            "AG-RHEINFELDEN": ("Ostermontag", "Pfingstmontag", "Allerheiligen", "Stephanstag"),
            "AG-ZURZACH": ("Berchtoldstag", "Fronleichnam", "Allerheiligen", "Stephanstag"),
        }
        dates = {
            "Berchtoldstag": D(year, 1, 2),
            "Ostermontag": easter_monday,
            "Pfingstmontag": whit_monday,
            "Fronleichnam": corpus_christi,
            "Mariä Himmelfahrt": D(year, 8, 15),
            "Allerheiligen": D(year, 11, 1),
            "Mariä Empfängnis": D(year, 12, 8),
            "Stephanstag": D(year, 12, 26),
        }
        own = groups.get(part, ())
        for name in own:
            # Until 2007 the day after New Year / Christmas was a working day when the
            # holiday itself fell on a Friday or a Monday.
            if year <= 2007 and name == "Berchtoldstag" and new_year_mon_fri:
                continue
            if year <= 2007 and name == "Stephanstag" and christmas_mon_fri:
                continue
            pub(dates[name], name)
        for name in ("Ostermontag", "Pfingstmontag", "Stephanstag"):
            if name not in own:
                nb(dates[name], name)
    elif canton == "TG":
        pub(D(year, 1, 2), "Berchtoldstag")
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(D(year, 5, 1), "Tag der Arbeit")
        pub(whit_monday, "Pfingstmontag")
        pub(D(year, 12, 26), "Stephanstag")
    elif canton == "TI":
        pub(D(year, 1, 6), "Dreikönigstag")
        pub(D(year, 3, 19), "Josefstag")
        pub(easter_monday, "Ostermontag")
        pub(D(year, 5, 1), "Tag der Arbeit")
        pub(whit_monday, "Pfingstmontag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 6, 29), "Peter und Paul")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        pub(D(year, 12, 26), "Stephanstag")
        nb(good_friday, "Karfreitag")
    elif canton == "VD":
        pub(D(year, 1, 2), "Berchtoldstag")
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        pub(bettag + ONE_DAY, "Bettagsmontag")
    elif canton == "VS":
        pub(D(year, 3, 19), "Josefstag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 11, 1), "Allerheiligen")
        pub(D(year, 12, 8), "Mariä Empfängnis")
        nb(good_friday, "Karfreitag")
        nb(easter_monday, "Ostermontag")
        nb(whit_monday, "Pfingstmontag")
        nb(D(year, 12, 26), "Stephanstag")
    elif canton == "NE":
        pub(D(year, 3, 1), "Jahrestag der Ausrufung der Republik")
        pub(good_friday, "Karfreitag")
        pub(D(year, 5, 1), "Tag der Arbeit")
        nb(easter_monday, "Ostermontag")
        nb(whit_monday, "Pfingstmontag")
    elif canton == "GE":
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(whit_monday, "Pfingstmontag")
        # Jeûne genevois: the Thursday after the first Sunday of September.
        pub(nth_weekday(year, 9, 6, 1) + 4 * ONE_DAY, "Genfer Bettag")
        pub(D(year, 12, 31), "Wiederherstellung der Republik")
    elif canton == "CH":
        nb(good_friday, "Karfreitag")
        nb(easter_monday, "Ostermontag")
        nb(whit_monday, "Pfingstmontag")
    elif canton == "JU":
        pub(D(year, 1, 2), "Berchtoldstag")
        pub(good_friday, "Karfreitag")
        pub(easter_monday, "Ostermontag")
        pub(D(year, 5, 1), "Tag der Arbeit")
        pub(whit_monday, "Pfingstmontag")
        pub(corpus_christi, "Fronleichnam")
        pub(D(year, 6, 23), "Fest der Unabhängigkeit")
        pub(D(year, 8, 15), "Mariä Himmelfahrt")
        pub(D(year, 11, 1), "Allerheiligen")
    else:
        raise ValueError("unknown canton " + canton)
    return out


def main(argv):
    args = [a for a in argv[1:] if a != "--all"]
    show_all = "--all" in argv[1:]
    if len(args) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    region = args[0].upper()
    if region.startswith("CH-"):
        region = region[3:]
        known = region in CANTONS or region in PARTS
    else:
        known = region in CANTONS or region in PARTS or region == "CH"
    if not known:
        sys.stderr.write("unknown region: %s\n" % args[0])
        return 2
    first = int(args[1])
    last = int(args[2]) if len(args) == 3 else first
    lines = []
    for year in range(first, last + 1):
        for day, name, public in days_of(region, year):
            if public:
                lines.append("%s;%s" % (day.isoformat(), name))
            elif show_all:
                lines.append("%s;%s;notable" % (day.isoformat(), name))
    for line in sorted(lines):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
