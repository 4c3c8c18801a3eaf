#!/usr/bin/env python3
"""The workbook check must fail on workbooks with the faults it is there to
catch: each case spoils a good workbook of the tool's in one way (saved again
by openpyxl) and expects check_workbook.py to say so.

usage: check_workbook_test.py WORKBOOK CSV REPORT SCRATCH_DIR
"""
import datetime
import os
import subprocess
import sys

try:
    import openpyxl
except ImportError:
    print("check_workbook_test: openpyxl missing (Debian: python3-openpyxl)")
    sys.exit(77)

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                       "check_workbook.py")


def amount_as_text(book):
    book["Anrufe"]["J2"].value = "0.24"


def number_as_integer(book):
    book["Anrufe"]["D2"].value = 221


def date_as_text(book):
    book["Anrufe"]["A2"].value = "1996-01-02"


def time_lost(book):
    book["Anrufe"]["B2"].value = datetime.time(9, 16)


def header_not_frozen(book):
    book["Anrufe"].freeze_panes = None


def column_too_narrow(book):
    book["Anrufe"].column_dimensions["D"].width = 3


def sum_as_value(book):
    sheet = book["Zonen"]
    sheet.cell(row=sheet.max_row, column=5).value = 116.76


def call_missing(book):
    book["Anrufe"].delete_rows(3)


def sheet_missing(book):
    del book["Monate"]


def currency_lost(book):
    book["Anrufe"]["L2"].number_format = "0.00"


def year_sheet_missing(book):
    del book["Jahre"]


def change_of_the_first_year(book):
    book["Jahre"]["G2"].value = 0


CASES = [amount_as_text, number_as_integer, date_as_text, time_lost,
         header_not_frozen, column_too_narrow, sum_as_value, call_missing,
         sheet_missing, currency_lost, year_sheet_missing,
         change_of_the_first_year]


def run_checker(workbook, csv_path, report, scratch):
    return subprocess.run([sys.executable, CHECKER, workbook, csv_path, report,
                           scratch], capture_output=True, text=True)


def main():
    workbook, csv_path, report, scratch = sys.argv[1:]
    os.makedirs(scratch, exist_ok=True)
    good = run_checker(workbook, csv_path, report,
                       os.path.join(scratch, "good"))
    if good.returncode != 0:
        print("the good workbook fails: " + good.stdout)
        sys.exit(1)
    failures = 0
    for spoil in CASES:
        book = openpyxl.load_workbook(workbook)
        spoil(book)
        broken = os.path.join(scratch, spoil.__name__ + ".xlsx")
        book.save(broken)
        result = run_checker(broken, csv_path, report,
                             os.path.join(scratch, spoil.__name__))
        if result.returncode != 1:
            print("not caught: %s (%d) %s" % (spoil.__name__,
                                              result.returncode, result.stdout))
            failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
