// The bundled example, run as a user runs it: byte for byte against the
// expected report and console listing in examples/expected/.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/run_binary.h"
#include "support/bundled_example.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

class ExampleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kExamples / "durvo.cfg", dir_.path() / "durvo.cfg");
    run_ = RunDurvo(dir_.path(), {(kExamples / "mailer.log").string()});
    report_ = ReadFile(dir_.path() / "kosten.txt");
  }

  bool ReportHas(std::initializer_list<std::string_view> lines) const {
    return report_.find(CrLf(lines)) != std::string::npos;
  }

  TempDir dir_;
  RunResult run_;
  std::string report_;
};

TEST_F(ExampleRun, MatchesTheExpectedOutputByteForByte) {
  EXPECT_EQ(run_.exit_status, 0);
  // The two calls the report gives notices for, once more where a user
  // who never reads the report still sees them.
  EXPECT_EQ(run_.err, ExampleWarnings((kExamples / "mailer.log").string()));
  EXPECT_EQ(report_, ReadFile(kExamples / "expected" / "kosten.txt"));
  EXPECT_EQ(run_.out, ReadFile(kExamples / "expected" / "console.txt"));
  EXPECT_EQ(fs::file_size(dir_.path() / "delme.txt"), 0u);
}

// The warning of missing area codes measures from the own network: the
// code under CITY nearest to the others there, or --standort, with or
// without its 0. Only standard error changes.
TEST(ExampleOwnNetwork, TheMissingCodesAreMeasuredFromIt) {
  const std::string table = ReadFile(kExamples / "durvo.cfg");
  // The example's table with other codes under CITY, in its line ends.
  const auto city = [&](std::string_view codes) {
    const std::string_view example_city = "CITY\r\n0221\r\n";
    std::string changed = table;
    const std::size_t at = changed.find(example_city);
    EXPECT_NE(at, std::string::npos);
    return changed.replace(at, example_city.size(),
                           "CITY\r\n" + std::string(codes));
  };
  const std::string two = "2 Anrufe wurden nicht berechnet, weil die Vorwahl "
                          "in durvo.cfg fehlt: 02214711, 0441";
  const struct {
    const char* name;
    std::string table;
    std::vector<std::string> options;
    std::string missing;
  } cases[] = {
      {"the example's", table, {}, two + " (256 km von 0221, wohl FERN)."},
      {"--standort", table, {"--standort", "0228"},
       two + " (284 km von 0228, wohl FERN)."},
      {"--standort without its 0", table, {"--standort", "228"},
       two + " (284 km von 0228, wohl FERN)."},
      // Pulheim lies north-west of Koeln, Porz south-east.
      {"the CITY code between its neighbours",
       city("02238\r\n02203\r\n0221\r\n"), {},
       two + " (256 km von 0221, wohl FERN)."},
      {"--standort before the CITY codes",
       city("02238\r\n02203\r\n0221\r\n"), {"--standort", "02238"},
       two + " (259 km von 02238, wohl FERN)."},
      // The calls to Koeln now miss their code too, with no own network to
      // measure from.
      {"no CITY code of a local network", city("0999\r\n"), {},
       "9 Anrufe wurden nicht berechnet, weil die Vorwahl in durvo.cfg fehlt: "
       "0221, 02214711, 0441."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile("durvo.cfg", c.table);
    std::vector<std::string> arguments = c.options;
    arguments.push_back((kExamples / "mailer.log").string());
    const RunResult run = RunDurvo(dir.path(), arguments);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err,
              ExampleBackwardDates((kExamples / "mailer.log").string()) +
                  "durvo2: Warnung: " + c.missing + "\n");
    if (c.table == table) {
      EXPECT_EQ(ReadFile("kosten.txt"),
                ReadFile(kExamples / "expected" / "kosten.txt"));
      EXPECT_EQ(run.out, ReadFile(kExamples / "expected" / "console.txt"));
    }
  }
}

