#!/usr/bin/env python3
"""Reads a run's workbook as a spreadsheet user's programs do and holds it
against the same run's CSV and report: openpyxl for the cells, their types,
formats, frozen rows and widths; LibreOffice (soffice --convert-to csv),
where it is installed, for what a spreadsheet shows once it has opened the
file and computed its formulas.

usage: check_workbook.py WORKBOOK CSV REPORT SCRATCH_DIR
Exits 0 when everything agrees, 1 with the first disagreement, 77 when
openpyxl cannot be loaded (Debian's python3-openpyxl loads in
/usr/bin/python3).
"""
import csv
import datetime
import glob
import os
import re
import shutil
import subprocess
import sys

try:
    import openpyxl
except ImportError:
    print("check_workbook: openpyxl missing (Debian: python3-openpyxl)")
    sys.exit(77)

SHEETS = ["Zonen", "Monate", "Jahre", "Teuerste Nummern", "Tarife"]
YEAR_HEADER = ["Jahr", "Anrufe", "Einheiten", "DM", "EUR", "geschätzt",
               "Änderung DM", "Änderung %", "Log"]
DATE_COLUMNS = {"datum", "tarif_ab"}
WHOLE_COLUMNS = {"sekunden", "einheiten"}
AMOUNT_COLUMNS = {"kosten_dm": "DM", "kosten_eur": "€"}


def fail(message):
    print("check_workbook: " + message)
    sys.exit(1)


def report_total(path):
    with open(path, "rb") as report:
        text = report.read().decode("cp437")
    match = re.search(r"Die Gesamtkosten betragen --->\s+([0-9.]+) DM", text)
    if not match:
        fail("no total in the report")
    return float(match.group(1))


def shown_width(value):
    """The characters a cell takes at most as the tool's formats show it."""
    if value is None:
        return 0
    if isinstance(value, str):
        return len(value)
    if isinstance(value, datetime.datetime):
        return 10
    if isinstance(value, datetime.time):
        return 8
    return 0  # numbers: their width depends on the format


def check_calls(book, rows):
    call_sheets = [ws for ws in book.worksheets if ws.title.startswith("Anrufe")]
    if not call_sheets or call_sheets[0].title != "Anrufe":
        fail("no sheet Anrufe first: %s" % book.sheetnames)
    header = rows[0]
    cells = []
    for sheet in call_sheets:
        sheet_rows = list(sheet.iter_rows())
        if [c.value for c in sheet_rows[0]] != header:
            fail("%s: header %s, CSV %s"
                 % (sheet.title, [c.value for c in sheet_rows[0]], header))
        if sheet.freeze_panes != "A2":
            fail("%s: header row not frozen (%s)" % (sheet.title,
                                                      sheet.freeze_panes))
        if not sheet.auto_filter.ref:
            fail("%s: no filter over the header" % sheet.title)
        cells.extend(sheet_rows[1:])
        for column, letter_cells in enumerate(zip(*sheet_rows)):
            letter = openpyxl.utils.get_column_letter(column + 1)
            width = sheet.column_dimensions[letter].width
            widest = max(shown_width(c.value) for c in letter_cells)
            if width is None or width < widest:
                fail("%s: column %s is %s wide for %d characters"
                     % (sheet.title, header[column], width, widest))
    if len(cells) != len(rows) - 1:
        fail("%d calls in the workbook, %d in the CSV"
             % (len(cells), len(rows) - 1))
    for number, (row_cells, csv_row) in enumerate(zip(cells, rows[1:]), 2):
        for name, cell, text in zip(header, row_cells, csv_row):
            where = "call %d, %s" % (number - 1, name)
            value = cell.value
            if name in DATE_COLUMNS:
                if text == "":
                    if value is not None:
                        fail("%s: %r where the CSV has none" % (where, value))
                    continue
                if not isinstance(value, datetime.datetime):
                    fail("%s: %r is no date" % (where, value))
                if value.date().isoformat() != text:
                    fail("%s: %s, CSV %s" % (where, value.date(), text))
                if cell.number_format != "dd.mm.yyyy":
                    fail("%s: format %s" % (where, cell.number_format))
            elif name == "uhrzeit":
                if isinstance(value, datetime.time):
                    if value.strftime("%H:%M:%S") != text:
                        fail("%s: %s, CSV %s" % (where, value, text))
                elif value != text:
                    fail("%s: %r, CSV %r" % (where, value, text))
            elif name in WHOLE_COLUMNS:
                if not isinstance(value, int) or str(value) != text:
                    fail("%s: %r, CSV %s" % (where, value, text))
            elif name in AMOUNT_COLUMNS:
                if not isinstance(value, (int, float)):
                    fail("%s: %r is no number" % (where, value))
                if "%.2f" % value != text:
                    fail("%s: %r shows as %.2f, CSV %s"
                         % (where, value, value, text))
                if AMOUNT_COLUMNS[name] not in cell.number_format or \
                        "0.00" not in cell.number_format:
                    fail("%s: format %s" % (where, cell.number_format))
            else:
                # Texts, area codes and numbers above all, stay text; the
                # CSV's apostrophe before a formula-like field is the CSV's.
                expected = text[1:] if text.startswith("'") else text
                if (value or "") != expected:
                    fail("%s: %r, CSV %r" % (where, value, text))
                if value is not None and not isinstance(value, str):
                    fail("%s: %r is no text" % (where, value))
    return call_sheets


