#!/usr/bin/env python3
"""Denmark's holidays from the law, to check data/holidays/dk.rules.

Public: folkekirkens helligdage (nytårsdag, skærtorsdag, langfredag, påskedag,
2. påskedag, store bededag, Kristi himmelfartsdag, pinsedag, 2. pinsedag, juledag,
2. juledag). Store bededag, the fourth Friday after Easter, is no helligdag from 2024
(lov nr. 214 af 06/03/2023). No substitute days. The regions share the national days.
Notable: days off only by collective agreement (1 May, grundlovsdag, juleaftensdag,
nytårsaftensdag) and a few days Danish calendars name.
"""

import datetime

from refcommon import SUN, easter_sunday, nth_weekday, run

REGIONS = {"DK", "DK-81", "DK-82", "DK-83", "DK-84", "DK-85"}


def holidays(region, year):
    easter = easter_sunday(year)

    def after_easter(days):
        return easter + datetime.timedelta(days=days)

    days = [
        (datetime.date(year, 1, 1), "Neujahr", True),
        (after_easter(-3), "Gründonnerstag", True),
        (after_easter(-2), "Karfreitag", True),
        (easter, "Ostersonntag", True),
        (after_easter(1), "Ostermontag", True),
        (after_easter(39), "Christi Himmelfahrt", True),
        (after_easter(49), "Pfingstsonntag", True),
        (after_easter(50), "Pfingstmontag", True),
        (datetime.date(year, 12, 25), "1. Weihnachtstag", True),
        (datetime.date(year, 12, 26), "2. Weihnachtstag", True),
    ]
    if year <= 2023:
        # Store bededag: Easter Sunday + 5 is the first Friday after it, + 26 the fourth.
        fourth_friday = after_easter(5 + 3 * 7)
        assert fourth_friday.weekday() == 4
        days.append((fourth_friday, "Großer Gebetstag", True))
    days += [
        (after_easter(-49), "Fastelavn", False),
        (datetime.date(year, 5, 1), "Tag der Arbeit", False),
        (nth_weekday(year, 5, SUN, 2), "Muttertag", False),
        (datetime.date(year, 6, 5), "Verfassungstag", False),
        (datetime.date(year, 6, 23), "Sankt-Hans-Abend", False),
        (datetime.date(year, 12, 24), "Heiligabend", False),
        (datetime.date(year, 12, 31), "Silvester", False),
    ]
    return days


if __name__ == "__main__":
    run(holidays, REGIONS)
