// What the end-to-end runs in a fresh directory cannot show: a file left by
// an earlier run, and calls passed over for a reason other than an unknown
// country code.
#include "output/csv_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_outcomes.h"
#include "output/call_outcome.h"
#include "platform/file_system.h"
#include "support/csv_reader.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::CsvRow;
using testing::PassedOver;
using testing::ReadFile;
using testing::WriteFile;

const std::string kHeaderRow =
    "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,sekunden,einheiten,"
    "kosten_dm,status,kosten_eur,tarif_ab,schaetzung\r\n";

// Made ready, the CSV of an earlier run (or of an earlier version, without
// its last columns) stays whole until the new one is; then it is replaced.
TEST(CsvExportTest, TheEarlierFileStaysUntilTheNewOneIsWhole) {
  testing::TempDir dir;
  const std::string earlier =
      "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,sekunden,einheiten,"
      "kosten_dm,status\r\n"
      "1996-06-17,14:02:11,Montag,0221-4711,0221,CITY,Werktag,125,2,0.24,"
      "berechnet\r\n";
  WriteFile("out.csv", earlier);
  EXPECT_TRUE(CsvExport::Recognises(earlier));
  CsvExport csv(FileSystem::Default(), "out.csv");
  ASSERT_TRUE(csv.Create({.path = "out.csv"}).ok());
  EXPECT_EQ(ReadFile("out.csv"), earlier);
  ASSERT_TRUE(csv.Finish({}).ok());
  EXPECT_EQ(ReadFile("out.csv"), kHeaderRow);
}

TEST(CsvExportTest, RecognisesOnlyItsOwnHeader) {
  EXPECT_TRUE(CsvExport::Recognises(kHeaderRow));
  EXPECT_FALSE(CsvExport::Recognises("+ 02 Jan 09:15:00 XEN  Mailing to\r\n"));
  EXPECT_FALSE(CsvExport::Recognises("datum,uhrzeit\r\n"));
  EXPECT_FALSE(CsvExport::Recognises(""));
}

// A field that a spreadsheet would run as a formula, against the fields of
// a log that are numbers or phone numbers and must stay as they are.
TEST(CsvExportTest, FormulasStayTextNumbersStayNumbers) {
  struct Case {
    const char* field;
    bool formula;
  };
  const Case cases[] = {
      {"=HYPERLINK(\"http://x\")", true},
      {"@SUM(A1)", true},
      {"+cmd|' /C calc'!A0", true},
      {"-2+3+cmd|' /C calc'!A0", true},
      {"\tx", true},
      {"0221-4711", false},
      {"+49 221 4711", false},
      {"+49(0)221/4711-0", false},
      {"-1.50", false},
      {"00-33-1-23456789", false},
      {"", false},
      {"14:02:11", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunsAsFormula(c.field), c.formula) << c.field;
  }
}

TEST(CsvExportTest, PassedOverRowsNameNoZoneAndChargeNothing) {
  testing::TempDir dir;
  CsvExport csv(FileSystem::Default(), "out.csv");
  ASSERT_TRUE(csv.Create({.path = "out.csv"}).ok());
  EXPECT_TRUE(csv.Add(PassedOver(Destination::PassReason::kNoZone, kNoZone,
                                 "0221-4711"))
                  .ok());
  // The EURO1 left behind by the call before is no zone of this call's.
  EXPECT_TRUE(csv.Add(PassedOver(Destination::PassReason::kLeftOverZone, kEuro1,
                                 "0221-4712"))
                  .ok());
  // A number field that a spreadsheet would run keeps its text behind an
  // apostrophe.
  EXPECT_TRUE(csv.Add(PassedOver(Destination::PassReason::kNoZone, kNoZone,
                                 "=HYPERLINK(0)"))
                  .ok());
  ASSERT_TRUE(csv.Finish({}).ok());

  const testing::CsvTable table = testing::ParseCsv(ReadFile("out.csv"));
  ASSERT_EQ(table.error, "");
  const std::vector<CsvRow> expected = {
      {"datum", "uhrzeit", "wochentag", "nummer", "vorwahl", "zone", "tarif",
       "sekunden", "einheiten", "kosten_dm", "status", "kosten_eur", "tarif_ab",
       "schaetzung"},
      {"1996-06-17", "14:02:11", "", "0221-4711", "0221", "", "", "180", "0",
       "0.00", "uebergangen", "0.00", "", ""},
      {"1996-06-17", "14:02:11", "", "0221-4712", "0221", "", "", "180", "0",
       "0.00", "uebergangen", "0.00", "", ""},
      {"1996-06-17", "14:02:11", "", "'=HYPERLINK(0)", "'=HYPERLINK(0)", "", "",
       "180", "0", "0.00", "uebergangen", "0.00", "", ""},
  };
  EXPECT_EQ(table.rows, expected);
}

}  // namespace
}  // namespace durvo
