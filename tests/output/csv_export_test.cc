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
    "kosten_dm,status,kosten_eur\r\n";

TEST(CsvExportTest, CreateReplacesTheFileOfAnEarlierRun) {
  testing::TempDir dir;
  WriteFile("out.csv", kHeaderRow +
                           "1996-06-17,14:02:11,Montag,0221-4711,"
                           "0221,CITY,Werktag,125,2,0.24,berechnet,0.12\r\n");
  CsvExport csv(FileSystem::Default());
  csv.Create("out.csv");
  EXPECT_EQ(ReadFile("out.csv"), kHeaderRow);
}

TEST(CsvExportTest, PassedOverRowsNameNoZoneAndChargeNothing) {
  testing::TempDir dir;
  CsvExport csv(FileSystem::Default());
  csv.Create("out.csv");
  csv.Add(PassedOver(Destination::PassReason::kNoZone, kNoZone, "0221-4711"));
  // The EURO1 left behind by the call before is no zone of this call's.
  csv.Add(
      PassedOver(Destination::PassReason::kLeftOverZone, kEuro1, "0221-4712"));
  csv.Close();

  const testing::CsvTable table = testing::ParseCsv(ReadFile("out.csv"));
  ASSERT_EQ(table.error, "");
  const std::vector<CsvRow> expected = {
      {"datum", "uhrzeit", "wochentag", "nummer", "vorwahl", "zone", "tarif",
       "sekunden", "einheiten", "kosten_dm", "status", "kosten_eur"},
      {"1996-06-17", "14:02:11", "", "0221-4711", "0221", "", "", "180", "0",
       "0.00", "uebergangen", "0.00"},
      {"1996-06-17", "14:02:11", "", "0221-4712", "0221", "", "", "180", "0",
       "0.00", "uebergangen", "0.00"},
  };
  EXPECT_EQ(table.rows, expected);
}

}  // namespace
}  // namespace durvo
