// Each call priced with the tariff of its day, as a user with an archive
// of 1995 and 1996 runs the tool: across the tariff reform and its amendment,
// with estimates said wherever a tariff lacks what a call needs, and with
// tariff files of the user's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/run_binary.h"
#include "support/csv_reader.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTable =
    CrLf({"CITY", "0221", "R50", "R200", "0211", "FERN", "ENDE"});

// A call as the mailer logs it: dialled at `time` on `day` ("31 Dec"),
// closed `closed_on` (the same day unless given) after `duration`.
std::string Call(std::string_view day, std::string_view time,
                 std::string_view number, std::string_view duration,
                 std::string_view closed_on = "",
                 std::string_view closed_at = "") {
  const std::string on(day);
  const std::string at(time);
  const std::string end_day(closed_on.empty() ? day : closed_on);
  const std::string end_time(closed_at.empty() ? time : closed_at);
  return CrLf({"+ " + on + " " + at + " XEN  Mailing to 2:240/1",
               "+ " + on + " " + at + " XEN  Dialling " + std::string(number),
               "+ " + on + " " + at + " XEN  Connected at 28800/V.34",
               "+ " + end_day + " " + end_time +
                   " XEN  Connection closed after " + std::string(duration) +
                   " min"});
}

// The CSV's rows without its header, each as date, zone, DM, tariff and
// estimate.
std::vector<std::string> PricedRows(const fs::path& csv) {
  const CsvTable table = ParseCsv(ReadFile(csv));
  EXPECT_EQ(table.error, "");
  std::vector<std::string> rows;
  for (std::size_t i = 1; i < table.rows.size(); ++i) {
    const CsvRow& row = table.rows[i];
    EXPECT_EQ(row.size(), 14u);
    if (row.size() < 14) continue;
    rows.push_back(row[0] + " " + row[5] + " " + row[9] + " " + row[12] + " " +
                   row[13]);
  }
  return rows;
}

