// --month and --summary: what a month cost, and where the money went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/report_pieces.h"
#include "e2e/run_binary.h"
#include "support/bundled_example.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

const std::string kTable = CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});

// Three calls: one in October, one that begins on Saturday 30 November at
// 23:50 and ends on Sunday 1 December, one in December.
const std::string kLog = CrLf({
    "+ 15 Oct 10:00:00 XEN  Mailing to 2:240/1",
    "+ 15 Oct 10:00:01 XEN  Dialling 0221-4711",
    "+ 15 Oct 10:00:30 XEN  Connected at 28800/V.34",
    "+ 15 Oct 10:02:30 XEN  Connection closed after 2:00 min",
    "+ 30 Nov 23:50:00 XEN  Mailing to 2:240/2",
    "+ 30 Nov 23:50:01 XEN  Dialling 0221-4712",
    "+ 30 Nov 23:50:30 XEN  Connected at 28800/V.34",
    "+ 01 Dec 00:20:30 XEN  Connection closed after 30:00 min",
    "+ 05 Dec 12:00:00 XEN  Mailing to 2:240/3",
    "+ 05 Dec 12:00:01 XEN  Dialling 0221-4713",
    "+ 05 Dec 12:00:30 XEN  Connected at 28800/V.34",
    "+ 05 Dec 12:01:30 XEN  Connection closed after 1:00 min",
});

// The midnight call belongs to the month it began in and is charged whole:
// 1800 s on the Sunday (the closing line's date) from hour 23, 240 s a
// unit, so 8 units.
const std::string kMidnightEntry = CrLf({
    "Sonntag + 30 Nov 23:50:00 XEN  Mailing to 2:240/2",
    "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Wochenende",
    "Dauer 1800 sec Kosten --> 0.96 DM",
    "",
});
// Thursday 5 December at 12:00, 60 s at 90 s a unit: one unit.
const std::string kDecemberEntry = CrLf({
    "Donnerstag + 05 Dec 12:00:00 XEN  Mailing to 2:240/3",
    "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Werktag",
    "Dauer   60 sec Kosten --> 0.12 DM",
    "",
});

std::string Report(const std::string& entries, const char* total) {
  return kReportHeader + entries +
         CrLf({" ", std::string("Die Gesamtkosten betragen --->  ") + total +
                        " DM"});
}