def check_totals(path, book, charged_dm, calls):
    """Every sheet of totals ends in sums that are formulas, whose values are
    the run's totals."""
    values = openpyxl.load_workbook(path, data_only=True)
    for name in SHEETS:
        if name not in book.sheetnames:
            fail("no sheet %s: %s" % (name, book.sheetnames))
        sheet = book[name]
        if sheet.freeze_panes != "A2":
            fail("%s: header row not frozen" % name)
        rows = list(sheet.iter_rows())
        last = rows[-1]
        if name == "Teuerste Nummern" and last[0].value.startswith("Mehr als"):
            continue
        if last[0].value != "Summe":
            fail("%s: the last row is %r, no Summe" % (name, last[0].value))
        header = [c.value for c in rows[0]]
        dm = header.index("DM")
        formula = last[dm].value
        if len(rows) > 2 and not (isinstance(formula, str)
                                  and formula.startswith("=SUM(")):
            fail("%s: the DM sum is %r, no formula" % (name, formula))
        total = values[name].cell(row=len(rows), column=dm + 1).value
        if round(total, 2) != round(charged_dm, 2):
            fail("%s: sum %r DM, report %.2f DM" % (name, total, charged_dm))
        rows_total = sum(r[dm].value for r in rows[1:-1])
        if abs(rows_total - charged_dm) > 0.005:
            fail("%s: its rows add up to %r DM" % (name, rows_total))
        count = header.index("Anrufe")
        counted = values[name].cell(row=len(rows), column=count + 1).value
        if counted != calls:
            fail("%s: %r calls, the CSV charged %d" % (name, counted, calls))


def year_changes(book):
    """The sheet Jahre as (year, row, has a change) for each row of a year,
    after checking its formulas: every year of the span once, in order; the
    change against the year before as =D3-D2 and its per cent guarded for
    0 DM, in every row but the first and those next to a year no log
    covers."""
    if "Jahre" not in book.sheetnames:
        fail("no sheet Jahre: %s" % book.sheetnames)
    rows = list(book["Jahre"].iter_rows())
    if [c.value for c in rows[0]] != YEAR_HEADER:
        fail("Jahre: header %s" % [c.value for c in rows[0]])
    years = []
    for number, row in enumerate(rows[1:-1], 2):
        year, logless = row[0].value, row[8].value == "kein Log"
        if year == "weitere Jahre" and number == len(rows) - 1:
            break
        if not isinstance(year, int) or \
                (years and year != years[-1][0] + 1):
            fail("Jahre: row %d is %r after %s" % (number, year,
                                                   years[-1:] or "none"))
        if logless and row[1].value != 0:
            fail("Jahre: %d has calls but no log" % year)
        before_logless = years and years[-1][2]
        changes = bool(years) and not logless and not before_logless
        dm_change, percent = row[6].value, row[7].value
        if not changes:
            if dm_change is not None or percent is not None:
                fail("Jahre: %d has a change against nothing known" % year)
        else:
            now, before = "D%d" % number, "D%d" % (number - 1)
            if dm_change != "=%s-%s" % (now, before):
                fail("Jahre: %d changes by %r" % (year, dm_change))
            if percent != '=IF(%s=0,"",(%s-%s)/%s)' % (before, now, before,
                                                       before):
                fail("Jahre: %d changes by %r in per cent" % (year, percent))
            if "DM" not in row[6].number_format or \
                    "%" not in row[7].number_format:
                fail("Jahre: %d shows its change as %s and %s"
                     % (year, row[6].number_format, row[7].number_format))
        years.append((year, number, logless, changes))
    return years


