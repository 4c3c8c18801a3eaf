#!/usr/bin/env python3
"""Writes a mailer log of a whole year, for the checks of the page.

    python3 make_year_log.py TABLE LOG

From 15 February 1996 to 14 February 1997, about every four hours, a call
to one of some forty numbers: domestic ones with the area codes of TABLE
(a durvo.cfg) and foreign ones in every tariff zone, a few whose area code
TABLE lacks and one with an unknown country code. Some dial-outs get no
connection and some calls end with "Mail failed". One call runs over
midnight into the new year, so that the log turns from December to January.

The first and the last call are ordinary connected ones, so that the period
the page names is 15.02.1996 to 14.02.1997 (with --jahr 1996). The same
TABLE gives the same log on every machine and every Python: the numbers
come from a fixed linear congruential generator, not from `random`.
"""

import datetime
import sys

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun",
          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
KEYWORDS = {"CITY", "R50", "R200", "FERN"}

FIRST_CALL = datetime.datetime(1996, 2, 15, 9, 5, 0)
LAST_CALL = datetime.datetime(1997, 2, 14, 18, 40, 0)
# Dialled at 23:50 on New Year's Eve, still connected after midnight.
NEW_YEAR_CALL = datetime.datetime(1996, 12, 31, 23, 50, 0)

# Foreign numbers, one or two per tariff zone, and how often each is dialled
# relative to the others.
FOREIGN = [
    ("00-33-1-23456789", "Paris", 6),       # EURO1
    ("00-43-1-5556666", "Wien", 4),         # EURO1
    ("00-44-171-2345678", "London", 5),     # EURO1
    ("00-353-1-234567", "Dublin", 3),       # EURO2
    ("00-90-212-555666", "Istanbul", 2),    # EURO2
    ("00-1-212-5551234", "New York", 4),    # USA
    ("00-61-2-9876543", "Sydney", 2),       # WELT2
    ("00-81-3-12345678", "Tokio", 2),       # WELT2
    ("00-27-11-123456", "Johannesburg", 2), # WELT3
    ("00-7-095-1234567", "Moskau", 2),      # WELT4
    ("00-86-10-7654321", "Peking", 1),      # WELT4
]
# Area codes a table for Cologne has no reason to hold.
MISSING = [("0441-77777", "Oldenburg", 1), ("0761-22222", "Freiburg", 1),
           ("0351-33333", "Dresden", 1)]
# 49 is no foreign country: a call home dialled the long way.
UNKNOWN_COUNTRY = ("00-49-221-4711", "Schleife")


class Lcg:
    """Numerical Recipes' 32-bit generator: small, and the same everywhere."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (1664525 * self.state + 1013904223) % 2**32
        return (self.state >> 8) % n


def area_codes(table_path):
    """The area codes of a durvo.cfg, between CITY and ENDE."""
    with open(table_path, "rb") as table:
        lines = table.read().decode("ascii").splitlines()
    start = lines.index("CITY")
    end = lines.index("ENDE", start)
    return [line for line in lines[start + 1:end]
            if line not in KEYWORDS and line]


def stamp(moment):
    return "+ %02d %s %02d:%02d:%02d XEN  " % (
        moment.day, MONTHS[moment.month - 1], moment.hour, moment.minute,
        moment.second)


def minutes(seconds):
    return "%d:%02d" % (seconds // 60, seconds % 60)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_year_log.py TABLE LOG\n")
        return 2
    codes = area_codes(argv[1])
    if not codes:
        sys.stderr.write("make_year_log.py: no area codes in %s\n" % argv[1])
        return 1
    missing_in_table = [number for number, _, _ in MISSING
                        if number.split("-")[0] in codes]
    if missing_in_table:
        sys.stderr.write("make_year_log.py: %s holds %s, which the log is to "
                         "miss\n" % (argv[1], ", ".join(missing_in_table)))
        return 1

    rng = Lcg(19960215)
    # Two numbers for each area code; the first code (the local zone) is
    # dialled most.
    pool = []
    for i, code in enumerate(codes):
        weight = 12 if i == 0 else 4
        pool.append(("%s-%d" % (code, 4711 + 37 * i), None, weight))
        pool.append(("%s-%d" % (code, 90210 + 101 * i), None, weight // 2))
    pool += [(number, name, weight) for number, name, weight in FOREIGN]
    pool += MISSING
    total_weight = sum(weight for _, _, weight in pool)

    def pick():
        n = rng.below(total_weight)
        for number, name, weight in pool:
            if n < weight:
                return number, name
            n -= weight
        raise AssertionError("weights")

    lines = [stamp(FIRST_CALL - datetime.timedelta(minutes=5)) +
             "Mailer v1.4 started"]
    node = 0

    def call(moment, number, name, outcome, seconds):
        nonlocal node
        node += 1
        dialled = number + (" (%s)" % name if name else "")
        lines.append(stamp(moment) +
                     "Mailing to 2:2426/%d" % (1000 + node % 90))
        lines.append(stamp(moment + datetime.timedelta(seconds=1)) +
                     "Dialling " + dialled)
        if outcome == "busy":
            lines.append(stamp(moment + datetime.timedelta(seconds=40)) +
                         "No carrier")
            return
        connected = moment + datetime.timedelta(seconds=31)
        lines.append(stamp(connected) + "Connected at 28800/V.34")
        closed = connected + datetime.timedelta(seconds=seconds)
        if outcome == "failed":
            lines.append(stamp(closed) + "Mail failed %s min, carrier lost" %
                         minutes(seconds))
        else:
            lines.append(stamp(closed) + "Connection closed after %s min, "
                         "1543 cps" % minutes(seconds))

    call(FIRST_CALL, pool[0][0], pool[0][1], "ok", 135)
    moment = FIRST_CALL
    unknown_country_dialled = False
    new_year_dialled = False
    while True:
        moment += datetime.timedelta(minutes=150 + rng.below(200),
                                     seconds=rng.below(60))
        if not new_year_dialled and moment >= NEW_YEAR_CALL:
            call(NEW_YEAR_CALL, pool[0][0], pool[0][1], "ok", 14 * 60 + 5)
            new_year_dialled = True
            moment = NEW_YEAR_CALL + datetime.timedelta(hours=1)
            continue
        if moment >= LAST_CALL - datetime.timedelta(hours=2):
            break
        number, name = pick()
        chance = rng.below(100)
        outcome = "busy" if chance < 6 else "failed" if chance < 10 else "ok"
        foreign = number.startswith("00-")
        seconds = 20 + rng.below(6 * 60 if foreign else 12 * 60)
        if not unknown_country_dialled and moment.month == 9:
            number, name = UNKNOWN_COUNTRY
            unknown_country_dialled = True
        call(moment, number, name, outcome, seconds)
    call(LAST_CALL, pool[0][0], pool[0][1], "ok", 240)
    lines.append(stamp(LAST_CALL + datetime.timedelta(minutes=10)) +
                 "Mailer v1.4 stopped")

    with open(argv[2], "wb") as log:
        log.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