TEST(MonthEndToEnd, OnlyCallsBegunInTheMonthAreCharged) {
  struct Case {
    std::vector<std::string> arguments;
    std::string report;
    std::string console_line;
  };
  const Case cases[] = {
      {{"--month", "Nov", "mailer.log"}, Report(kMidnightEntry, "0.96"),
       "Nur die Anrufe aus dem Monat Nov (--month).\n"},
      {{"--month=11", "mailer.log"}, Report(kMidnightEntry, "0.96"),
       "Nur die Anrufe aus dem Monat Nov (--month).\n"},
      {{"--month", "12", "mailer.log"}, Report(kDecemberEntry, "0.12"),
       "Nur die Anrufe aus dem Monat Dec (--month).\n"},
      {{"--month", "Feb", "mailer.log"}, Report("", "0.00"),
       "Nur die Anrufe aus dem Monat Feb (--month).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("mailer.log", kLog);
    const RunResult run = RunDurvo(dir.path(), c.arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile("kosten.txt"), c.report);
    // Right after the index message, so that a month's report is never
    // taken for the whole log's.
    EXPECT_TRUE(run.out.starts_with(
        "Einen Augenblick Geduld... der Index wird aufgebaut\n" +
        c.console_line))
        << run.out;
  }
}

TEST(MonthEndToEnd, InvalidMonthTouchesNothing) {
  for (const char* month : {"Foo", "nov", "0", "13", "1x", ""}) {
    SCOPED_TRACE(month);
    TempDir dir;
    fs::create_directory("run");
    const RunResult run = RunDurvo(dir.path() / "run",
                                   {"--month", month, "mailer.log"},
                                   {.output_dir = dir.path()});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, std::string("durvo2: ungueltiger Monat '") + month +
                           "' fuer --month (Jan ... Dec oder 1 ... 12)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(dir.path() / "run"));
  }
}

// The bundled example, worked out from its report by hand: each zone's
// entries counted, their seconds and costs added, and the months read off
// the Mailing lines. Both columns of DM add up to the total, 116.76, which
// the Summe row shows with the zones' 973 units and 9814 s. Every euro
// amount is its row's DM / 1.95583, rounded (116.76 -> 59.698 -> 59.70),
// not a sum of rounded amounts. The dearest numbers are the report's
// entries added up by number: 030-2345678 0.48 + 0.36 + 8.76 + 28.20 =
// 37.80 DM in 60 + 60 + 1800 + 2700 s = 77.0 min, ahead of the single
// 37.80 DM call to Moscow by its number of calls; 00-33-1-23456789 and
// 0228-123456 both 2.28 DM in two calls, in the order of their text; and
// 0211-909090 (1.68 DM) just outside the ten. The log has 31 Dialling
// lines; the one of 2 January 13:00 got no carrier.
TEST(SummaryEndToEnd, BundledExampleByZoneAndMonth) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  const RunResult run =
      RunDurvo(dir.path(), {"--summary", (kExamples / "mailer.log").string()});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, kExampleWarning);
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
  const std::string summary =
      "Die Gesamtkosten betragen --------------------------------->  "
      "116.76 DM\n"
      "\n"
      "Zusammenfassung\n"
      "Zone      Anrufe  Einheiten      Dauer          DM        EUR*\n"
      "CITY           7         24    0:31:20        2.88        1.47\n"
      "R50            3         23    0:09:30        2.76        1.41\n"
      "R200           2         14    0:10:00        1.68        0.86\n"
      "FERN           6        332    1:22:00       39.84       20.37\n"
      "EURO1          2         19    0:02:24        2.28        1.17\n"
      "EURO2          1         22    0:02:00        2.64        1.35\n"
      "USA            2        102    0:08:20       12.24        6.26\n"
      "WELT2          1        101    0:05:00       12.12        6.20\n"
      "WELT3          2         21    0:00:53        2.52        1.29\n"
      "WELT4          1        315    0:12:07       37.80       19.33\n"
      "Summe         27        973    2:43:34      116.76       59.70\n"
      "\n"
      "Monat     Anrufe          DM        EUR*\n"
      "Jan           10       16.08        8.22\n"
      "Feb            1        0.84        0.43\n"
      "Mar            1        0.84        0.43\n"
      "Apr            2        1.44        0.74\n"
      "May            1        1.20        0.61\n"
      "Jun            9       96.00       49.08\n"
      "Jul            1        0.12        0.06\n"
      "Dec            2        0.24        0.12\n"
      "\n"
      "Teuerste Nummern                Anrufe   Minuten          DM        EUR*\n"
      "030-2345678                          4      77.0       37.80       19.33\n"
      "00-7-095-1234567                     1      12.1       37.80       19.33\n"
      "00-1-212-5551234                     2       8.3       12.24        6.26\n"
      "00-61-2-9876543                      1       5.0       12.12        6.20\n"
      "0221-4711                            7      31.3        2.88        1.47\n"
      "00-353-1-234567                      1       2.0        2.64        1.35\n"
      "00-27-11-123456                      2       0.9        2.52        1.29\n"
      "00-33-1-23456789                     2       2.4        2.28        1.17\n"
      "0228-123456                          2       8.0        2.28        1.17\n"
      "089-1234567                          2       5.0        2.04        1.04\n"
      "\n"
      "Vorwahl fehlt in durvo.cfg      Anrufe\n"
      "02214711                             1\n"
      "0441                                 1\n"
      "\n"
      "Nicht berechnet                  Anrufe\n"
      "Vorwahl fehlt in durvo.cfg             2\n"
      "Laendervorwahl unbekannt               1\n"
      "\n"
      "Anwahlen im Log                  Anzahl\n"
      "Anwahlen                              31\n"
      "mit Verbindung                        30\n"
      "ohne Verbindung                        1\n"
      "unvollstaendig, uebergangen            0\n"
      "\n"
      "* EUR: umgerechnet zum festen Kurs 1 EUR = 1,95583 DM\n"
      "\n"
      "\n";  // the closing steps' empty line
  EXPECT_TRUE(run.out.ends_with(summary)) << run.out;
  // Up to the total, the listing is the one a run without the option shows.
  const std::string expected_console =
      ReadFile(kExamples / "expected" / "console.txt");
  EXPECT_EQ(run.out.substr(0, expected_console.size() - 1),
            expected_console.substr(0, expected_console.size() - 1));
}

}  // namespace
}  // namespace durvo::testing
