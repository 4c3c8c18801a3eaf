#!/usr/bin/env python3
"""Reads a run's database with Python's own sqlite3 and holds it against the
run's CSV, JSON document and report: the same calls with the same figures,
the same totals by zone, month, number and tariff, the same logs.

usage: check_database.py DATABASE CSV DOCUMENT REPORT
Exits 0 when everything agrees, 1 with the first disagreement otherwise.
"""
import csv
import json
import re
import sqlite3
import sys

APPLICATION_ID = 0x64757276
LAYOUT_VERSION = 1
CSV_COLUMNS = ["datum", "uhrzeit", "wochentag", "nummer", "vorwahl", "zone",
               "tarif", "sekunden", "einheiten", "kosten_dm", "status",
               "kosten_eur", "tarif_ab", "schaetzung"]


def fail(message):
    print("check_database: " + message)
    sys.exit(1)


def expect(what, got, wanted):
    if got != wanted:
        fail("%s: %r, expected %r" % (what, got, wanted))


def as_csv(column, value):
    """A database value as the CSV writes the same figure."""
    if value is None:
        return ""
    if column in ("kosten_dm", "kosten_eur"):
        return "%.2f" % value
    return str(value)


def main(database_path, csv_path, json_path, report_path):
    database = sqlite3.connect("file:%s?mode=ro" % database_path, uri=True)
    database.row_factory = sqlite3.Row
    expect("application_id",
           database.execute("PRAGMA application_id").fetchone()[0],
           APPLICATION_ID)
    expect("user_version",
           database.execute("PRAGMA user_version").fetchone()[0],
           LAYOUT_VERSION)
    expect("integrity", database.execute("PRAGMA integrity_check")
           .fetchone()[0], "ok")

    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    calls = database.execute("SELECT * FROM anrufe ORDER BY id").fetchall()
    expect("calls", len(calls), len(rows))
    for number, (call, row) in enumerate(zip(calls, rows), 1):
        expect("call %d: id" % number, call["id"], number)
        for column in CSV_COLUMNS:
            text = row[column]
            # The CSV keeps a field that a spreadsheet would run as a
            # formula from running, by a quote in front.
            if text.startswith("'"):
                text = text[1:]
            expect("call %d: %s" % (number, column),
                   as_csv(column, call[column]), text)
        for column, kind in (("sekunden", int), ("einheiten", int),
                             ("kosten_pf", int), ("kosten_zehntelpf", int),
                             ("kosten_dm", float), ("kosten_eur", float),
                             ("jahr", int), ("log", int)):
            if not isinstance(call[column], kind):
                fail("call %d: %s is %r, no %s" % (number, column,
                                                  call[column], kind.__name__))
        expect("call %d: kosten_pf" % number, call["kosten_pf"],
               round(call["kosten_dm"] * 100))
        expect("call %d: tenths to pfennigs" % number,
               (call["kosten_zehntelpf"] + 5) // 10, call["kosten_pf"])
        if call["datum"] is not None:
            expect("call %d: jahr" % number, call["jahr"],
                   int(call["datum"][:4]))
            expect("call %d: monat" % number, call["monat"],
                   int(call["datum"][5:7]))

    with open(json_path, encoding="utf-8") as f:
        document = json.load(f)
    total = database.execute("SELECT * FROM gesamt").fetchone()
    with open(report_path, encoding="cp437") as f:
        report = f.read()
    match = re.search(r"Die Gesamtkosten betragen --->\s+([0-9.]+) DM", report)
    if not match:
        fail("the report has no total")
    expect("total against the report", "%.2f" % total["kosten_dm"],
           match.group(1))
    expect("total against the JSON", total["kosten_dm"],
           document["gesamtkosten_dm"])
    charged = document["summen"]["berechnet"]
    for key in ("anrufe", "einheiten", "sekunden"):
        expect("total " + key, total[key], charged[key])

    def totals(view, key):
        return {row[key]: (row["anrufe"], row["einheiten"], row["sekunden"],
                           row["kosten_dm"])
                for row in database.execute("SELECT * FROM " + view)}

    def of_document(items, key):
        return {key(item): (item["anrufe"], item["einheiten"],
                            item["sekunden"], item["kosten_dm"])
                for item in items}

    summen = document["summen"]
    expect("by zone", totals("nach_zone", "zone"),
           of_document(summen["nach_zone"], lambda item: item["zone"]))
    expect("by month", totals("nach_monat", "monat"),
           of_document(summen["nach_monat"], lambda item: None
                       if item["monat"] is None
                       else "%04d-%02d" % (item["jahr"], item["monat"])))
    if summen["nach_nummer"] is not None:
        expect("by number", totals("nach_nummer", "nummer"),
               of_document(summen["nach_nummer"],
                           lambda item: item["nummer"]))
    years = database.execute("SELECT * FROM nach_jahr").fetchall()
    expect("calls of the years", sum(year["anrufe"] for year in years),
           total["anrufe"])
    expect("tenths of the years", sum(round(year["kosten_eur"] * 1.95583 *
                                            1000) for year in years),
           database.execute("SELECT COALESCE(SUM(kosten_zehntelpf), 0) FROM "
                            "anrufe WHERE status = 'berechnet'").fetchone()[0])
    for before, year in zip(years, years[1:]):
        expect("years in a row", year["jahr"], before["jahr"] + 1)
        if year["von_log_abgedeckt"] and before["von_log_abgedeckt"]:
            expect("change of %d" % year["jahr"], year["aenderung_dm"],
                   (year["kosten_pf"] - before["kosten_pf"]) / 100.0)
        else:
            expect("change of %d" % year["jahr"], year["aenderung_dm"], None)
    if "nach_jahr" in summen:
        expect("by year",
               [(year["jahr"], year["anrufe"], year["kosten_dm"],
                 year["geschaetzt"], year["aenderung_dm"],
                 bool(year["von_log_abgedeckt"])) for year in years],
               [(item["jahr"], item["anrufe"], item["kosten_dm"],
                 item["geschaetzt"], item["aenderung_dm"],
                 item["von_log_abgedeckt"])
                for item in summen["nach_jahr"]])
    tariffs = {(row["name"], row["tarif_ab"]): (row["anrufe"],
                                                row["geschaetzt"])
               for row in database.execute("SELECT * FROM nach_tarif")}
    expect("tariffs", tariffs,
           {(item["tarif"], item["ab"]): (item["anrufe"], item["geschaetzt"])
            for item in summen["nach_tarif"]})

    logs = database.execute("SELECT * FROM logs ORDER BY id").fetchall()
    expect("logs", len(logs), len(document["logs"]))
    for log, described in zip(logs, document["logs"]):
        for key in ("name", "anwahlen", "mit_verbindung", "ohne_verbindung",
                    "unvollstaendig", "erster_tag", "letzter_tag"):
            expect("log %d: %s" % (log["id"], key), log[key], described[key])
        calls_of_log = database.execute(
            "SELECT COUNT(*) FROM anrufe WHERE log = ?", (log["id"],)
        ).fetchone()[0]
        # A selection (--month, --von, --bis) lists the calls it takes.
        if document["auswahl"] is None:
            expect("log %d: its calls" % log["id"], calls_of_log,
                   log["mit_verbindung"])
        elif calls_of_log > log["mit_verbindung"]:
            fail("log %d: %d calls of %d" % (log["id"], calls_of_log,
                                             log["mit_verbindung"]))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        fail("usage: check_database.py DATABASE CSV DOCUMENT REPORT")
    sys.exit(main(*sys.argv[1:]))
