#!/usr/bin/env python3
"""Reads a run's JSON document with Python's own parser and holds it against
the run's CSV and report: the same calls with the same figures, the same
totals, the keys in their fixed order.

usage: check_json.py DOCUMENT CSV REPORT
Exits 0 when everything agrees, 1 with the first disagreement otherwise.
"""
import csv
import json
import re
import sys

TOP_KEYS = ["programm", "version", "anrufe", "logs", "zeitraum",
            "kalenderjahre", "auswahl", "summen", "teuerste_anrufe",
            "schaetzungen", "nicht_berechnet",
            "fehlende_vorwahlen", "fehlende_vorwahlen_vollstaendig",
            "gesamtkosten_dm", "gesamtkosten_eur"]
CALL_KEYS = ["datum", "uhrzeit", "wochentag", "nummer", "vorwahl", "zone",
             "tarif", "sekunden", "einheiten", "kosten_dm", "status",
             "kosten_eur", "tarif_ab", "schaetzung"]
TOTALS_KEYS = ["berechnet", "nach_zone", "nach_tarif", "nach_monat",
               "nach_jahr", "nach_nummer"]
YEAR_KEYS = ["jahr", "anrufe", "einheiten", "sekunden", "kosten_dm",
             "kosten_eur", "geschaetzt", "aenderung_dm", "aenderung_prozent",
             "von_log_abgedeckt"]
TARIFF_KEYS = ["tarif", "ab", "anrufe", "einheiten", "sekunden", "kosten_dm",
               "kosten_eur", "geschaetzt"]
LOG_KEYS = ["name", "anwahlen", "mit_verbindung", "ohne_verbindung",
            "unvollstaendig", "erster_tag", "letzter_tag", "dauer_unlesbar",
            "datum_rueckwaerts", "uebersprungen"]
# Members taken together say how many they are, after their name.
TOGETHER_KEYS = LOG_KEYS[:1] + ["dateien"] + LOG_KEYS[1:]
ESTIMATES = ["vor dem ersten Tarif", "nach dem letzten Tarif",
             "Zone fehlt im Tarif", "Datum unlesbar"]


def fail(message):
    print("check_json: " + message)
    sys.exit(1)


def pairs_in_order(pairs):
    """A JSON object as a list of its keys and values, duplicates refused."""
    keys = [key for key, _ in pairs]
    if len(keys) != len(set(keys)):
        fail("a key stands twice: %s" % keys)
    return pairs


def as_dict(pairs):
    return dict(pairs)


def cents(value):
    """An amount (a JSON number or the CSV's text) in whole cents."""
    return round(float(value) * 100)


def check_years(top, totals, charged_calls):
    """Every year of the span once, in order, those without a call too; the
    figures those of the calls dated in it; each change against the year
    before, none across a year no log covers."""
    years = []
    for pairs in totals["nach_jahr"]:
        if [key for key, _ in pairs] != YEAR_KEYS:
            fail("nach_jahr keys %s" % [key for key, _ in pairs])
        years.append(as_dict(pairs))
    # The years beyond those the tally keeps stand together, last.
    numbered = [y for y in years if y["jahr"] is not None]
    if years[len(numbered):] != [y for y in years if y["jahr"] is None] \
            or len(years) - len(numbered) > 1:
        fail("nach_jahr: the row without a year is not one and last")
    numbers = [y["jahr"] for y in numbered]
    if numbers and numbers != list(range(numbers[0], numbers[-1] + 1)):
        fail("nach_jahr: years %s are not every year of their span" % numbers)
    if top["kalenderjahre"] is None and numbers not in ([], [1996]):
        fail("nach_jahr: years %s without calendar years" % numbers)
    previous = None
    for year in numbered:
        if not year["von_log_abgedeckt"] and year["anrufe"] != 0:
            fail("nach_jahr: %d has calls but no log" % year["jahr"])
        change, percent = year["aenderung_dm"], year["aenderung_prozent"]
        comparable = (previous is not None and previous["von_log_abgedeckt"]
                      and year["von_log_abgedeckt"])
        if not comparable:
            if change is not None or percent is not None:
                fail("nach_jahr: %d has a change against nothing known"
                     % year["jahr"])
        else:
            was = cents(previous["kosten_dm"])
            if change is None or cents(change) != cents(year["kosten_dm"]) - was:
                fail("nach_jahr: %d changes by %r against %r"
                     % (year["jahr"], change, previous["kosten_dm"]))
            if was == 0:
                if percent is not None:
                    fail("nach_jahr: %d has a per cent of 0 DM" % year["jahr"])
            elif percent is None or \
                    abs(percent - cents(change) * 100 / was) > 0.05 + 1e-9:
                fail("nach_jahr: %d changes by %r %%, its DM by %r"
                     % (year["jahr"], percent, change))
        previous = year
    # Where every charged call has a date, the years are those of the dates.
    if years and all(c["datum"] is not None for c in charged_calls) and \
            all(y["jahr"] is not None for y in years):
        by_year = {}
        for call in charged_calls:
            year = by_year.setdefault(int(call["datum"][:4]),
                                      {"anrufe": 0, "einheiten": 0,
                                       "geschaetzt": 0})
            year["anrufe"] += 1
            year["einheiten"] += call["einheiten"]
            year["geschaetzt"] += call["schaetzung"] is not None
        listed = {y["jahr"]: {"anrufe": y["anrufe"],
                              "einheiten": y["einheiten"],
                              "geschaetzt": y["geschaetzt"]}
                  for y in years if y["anrufe"] > 0}
        if listed != by_year:
            fail("nach_jahr %s, the calls' dates give %s" % (listed, by_year))