// Every file output of one run, and the summary on the console, against
// examples/expected/. The summary goes between the total's empty line and
// the listing's closing one.
TEST(ExampleFiles, EveryOutputMatchesItsExpectedFile) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  const RunResult run =
      RunDurvo(dir.path(), {"--summary", "--csv", "kosten.csv", "--json",
                            "kosten.json", "mailer.log"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const fs::path expected = kExamples / "expected";
  EXPECT_EQ(ReadFile("kosten.txt"), ReadFile(expected / "kosten.txt"));
  EXPECT_EQ(ReadFile("kosten.csv"), ReadFile(expected / "kosten.csv"));
  EXPECT_EQ(ReadFile("kosten.json"), ReadFile(expected / "kosten.json"));
  const std::string listing = ReadFile(expected / "console.txt");
  ASSERT_TRUE(listing.ends_with("\n\n"));
  EXPECT_EQ(run.out, listing.substr(0, listing.size() - 1) +
                         ReadFile(expected / "summary.txt") + "\n");
}

// The expected files were written by the program. These entries were
// worked out by hand from the tariff rules, so that the expected files are
// not merely the program agreeing with itself. Units = the whole part of
// duration / unit length, plus one (by repeated subtraction for 7.2 s).
TEST_F(ExampleRun, HandWorkedEntries) {
  // CITY, Tuesday 09:15, 90 s units: 135 s -> 1 + 1 = 2 units = 0.24 DM.
  EXPECT_TRUE(ReportHas({"Dienstag + 02 Jan 09:15:00 XEN  Mailing to 2:2426/1010",
                         "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Werktag",
                         "Dauer  135 sec Kosten --> 0.24 DM"}));
  // R50, Tuesday 12:00, 30 s units: 240 s is exactly 8 units, so 9 = 1.08 DM.
  EXPECT_TRUE(ReportHas({"Dienstag + 02 Jan 12:00:00 XEN  Mailing to 2:2426/1020",
                         "Gew\x84" "hlte Vorwahl: 0228 Tarif: R50 Werktag",
                         "Dauer  240 sec Kosten --> 1.08 DM"}));
  // FERN, connected Friday 23:50, closed Saturday 00:20: Saturday's weekend
  // table at hour 23, 25 s units: 1800 s -> 72 + 1 = 73 units = 8.76 DM.
  EXPECT_TRUE(ReportHas({"Samstag + 05 Jan 23:50:00 XEN  Mailing to 2:2410/100",
                         "Gew\x84" "hlte Vorwahl: 030 Tarif: FERN Wochenende",
                         "Dauer 1800 sec Kosten --> 8.76 DM"}));
  // EURO1, Thursday 08:00, 7.2 s units: 72 s by repeated subtraction leaves
  // -1.2e-14 after ten units (not 0, as 72 / 7.2 suggests), so 10 units
  // = 1.20 DM.
  EXPECT_TRUE(ReportHas({"Donnerstag + 04 Jan 08:00:00 XEN  Mailing to 2:320/5",
                         "Gew\x84" "hlte Vorwahl: 00-33-1-23456789 Tarif: EURO1 Werktag",
                         "Dauer   72 sec Kosten --> 1.20 DM"}));
  // CITY on Easter Monday 08 Apr, a holiday: weekend table, 150 s units:
  // 600 s -> 4 + 1 = 5 units = 0.60 DM; the entry still says Montag.
  EXPECT_TRUE(ReportHas({"Montag + 08 Apr 09:00:00 XEN  Mailing to 2:2426/1010",
                         "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Wochenende",
                         "Dauer  600 sec Kosten --> 0.60 DM"}));
  // A March date: the time 9:05 is read from the event text, not from the
  // "r " of "Mar": 545 s at 90 s -> 6 + 1 = 7 units = 0.84 DM.
  EXPECT_TRUE(ReportHas({"Dienstag + 12 Mar 10:00:00 XEN  Mailing to 2:2426/1010",
                         "Gew\x84" "hlte Vorwahl: 0221 Tarif: CITY Werktag",
                         "Dauer  545 sec Kosten --> 0.84 DM"}));
  // WELT4, 2.31 s at any hour: 727 s -> 314 + 1 = 315 units = 37.80 DM.
  EXPECT_TRUE(ReportHas({"Donnerstag + 20 Jun 22:00:00 XEN  Mailing to 2:5020/1",
                         "Gew\x84" "hlte Vorwahl: 00-7-095-1234567 Tarif: WELT4 ",
                         "Dauer  727 sec Kosten --> 37.80 DM"}));
  // 0441 is not in the table: a notice instead of a charge.
  EXPECT_TRUE(ReportHas({" ",
                         "!!! Die Vorwahl 0441 ist nicht in der Datei DURVO.CFG. Bitte nachtragen.",
                         "Und dann DURVO/2 nochmals starten", " "}));
  // Germany's own country code 49 belongs to no foreign zone: not charged,
  // not shown.
  EXPECT_EQ(report_.find("00-49"), std::string::npos);
  // The 27 charged calls add up to 116.76 DM (summed by hand).
  EXPECT_TRUE(ReportHas({" ", "Die Gesamtkosten betragen --->  116.76 DM"}));
}

}  // namespace
}  // namespace durvo::testing
