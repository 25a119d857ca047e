#!/usr/bin/env python3
"""Public holidays of Spain for a region and years, written from the law and the yearly
BOE lists (not from data/holidays/es.rules), to check that file year by year.

Usage: es_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]
Prints "YYYY-MM-DD;German name" lines sorted by date, public holidays only unless --all
is given (named days that are no days off then end in ";notable").

Model: the nine national days plus 6 January; Maundy Thursday where the communities keep
it; each community's own days and the optional days it chose in (nearly) every year of
the BOE lists 2010-2025, without the years it chose otherwise. Monday transfers of days
that fall on a Sunday are chosen anew each year and are not part of the model.
"""
import datetime
import sys

from refcommon import SUN, easter_sunday as easter, nth_weekday

REGIONS = {
    "ES", "ES-AN", "ES-AR", "ES-AS", "ES-IB", "ES-CN", "ES-CB", "ES-CL", "ES-CM", "ES-CT",
    "ES-EX", "ES-GA", "ES-RI", "ES-MD", "ES-MC", "ES-NC", "ES-PV", "ES-VC", "ES-CE",
    "ES-ML",
}

def nth_sunday(year, month, n):
    return nth_weekday(year, month, SUN, n)


def last_sunday(year, month):
    return nth_weekday(year, month, SUN, -1)


def holds(year, first=None, last=None, skip=()):
    return (first is None or year >= first) and (last is None or year <= last) \
        and year not in skip


def holidays(region, year):
    e = easter(year)
    days = lambda n: e + datetime.timedelta(days=n)
    date = lambda m, d: datetime.date(year, m, d)
    public = [
        (date(1, 1), "Neujahr"),
        (date(1, 6), "Heilige Drei Könige"),
        (days(-2), "Karfreitag"),
        (date(5, 1), "Tag der Arbeit"),
        (date(8, 15), "Mariä Himmelfahrt"),
        (date(10, 12), "Spanischer Nationalfeiertag"),
        (date(11, 1), "Allerheiligen"),
        (date(12, 6), "Tag der Verfassung"),
        (date(12, 8), "Mariä Empfängnis"),
        (date(12, 25), "Weihnachten"),
    ]
    add = lambda d, n: public.append((d, n))

    # Maundy Thursday: kept by all but Catalunya and Valencia (Easter Monday there);
    # Cantabria left it out in 2018.
    if region not in ("ES-CT", "ES-VC") and not (region == "ES-CB" and year == 2018):
        add(days(-3), "Gründonnerstag")
    easter_monday = {
        "ES-CT": True, "ES-VC": True, "ES-NC": True, "ES-PV": True,
        "ES-IB": holds(year, skip=(2014, 2025)),
        "ES-RI": holds(year, 2011, skip=(2012, 2018)),
    }
    if easter_monday.get(region, False):
        add(days(1), "Ostermontag")

    if region == "ES-AN":
        add(date(2, 28), "Tag Andalusiens")
    elif region == "ES-AR":
        add(date(4, 23), "Tag Aragoniens")
    elif region == "ES-AS":
        add(date(9, 8), "Tag Asturiens")
    elif region == "ES-IB":
        add(date(3, 1), "Tag der Balearen")
    elif region == "ES-CN":
        add(date(5, 30), "Tag der Kanaren")
    elif region == "ES-CB":
        if holds(year, 2010, skip=(2012, 2015)):
            add(date(7, 28), "Tag der Institutionen Kantabriens")
        add(date(9, 15), "Fest der Bien Aparecida")
    elif region == "ES-CL":
        add(date(4, 23), "Tag von Kastilien und León")
    elif region == "ES-CM":
        if holds(year, 2011, skip=(2018,)):
            add(days(60), "Fronleichnam")
        add(date(5, 31), "Tag von Kastilien-La Mancha")
    elif region == "ES-CT":
        add(date(6, 24), "Johannistag")
        add(date(9, 11), "Nationalfeiertag Kataloniens")
        add(date(12, 26), "Stephanstag")
    elif region == "ES-EX":
        add(date(9, 8), "Tag der Extremadura")
    elif region == "ES-GA":
        add(date(5, 17), "Tag der galicischen Literatur")
        add(date(7, 25), "Nationalfeiertag Galiciens")
    elif region == "ES-MD":
        add(date(5, 2), "Tag der Comunidad de Madrid")
    elif region == "ES-MC":
        if year != 2022:
            add(date(3, 19), "Josefstag")
        add(date(6, 9), "Tag der Region Murcia")
    elif region == "ES-PV":
        if year not in (2012, 2014, 2018):
            add(date(7, 25), "Jakobstag")
        if 2011 <= year <= 2014:
            add(date(10, 25), "Tag des Baskenlandes")
        if year == 2016:
            add(date(10, 7), "80 Jahre erste baskische Regierung")
        if year == 2022:
            add(date(9, 6), "500 Jahre erste Weltumsegelung")
    elif region == "ES-RI":
        add(date(6, 9), "Tag von La Rioja")
    elif region == "ES-VC":
        add(date(3, 19), "Josefstag")
        if year >= 2019:
            add(date(6, 24), "Johannistag")
        add(date(10, 9), "Tag der Valencianischen Gemeinschaft")
    elif region == "ES-CE":
        if year >= 2022:
            add(date(8, 5), "Unsere Liebe Frau von Afrika")
        if year not in (2011, 2015, 2025):
            add(date(9, 2), "Tag von Ceuta")
    elif region == "ES-ML":
        if year <= 2016:
            add(date(3, 19), "Josefstag")

    first_sunday_may = datetime.date(year, 5, 1)
    first_sunday_may += datetime.timedelta(days=(6 - first_sunday_may.weekday()) % 7)
    notable = [
        (date(2, 14), "Valentinstag"),
        (date(3, 19), "Vatertag"),
        (e, "Ostersonntag"),
        (first_sunday_may, "Muttertag"),
        (date(12, 24), "Heiligabend"),
        (date(12, 31), "Silvester"),
    ]
    if region == "ES-ML":
        notable.append((date(9, 17), "Tag von Melilla"))
    if region == "ES-NC":
        notable.append((date(12, 3), "Tag Navarras"))
    return public, notable


def main(argv):
    args = [a for a in argv if a != "--all"]
    show_all = len(args) != len(argv)
    if len(args) not in (2, 3) or args[0] not in REGIONS:
        sys.exit("usage: es_reference.py REGION FIRST_YEAR [LAST_YEAR] [--all]")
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