def main():
    document_path, csv_path, report_path = sys.argv[1:4]
    with open(document_path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        fail("not UTF-8: %s" % error)
    document = json.loads(text, object_pairs_hook=pairs_in_order)
    if [key for key, _ in document] != TOP_KEYS:
        fail("keys %s" % [key for key, _ in document])
    top = as_dict(document)
    if top["programm"] != "durvo2":
        fail("programm %r" % top["programm"])

    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header, rows = rows[0], rows[1:]
    calls = [as_dict(call) for call in top["anrufe"]]
    for call in top["anrufe"]:
        if [key for key, _ in call] != CALL_KEYS:
            fail("call keys %s" % [key for key, _ in call])
    if len(calls) != len(rows):
        fail("%d calls, %d CSV rows" % (len(calls), len(rows)))
    for number, (call, row) in enumerate(zip(calls, rows), 1):
        fields = dict(zip(header, row))
        for key in CALL_KEYS:
            value = call[key]
            if key in ("kosten_dm", "kosten_eur"):
                same = cents(value) == cents(fields[key])
            elif key in ("sekunden", "einheiten"):
                same = isinstance(value, int) and str(value) == fields[key]
            elif key in ("datum", "tarif_ab", "schaetzung") and value is None:
                same = fields[key] == ""
            else:
                same = value == fields[key]
            if not same:
                fail("call %d, %s: %r against the CSV's %r"
                     % (number, key, value, fields[key]))
        # Only a charged call has a tariff, and only a tariff an estimate.
        if (call["tarif_ab"] is None) != (call["status"] != "berechnet"):
            fail("call %d, tarif_ab %r with status %r"
                 % (number, call["tarif_ab"], call["status"]))
        if call["schaetzung"] is not None and (
                call["tarif_ab"] is None or call["schaetzung"] not in ESTIMATES):
            fail("call %d, schaetzung %r" % (number, call["schaetzung"]))

    # Each log in its keys' order; one whose calls were not counted says
    # why: its content is that of a log before it (named as that log is), or
    # the database holds it. Such a log has no days of its own.
    names = []
    for pairs in top["logs"]:
        keys = [key for key, _ in pairs]
        if keys not in (LOG_KEYS, TOGETHER_KEYS):
            fail("log keys %s" % keys)
        log = as_dict(pairs)
        skipped = log["uebersprungen"]
        if skipped is not None:
            if not isinstance(skipped, list):
                fail("log %r: uebersprungen %r" % (log["name"], skipped))
            reason = as_dict(skipped)
            if [key for key, _ in skipped] != ["grund", "wie"] or (
                    reason["grund"] != "gleicher_inhalt") or (
                    reason["wie"] not in names):
                fail("log %r: uebersprungen %r names no log before it"
                     % (log["name"], reason))
            if log["erster_tag"] is not None or log["letzter_tag"] is not None:
                fail("log %r is skipped, yet has days" % log["name"])
        names.append(log["name"])

    if [key for key, _ in top["summen"]] != TOTALS_KEYS:
        fail("summen keys %s" % [key for key, _ in top["summen"]])
    totals = as_dict(top["summen"])
    charged = as_dict(totals["berechnet"])
    charged_calls = [c for c in calls if c["status"] == "berechnet"]
    if charged["anrufe"] != len(charged_calls):
        fail("%d charged, %d charged calls listed"
             % (charged["anrufe"], len(charged_calls)))
    row_cents = sum(cents(c["kosten_dm"]) for c in charged_calls)
    with open(report_path, "rb") as f:
        report = f.read().decode("cp437")
    found = re.search(r"Die Gesamtkosten betragen --->  (\d+\.\d\d) DM", report)
    if not found:
        fail("no total in the report")
    report_cents = cents(found.group(1))
    for name, value in (("gesamtkosten_dm", cents(top["gesamtkosten_dm"])),
                        ("summen.berechnet.kosten_dm",
                         cents(charged["kosten_dm"])),
                        ("the calls' sum", row_cents)):
        if value != report_cents:
            fail("%s is %d cents, the report's total %d"
                 % (name, value, report_cents))
    for part in ("nach_zone", "nach_tarif", "nach_monat", "nach_jahr"):
        parts = [as_dict(p) for p in totals[part]]
        if sum(cents(p["kosten_dm"]) for p in parts) != report_cents:
            fail("%s does not add up to the total" % part)
        if sum(p["anrufe"] for p in parts) != charged["anrufe"]:
            fail("%s does not count every charged call" % part)
    # Each tariff's figures are those of the calls it priced, by its first
    # day; its estimates those of them that carry a schaetzung.
    by_tariff = {}
    for call in charged_calls:
        tariff = by_tariff.setdefault(
            call["tarif_ab"], {"anrufe": 0, "einheiten": 0, "sekunden": 0,
                               "kosten_dm": 0, "geschaetzt": 0})
        tariff["anrufe"] += 1
        tariff["einheiten"] += call["einheiten"]
        tariff["sekunden"] += call["sekunden"]
        tariff["kosten_dm"] += cents(call["kosten_dm"])
        tariff["geschaetzt"] += call["schaetzung"] is not None
    listed_tariffs = {}
    for pairs in totals["nach_tarif"]:
        if [key for key, _ in pairs] != TARIFF_KEYS:
            fail("nach_tarif keys %s" % [key for key, _ in pairs])
        tariff = as_dict(pairs)
        if tariff["ab"] in listed_tariffs:
            fail("nach_tarif names the tariff from %s twice" % tariff["ab"])
        listed_tariffs[tariff["ab"]] = {
            "anrufe": tariff["anrufe"], "einheiten": tariff["einheiten"],
            "sekunden": tariff["sekunden"],
            "kosten_dm": cents(tariff["kosten_dm"]),
            "geschaetzt": tariff["geschaetzt"]}
    if listed_tariffs != by_tariff:
        fail("nach_tarif %s, the calls give %s" % (listed_tariffs, by_tariff))
    # One sentence for each tariff and reason, which counts the calls.
    estimated = [c for c in charged_calls if c["schaetzung"] is not None]
    sentences = top["schaetzungen"]
    reasons = {(c["tarif_ab"], c["schaetzung"]) for c in estimated}
    if len(sentences) != len(reasons):
        fail("%d schaetzungen for %d tariffs and reasons"
             % (len(sentences), len(reasons)))
    counted = 0
    for sentence in sentences:
        counts = isinstance(sentence, str) and re.match(
            r"(\d+) Anrufe? (ist|sind) mit dem Tarif ", sentence)
        if not counts:
            fail("schaetzungen: %r" % (sentence,))
        counted += int(counts.group(1))
    if counted != len(estimated):
        fail("schaetzungen count %d calls, %d are estimates"
             % (counted, len(estimated)))
    check_years(top, totals, charged_calls)
    if totals["nach_nummer"] is not None:
        numbers = [as_dict(n) for n in totals["nach_nummer"]]
        if sum(cents(n["kosten_dm"]) for n in numbers) != report_cents:
            fail("nach_nummer does not add up to the total")
    # The dearest calls are the dearest of the charged ones, dearest first,
    # each one of the calls listed.
    dearest = [as_dict(d) for d in top["teuerste_anrufe"]]
    costs = sorted((cents(c["kosten_dm"]) for c in charged_calls),
                   reverse=True)[:10]
    if [cents(d["kosten_dm"]) for d in dearest] != costs:
        fail("teuerste_anrufe %s, the dearest calls cost %s"
             % ([d["kosten_dm"] for d in dearest], costs))
    listed = {(c["datum"], c["uhrzeit"], c["nummer"], c["sekunden"])
              for c in charged_calls}
    for d in dearest:
        if (d["datum"], d["uhrzeit"], d["nummer"], d["sekunden"]) not in listed:
            fail("dearest call %r is none of the calls" % (d,))
    not_charged = as_dict(top["nicht_berechnet"])
    passed = len(calls) - len(charged_calls)
    if (not_charged["vorwahl_fehlt"] + not_charged["laendervorwahl_unbekannt"]
            + not_charged["anderer_grund"]) != passed:
        fail("the calls not charged do not add up to %d" % passed)
    print("check_json: %d calls, %s DM, all figures agree"
          % (len(calls), found.group(1)))


if __name__ == "__main__":
    main()