def check_year_values(path, years):
    """The values the change formulas carry are those they compute."""
    sheet = openpyxl.load_workbook(path, data_only=True)["Jahre"]
    for year, number, _, changes in years:
        if not changes:
            continue
        now = sheet.cell(row=number, column=4).value
        before = sheet.cell(row=number - 1, column=4).value
        change = sheet.cell(row=number, column=7).value
        percent = sheet.cell(row=number, column=8).value
        if change is None or round(change - (now - before), 2) != 0:
            fail("Jahre: %d carries the change %r for %r - %r"
                 % (year, change, now, before))
        expected = "" if before == 0 else (now - before) / before
        if (percent == "") != (expected == "") or \
                (expected != "" and abs(percent - expected) > 1e-9):
            fail("Jahre: %d carries the per cent %r, not %r"
                 % (year, percent, expected))


def plain_amount(shown, currency):
    """"1,234.50 DM" as LibreOffice shows it (its own locale's separators;
    English here) -> "1234.50"."""
    return shown.replace(" " + currency, "").replace(",", "")


def check_in_libreoffice(path, rows, charged_dm, years, scratch):
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        print("check_workbook: no LibreOffice here; its check is skipped")
        return
    out = os.path.join(scratch, "lo")
    os.makedirs(out, exist_ok=True)
    # Comma, quote, UTF-8, the cells as shown, every sheet to a file of its
    # own; a profile of its own, so that no other LibreOffice interferes.
    filter_options = "44,34,76,1,,0,false,true,true,false,false,-1"
    result = subprocess.run(
        [soffice, "-env:UserInstallation=file://" + os.path.join(scratch,
                                                                  "profile"),
         "--headless", "--convert-to",
         "csv:Text - txt - csv (StarCalc):" + filter_options,
         "--outdir", out, path],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    stem = os.path.splitext(os.path.basename(path))[0]
    sheets = sorted(glob.glob(os.path.join(out, stem + "-*.csv")))
    if result.returncode != 0 or not sheets:
        fail("LibreOffice could not convert the workbook: %s %s"
             % (result.stdout, result.stderr))

    def read(name):
        with open(os.path.join(out, "%s-%s.csv" % (stem, name)),
                  encoding="utf-8", newline="") as shown:
            return list(csv.reader(shown))

    shown = read("Anrufe")
    if shown[0] != rows[0] or len(shown) != len(rows):
        fail("LibreOffice shows %d rows of calls, the CSV has %d"
             % (len(shown), len(rows)))
    header = rows[0]
    for number, (seen, written) in enumerate(zip(shown[1:], rows[1:]), 1):
        for name, cell, text in zip(header, seen, written):
            if name in DATE_COLUMNS and text:
                day, month, year = cell.split(".")
                cell = "%s-%s-%s" % (year, month, day)
            elif name in AMOUNT_COLUMNS:
                cell = plain_amount(cell, AMOUNT_COLUMNS[name])
            elif text.startswith("'"):
                text = text[1:]
            if cell != text:
                fail("LibreOffice shows call %d, %s as %r, CSV %r"
                     % (number, name, cell, text))
    # The changes as LibreOffice computes them, from the DM it shows.
    table = read("Jahre")
    for year, number, _, changes in years:
        if not changes:
            continue
        shown = table[number - 1]
        now = float(plain_amount(shown[3], "DM"))
        before = float(plain_amount(table[number - 2][3], "DM"))
        if abs(float(plain_amount(shown[6], "DM")) - (now - before)) > 0.001:
            fail("LibreOffice computes %d's change as %r" % (year, shown[6]))
        expected = "" if before == 0 else \
            "%.1f %%" % ((now - before) / before * 100)
        if shown[7].replace("\u2212", "-") != expected:
            fail("LibreOffice computes %d's change as %r, not %r"
                 % (year, shown[7], expected))
    for name in SHEETS:
        table = read(name)
        if table[-1][0].startswith("Mehr als"):
            continue
        dm = table[0].index("DM")
        if table[-1][0] != "Summe" or \
                plain_amount(table[-1][dm], "DM") != "%.2f" % charged_dm:
            fail("LibreOffice computes %s's sum as %r, the report %.2f DM"
                 % (name, table[-1], charged_dm))


def main():
    if len(sys.argv) != 5:
        fail(__doc__)
    path, csv_path, report_path, scratch = sys.argv[1:]
    with open(csv_path, encoding="utf-8", newline="") as table:
        rows = list(csv.reader(table))
    book = openpyxl.load_workbook(path)
    check_calls(book, rows)
    charged = [r for r in rows[1:] if r[rows[0].index("status")] == "berechnet"]
    charged_dm = report_total(report_path)
    years = year_changes(book)
    check_totals(path, book, charged_dm, len(charged))
    check_year_values(path, years)
    check_in_libreoffice(path, rows, charged_dm, years, scratch)


if __name__ == "__main__":
    main()