// 1995 charged 23 Pf units, 1996 12 Pf ones. A call that begins on New
// Year's Eve keeps the old tariff, while the day it closes on, a holiday,
// decides its day type.
TEST(TariffEndToEnd, TheReformOfNewYear1996) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("turn.log", Call("29 Dec", "10:00:00", "0221-4711", "10:00") +
                            Call("31 Dec", "23:50:00", "0221-4711", "30:00",
                                 "01 Jan", "00:20:00") +
                            Call("02 Jan", "10:00:00", "0221-4711", "10:00"));
  const RunResult run =
      RunDurvo(dir.path(), {"--jahr", "1995", "turn.log", "--csv", "k.csv"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // 600 s at 360 s a unit; 1800 s at 720 s; 600 s at 90 s.
  EXPECT_EQ(PricedRows("k.csv"), (std::vector<std::string>{
                                     "1995-12-29 CITY 0.46 1991-04-01 ",
                                     "1995-12-31 CITY 0.69 1991-04-01 ",
                                     "1996-01-02 CITY 0.84 1996-01-01 ",
                                 }));
  EXPECT_NE(ReadFile("kosten.txt").find("1.99 DM"), std::string::npos);
  EXPECT_NE(run.out.find("Kalenderjahre 1995 bis 1996 (--jahr); gerechnet "
                         "mit den Tarifen 1995 und 1996.\n"),
            std::string::npos)
      << run.out;
}

// From 1 July 1996 the two longest zones had longer units. The sources
// give every domestic zone of the amendment, but no foreign one: a call
// abroad is priced with the sheet of January, and every output says so.
TEST(TariffEndToEnd, TheAmendmentOfJuly1996MarksOnlyTheZonesItLacks) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("summer.log",
            Call("28 Jun", "10:00:00", "0211-909090", "10:00") +
                Call("01 Jul", "10:00:00", "0211-909090", "10:00") +
                Call("01 Jul", "10:05:00", "0221-4711", "10:00") +
                Call("01 Jul", "10:20:00", "00-27-11-123456 (Kapstadt)",
                     "10:00"));
  const RunResult run =
      RunDurvo(dir.path(), {"--jahr", "1996", "summer.log", "--csv", "k.csv",
                            "--html", "p.html", "--summary"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // R200 at 10 o'clock: 12 s a unit before, 13 s after; Welt 3: 2.6 s.
  EXPECT_EQ(PricedRows("k.csv"),
            (std::vector<std::string>{
                "1996-06-28 R200 6.12 1996-01-01 ",
                "1996-07-01 R200 5.64 1996-07-01 ",
                "1996-07-01 CITY 0.84 1996-07-01 ",
                "1996-07-01 WELT3 27.72 1996-01-01 Zone fehlt im Tarif",
            }));
  const std::string said =
      "1 Anruf ist mit dem Tarif 1996 (ab 01.01.1996) geschaetzt: der Tarif "
      "seines Tages gibt seine Zone nicht an.";
  EXPECT_EQ(run.err, "durvo2: Warnung: " + said + "\n");
  EXPECT_NE(run.out.find("Tarif            ab  Anrufe  Einheiten          DM "
                         "       EUR*  geschaetzt\n"
                         "1996     01.01.1996       2        282       33.84 "
                         "      17.30           1\n"
                         "1996-07  01.07.1996       2         54        6.48 "
                         "       3.31           0\n" +
                         said + "\n"),
            std::string::npos)
      << run.out;
  const std::string page = ReadFile("p.html");
  EXPECT_NE(page.find("<h2>Kosten nach Tarif</h2>"), std::string::npos);
  EXPECT_NE(page.find("1 Anruf ist mit dem Tarif 1996 (ab 01.01.1996) "
                      "gesch\xC3\xA4tzt"),
            std::string::npos);
  EXPECT_NE(page.find("1 Anruf gesch&#228;tzt"), std::string::npos);

  // Without --jahr every call is one of 1996 and takes its sheet: nothing
  // estimated, and the run is the one the tool has always made.
  const RunResult plain =
      RunDurvo(dir.path(), {"summer.log", "--csv", "plain.csv"});
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  for (const std::string& row : PricedRows("plain.csv")) {
    EXPECT_TRUE(row.ends_with(" 1996-01-01 ")) << row;
  }
  // --tarif 1996 forces the sheet under --jahr as well.
  const RunResult forced = RunDurvo(
      dir.path(),
      {"--jahr", "1996", "--tarif", "1996", "summer.log", "--csv", "f.csv"});
  ASSERT_EQ(forced.exit_status, 0) << forced.err;
  EXPECT_EQ(forced.err, "");
  EXPECT_EQ(PricedRows("f.csv"), PricedRows("plain.csv"));
}

// The 23 Pf sheet holds from 1 April 1991; a call before it is priced with
// it all the same, and marked.
TEST(TariffEndToEnd, ACallBeforeEveryTariffIsAnEstimate) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("old.log", Call("15 Mar", "10:00:00", "0221-4711", "10:00"));
  const RunResult run =
      RunDurvo(dir.path(), {"--jahr", "1990", "old.log", "--csv", "k.csv"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(PricedRows("k.csv"),
            (std::vector<std::string>{"1990-03-15 CITY 0.46 1991-04-01 vor "
                                      "dem ersten Tarif"}));
  EXPECT_NE(run.err.find("1 Anruf ist mit dem Tarif 1995 (ab 01.04.1991) "
                         "geschaetzt: sein Tag liegt vor dem ersten "
                         "bekannten Tarif."),
            std::string::npos)
      << run.err;
  // 1994 lies within it.
  const RunResult later =
      RunDurvo(dir.path(), {"--jahr", "1994", "old.log", "--csv", "l.csv"});
  ASSERT_EQ(later.exit_status, 0) << later.err;
  EXPECT_EQ(later.err, "");
  EXPECT_EQ(PricedRows("l.csv"),
            (std::vector<std::string>{"1994-03-15 CITY 0.46 1991-04-01 "}));
}

// After the last day the sources vouch for, a call is priced with the last
// sheet of its line, and a call in a zone that sheet lacks with a sheet
// that has no last day of its own: every output names the day its sources
// vouch for it up to, never a "?". An analogue line has none after 1998.
TEST(TariffEndToEnd, ACallAfterTheLastTariffNamesTheLastDayOfItsSheet) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("late.log",
            Call("05 May", "10:00:00", "00-27-11-123456 (Kapstadt)", "10:00") +
                Call("05 May", "11:00:00", "0221-4711", "10:00"));
  const RunResult run =
      RunDurvo(dir.path(), {"--jahr", "1999", "late.log", "--summary", "--json",
                            "k.json", "--html", "k.html", "--csv", "k.csv"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string abroad =
      "1 Anruf ist mit dem Tarif 1996 (ab 01.01.1996) geschaetzt: sein Tag "
      "liegt nach dem 30.06.1996, dem letzten Tag, fuer den die Quellen ihn "
      "belegen.";
  const std::string city =
      "1 Anruf ist mit dem Tarif 1998-04 (ab 01.04.1998) geschaetzt: sein Tag "
      "liegt nach dem 31.12.1998, dem letzten Tag, fuer den die Quellen ihn "
      "belegen.";
  EXPECT_EQ(run.err,
            "durvo2: Warnung: " + abroad + "\ndurvo2: Warnung: " + city + "\n");
  EXPECT_NE(run.out.find(abroad + "\n" + city + "\n"), std::string::npos)
      << run.out;
  for (const char* file : {"k.json", "k.html"}) {
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("nach dem 30.06.1996, dem letzten Tag"),
              std::string::npos)
        << file;
    EXPECT_EQ(text.find("nach dem ?"), std::string::npos) << file;
  }
  // Welt 3 at 2.6 s; the city at 90 s and 12.1 Pf: 0.847 DM.
  EXPECT_EQ(PricedRows("k.csv"),
            (std::vector<std::string>{
                "1999-05-05 WELT3 27.72 1996-01-01 nach dem letzten Tarif",
                "1999-05-05 CITY 0.85 1998-04-01 nach dem letzten Tarif",
            }));
  // On an ISDN line the sheets of 1999 price both; abroad the nearest that
  // has the zone, from June, as an estimate.
  const RunResult isdn =
      RunDurvo(dir.path(), {"--jahr", "1999", "--anschluss", "isdn",
                            "late.log", "--csv", "i.csv"});
  ASSERT_EQ(isdn.exit_status, 0) << isdn.err;
  EXPECT_EQ(isdn.err,
            "durvo2: Warnung: 1 Anruf ist mit dem Tarif 1999-06 (ab "
            "01.06.1999) geschaetzt: der Tarif seines Tages gibt seine Zone "
            "nicht an.\n");
  EXPECT_EQ(PricedRows("i.csv"),
            (std::vector<std::string>{
                "1999-05-05 WELT3 27.60 1999-06-01 Zone fehlt im Tarif",
                "1999-05-05 CITY 0.84 1999-04-01 ",
            }));
}

// 1998 as a log of it has it: the weekend before and after GermanCall
// began on 1 March, the unit of 12.1 Pf from 1 April, Heiligabend as a
// holiday, a holiday and a working day between the years. Every call is
// priced by a sheet of its day, so nothing is estimated; each call's cost
// is shown to the pfennig, the total is the exact sum.
TEST(TariffEndToEnd, TheChangesOf1998InOneLog) {
  TempDir dir;
  WriteFile("durvo.cfg", CrLf({"CITY", "0221", "R50", "0228", "R200", "FERN",
                               "030", "ENDE"}));
  WriteFile("1998.log",
            Call("28 Feb", "10:00:00", "030-4711", "10:00") +
                Call("01 Mar", "10:00:00", "030-4711", "10:00") +
                Call("31 Mar", "10:00:00", "0221-4711", "10:00") +
                Call("01 Apr", "10:00:00", "0221-4711", "10:00") +
                Call("24 Dec", "10:00:00", "0221-4711", "10:00") +
                Call("26 Dec", "10:00:00", "0228-4711", "10:00") +
                Call("29 Dec", "10:00:00", "0228-4711", "10:00"));
  const RunResult run =
      RunDurvo(dir.path(), {"--jahr", "1998", "1998.log", "--csv", "k.csv"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // FERN on a Saturday, 21.5 s a unit; GermanCall on a Sunday, 30 s; the
  // city at 90 s, 12 then 12.1 Pf; Heiligabend at 150 s; R50 on the second
  // Christmas day at 45 s, between the years at 36 s.
  EXPECT_EQ(PricedRows("k.csv"), (std::vector<std::string>{
                                     "1998-02-28 FERN 3.36 1996-07-01 ",
                                     "1998-03-01 FERN 2.52 1998-03-01 ",
                                     "1998-03-31 CITY 0.84 1998-03-01 ",
                                     "1998-04-01 CITY 0.85 1998-04-01 ",
                                     "1998-12-24 CITY 0.61 1998-04-01 ",
                                     "1998-12-26 R50 1.69 1998-04-01 ",
                                     "1998-12-29 R50 2.06 1998-04-01 ",
                                 }));
  const CsvTable table = ParseCsv(ReadFile("k.csv"));
  ASSERT_EQ(table.rows.size(), 8u);
  std::vector<std::string> days;
  for (std::size_t i = 1; i < table.rows.size(); ++i) {
    days.push_back(table.rows[i][6]);
  }
  EXPECT_EQ(days, (std::vector<std::string>{"Wochenende", "Wochenende",
                                            "Werktag", "Werktag", "Feiertag",
                                            "Feiertag", "Jahresende"}));
  // 3.36 + 2.52 + 0.84 + 0.847 + 0.605 + 1.694 + 2.057 = 11.923, where the
  // entries as shown would sum to 11.93.
  EXPECT_NE(ReadFile("kosten.txt").find("betragen --->  11.92 DM\r\n"),
            std::string::npos)
      << ReadFile("kosten.txt");
  EXPECT_NE(ReadFile("kosten.txt").find("Tarif: R50 Jahresende\r\n"),
            std::string::npos);
}

// Domestic calls of every month from the first day of the 23 Pf sheet to
// the end of 1998 are priced by the sheets of their days, none estimated;
// on an ISDN line the same holds to the end of 2000.
TEST(TariffEndToEnd, DomesticCallsOfTheNinetiesAreNeverEstimated) {
  TempDir dir;
  WriteFile("durvo.cfg", CrLf({"CITY", "0221", "R50", "0228", "R200", "0211",
                               "FERN", "030", "ENDE"}));
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* numbers[] = {"0221-4711", "0228-4711", "0211-4711", "030-4711"};
  const auto log = [&](int first_month, int months_in_all) {
    std::string text;
    for (int i = 0; i < months_in_all; ++i) {
      const std::string day =
          std::string(i % 2 == 0 ? "15 " : "01 ") +
          months[(first_month - 1 + i) % 12];
      for (const char* number : numbers) {
        text += Call(day, "10:00:00", number, "3:00") +
                Call(day, "22:00:00", number, "3:00");
      }
    }
    return text;
  };
  WriteFile("analog.log", log(4, 93));  // April 1991 to December 1998
  WriteFile("isdn.log", log(1, 24));    // 1999 and 2000
  for (const auto& [arguments, calls] :
       {std::pair{std::vector<std::string>{"--jahr", "1991", "analog.log"},
                  93 * 8},
        std::pair{std::vector<std::string>{"--jahr", "1999", "--anschluss",
                                           "isdn", "isdn.log"},
                  24 * 8}}) {
    SCOPED_TRACE(arguments.back());
    std::vector<std::string> with_csv = arguments;
    with_csv.insert(with_csv.end(), {"--csv", "k.csv"});
    const RunResult run = RunDurvo(dir.path(), with_csv);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> rows = PricedRows("k.csv");
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(calls));
    for (const std::string& row : rows) {
      EXPECT_TRUE(row.ends_with(" ")) << row;  // no estimate named
    }
  }
}

// A tariff of the user's own prices the days from its first on; what it
// lacks comes from the nearest built-in one, marked. Its own examples
// check it.
TEST(TariffEndToEnd, AnOwnTariffFile) {
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("summer.log",
            Call("01 Jul", "10:00:00", "0221-4711", "10:00") +
                Call("01 Jul", "11:00:00", "0211-909090", "1:00"));
  WriteFile("billig.tarif",
            "tarif    billig\n"
            "titel    Ein Anbieter mit 10 Pf je Minute im Ortsnetz\n"
            "ab       1.7.1996\n"
            "einheit  0,10\n"
            "quelle   Preisliste vom Juni 1996\n"
            "zone CITY immer 60\n"
            "beispiel CITY werktags 10 10:00 1,10\n");
  const RunResult run =
      RunDurvo(dir.path(), {"--jahr", "1996", "--tarif", "billig.tarif",
                            "summer.log", "--csv", "k.csv"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(PricedRows("k.csv"),
            (std::vector<std::string>{
                "1996-07-01 CITY 1.10 1996-07-01 ",
                "1996-07-01 R200 0.60 1996-07-01 Zone fehlt im Tarif",
            }));

  // What the tool shows of a built-in tariff is a file it takes back, once
  // the copy has a name of its own: two tariffs of one name could not be
  // told apart in any table.
  const RunResult shown = RunDurvo(dir.path(), {"--tarif-zeigen", "1995"});
  ASSERT_EQ(shown.exit_status, 0) << shown.err;
  WriteFile("1995-kopie.tarif", shown.out);
  const RunResult same_name =
      RunDurvo(dir.path(), {"--jahr", "1995", "--tarif", "1995-kopie.tarif",
                            "summer.log", "--csv", "b.csv"});
  EXPECT_EQ(same_name.exit_status, 2);
  EXPECT_EQ(same_name.err,
            "durvo2: 1995-kopie.tarif:4: der Tarifname '1995' gehoert schon "
            "dem eingebauten Tarif 1995 (ab 01.04.1991); bitte der "
            "Tarifdatei einen eigenen Namen geben\n");
  std::string copy = shown.out;
  const std::size_t name = copy.find("tarif    1995\n");
  ASSERT_NE(name, std::string::npos) << copy;
  copy.replace(name, 13, "tarif    1995-kopie");
  WriteFile("1995-kopie.tarif", copy);
  ASSERT_EQ(RunDurvo(dir.path(), {"--jahr", "1995", "--tarif", "1995",
                                  "summer.log", "--csv", "a.csv"})
                .exit_status,
            0);
  const RunResult own_name =
      RunDurvo(dir.path(), {"--jahr", "1995", "--tarif", "1995-kopie.tarif",
                            "summer.log", "--csv", "b.csv"});
  ASSERT_EQ(own_name.exit_status, 0) << own_name.err;
  EXPECT_EQ(PricedRows("a.csv"), PricedRows("b.csv"));
}

// A tariff file's name tells its tariff apart in every table and on the
// command line: one that is "datum", a built-in tariff's or another file's,
// in whatever case, is refused with the one it would be taken for.
TEST(TariffEndToEnd, ATariffFileNeedsANameOfItsOwn) {
  const auto file = [](std::string_view name, std::string_view from) {
    return "tarif " + std::string(name) + "\ntitel T\nab " + std::string(from) +
           "\neinheit 0,10\nquelle q\n" + "zone CITY immer 60\n";
  };
  struct Case {
    std::string_view first, second;  // the names in a.tarif and b.tarif
    std::string_view message;
  };
  const Case cases[] = {
      {"billig", "billig",
       "durvo2: b.tarif:1: der Tarifname 'billig' steht schon in a.tarif:1; "
       "bitte der Tarifdatei einen eigenen Namen geben\n"},
      {"Billig", "billig",
       "durvo2: b.tarif:1: der Tarifname 'billig' steht schon in a.tarif:1, "
       "dort 'Billig': Gross- und Kleinschreibung unterscheidet keine "
       "Tarifnamen; bitte der Tarifdatei einen eigenen Namen geben\n"},
      {"billig", "Datum",
       "durvo2: b.tarif:1: der Tarifname 'Datum' ist die Wahl --tarif datum, "
       "der Tarif jedes Tages; bitte der Tarifdatei einen eigenen Namen "
       "geben\n"},
      {"billig", "1996-07",
       "durvo2: b.tarif:1: der Tarifname '1996-07' gehoert schon dem "
       "eingebauten Tarif 1996-07 (ab 01.07.1996); bitte der Tarifdatei "
       "einen eigenen Namen geben\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("a.log", Call("01 Jul", "10:00:00", "0221-4711", "10:00"));
    WriteFile("a.tarif", file(c.first, "1.1.1997"));
    WriteFile("b.tarif", file(c.second, "1.1.1998"));
    const RunResult run =
        RunDurvo(dir.path(), {"--jahr", "1997", "--tarif", "datum", "--tarif",
                              "a.tarif", "--tarif", "b.tarif", "a.log"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, c.message);
    EXPECT_FALSE(fs::exists("kosten.txt"));
  }
  // Names that differ are what the tables need.
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("a.log", Call("01 Jul", "10:00:00", "0221-4711", "10:00"));
  WriteFile("a.tarif", file("billig-97", "1.1.1997"));
  WriteFile("b.tarif", file("billig-98", "1.1.1998"));
  const RunResult run = RunDurvo(
      dir.path(),
      {"--jahr", "1997", "--tarif", "a.tarif", "--tarif", "b.tarif", "a.log"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
}

// A tariff file that cannot be used stops the run before anything is
// touched, and says where it is wrong.
TEST(TariffEndToEnd, AFaultyTariffFileRefusesTheRun) {
  struct Case {
    std::string_view file;
    std::string_view message;
  };
  const Case cases[] = {
      {"tarif x\ntitel y\nab 1.1.1996\neinheit 0,12\nquelle q\n"
       "zone CITTY immer 60\n",
       "durvo2: eigen.tarif:6: unbekannte Zone 'CITTY' (CITY, R50, R200, "
       "FERN, EURO1, EURO2, USA, WELT2, WELT3, WELT4)\n"},
      {"tarif x\ntitel y\nab 1.1.1996\neinheit 0,12\nquelle q\n"
       "zone CITY immer 60\nbeispiel CITY werktags 10 10:00 0,84\n",
       "durvo2: eigen.tarif:7: der Tarif ergibt fuer dieses Beispiel 1,32 DM, "
       "nicht 0,84 DM\n"},
      {"tarif x\n", "durvo2: eigen.tarif: der Eintrag 'titel' fehlt\n"},
      {"tarif x\ntitel y\nab 1.1.1996\neinheit 0,12\nquelle q\n"
       "zone CITY immer 0,000000000000001\n",
       "durvo2: eigen.tarif:6: ungueltige Sekunden je Einheit "
       "'0,000000000000001' (0,1 bis 86400, etwa 5,63 oder 0,12/5,63)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    WriteFile("durvo.cfg", kTable);
    WriteFile("a.log", Call("01 Jul", "10:00:00", "0221-4711", "10:00"));
    WriteFile("eigen.tarif", c.file);
    const RunResult run =
        RunDurvo(dir.path(), {"--tarif", "eigen.tarif", "a.log"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists("kosten.txt"));
    EXPECT_FALSE(fs::exists("delme.txt"));
  }
  TempDir dir;
  WriteFile("durvo.cfg", kTable);
  WriteFile("a.log", "");
  const RunResult missing =
      RunDurvo(dir.path(), {"--tarif", "fehlt.tarif", "a.log"});
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_TRUE(
      missing.err.starts_with("durvo2: Tarifdatei fehlt.tarif nicht lesbar: "))
      << missing.err;
  // A word that is neither a tariff's name nor a file's is a name mistyped:
  // the known ones are named.
  const std::string known =
      "bekannt sind 1995, 1996, 1996-07, 1998-03, 1998-04, 1999-01, 1999-04, "
      "1999-06, 2000-03 (mehr: durvo2 --tarife)";
  const RunResult unknown = RunDurvo(dir.path(), {"--tarif-zeigen", "1993"});
  EXPECT_EQ(unknown.exit_status, 2);
  EXPECT_EQ(unknown.err, "durvo2: unbekannter Tarif '1993'; " + known + "\n");
  const RunResult mistyped =
      RunDurvo(dir.path(), {"--jahr", "1997", "--tarif", "1997", "a.log"});
  EXPECT_EQ(mistyped.exit_status, 2);
  EXPECT_EQ(mistyped.err, "durvo2: unbekannter Tarif '1997'; " + known +
                              ", und eine Tarifdatei dieses Namens gibt es "
                              "nicht\n");
}

TEST(TariffEndToEnd, TheListNamesEveryTariffWithItsPeriodAndSources) {
  TempDir dir;
  const RunResult run = RunDurvo(dir.path(), {"--tarife"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  for (std::string_view line :
       {"1995  ", "  ab 01.04.1991 bis 31.12.1995, Einheit 0,23 DM\n",
        "  Zonen nach den Quellen: CITY, R50, R200, FERN\n"
        "  geschaetzt mit 1996: EURO1, EURO2, USA, WELT2, WELT3, WELT4\n",
        "1996  ", "  ab 01.01.1996 bis 30.06.1996, Einheit 0,12 DM\n",
        "  Zonen nach den Quellen: CITY, R50, R200, FERN, WELT3\n"
        "  ohne Quelle, wie durvo2 immer rechnete: EURO1, EURO2, USA, WELT2, "
        "WELT4\n",
        "1996-07  ", "  ab 01.07.1996 bis 28.02.1998, Einheit 0,12 DM\n",
        "  ab 01.04.1998 bis 31.12.1998, Einheit 0,121 DM\n",
        "  ab 01.01.1999 bis 31.03.1999, Einheit 0,12 DM, nur "
        "ISDN-Anschluesse (--anschluss isdn)\n"
        "  Zonen nach den Quellen: CITY, R50, R200, FERN\n"
        "  geschaetzt mit 1999-06: EURO1, EURO2, USA, WELT2, WELT3, WELT4\n",
        "  Quelle: "}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace durvo::testing
