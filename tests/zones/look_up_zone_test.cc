#include "zones/look_up_zone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/destination_kind.h"
#include "base/run_abort.h"
#include "platform/file_error.h"
#include "platform/file_identity.h"
#include "platform/file_system.h"
#include "support/fault_injecting_file_system.h"
#include "support/temp_dir.h"
#include "zones/area_code_table.h"

namespace durvo {
namespace {

// Counts what the lookups open: a lookup must leave durvo.cfg closed,
// whatever becomes of it, since the user may edit the table during a run.
using testing::FaultInjectingFileSystem;

using testing::CrLf;
using testing::WriteFile;

constexpr const char* kTableName = "durvo.cfg";

// Lines joined with CR LF, from a vector (for generated tables).
std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Every case runs twice: on a table small enough to be copied, and on one
// looked up in the file, as a table beyond the memory bound is.
class LookUpZoneTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  LookUpZoneTest() { FreshTable(); }

  // The edits of these tests follow each other within microseconds, far
  // inside the run's check interval: here the table asks the file every time.
  void FreshTable(
      std::chrono::nanoseconds racy_window = AreaCodeTable::kRacyWindow) {
    table_ = std::make_unique<AreaCodeTable>(file_system_, kTableName,
                                             std::chrono::nanoseconds(0),
                                             GetParam(), racy_window);
  }

  void WriteTable(std::initializer_list<std::string_view> lines) {
    WriteFile(kTableName, CrLf(lines));
  }

  // The zone the lookup assigns to a domestic call to `area_code`.
  std::optional<ZoneCode> ZoneOf(std::string_view area_code) {
    const std::optional<ZoneCode> zone =
        LookUpZone(kDomestic, area_code, *table_);
    EXPECT_EQ(file_system_.open_files(), 0u) << area_code;
    return zone;
  }

  testing::TempDir dir_;
  FaultInjectingFileSystem file_system_;
  std::unique_ptr<AreaCodeTable> table_;
};

TEST_P(LookUpZoneTest, ExampleTable) {
  WriteTable({"Vorwahlen", "CITY", "0221", "R50", "02203", "0228", "R200",
              "0211", "FERN", "030", "089", "ENDE"});
  const struct {
    const char* area_code;
    ZoneCode zone;
  } cases[] = {
      {"0221", kCity},           {"02203", kR50}, {"0228", kR50},
      {"0211", kR200},           {"030", kFern},  {"089", kFern},
      {"040", kAreaCodeMissing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoneOf(c.area_code), c.zone) << c.area_code;
  }
}

TEST_P(LookUpZoneTest, ForeignNumberLeavesTheFileAlone) {
  // No table at all, then one that would abort a domestic lookup.
  for (const char* content : {"", "CITY\r\nR50\r\n"}) {
    if (*content != '\0') WriteFile(kTableName, content);
    for (DestinationKindCode kind :
         {kForeign, static_cast<DestinationKindCode>(0)}) {
      EXPECT_EQ(LookUpZone(kind, "00-33-1-23456789", *table_), kAusland);
    }
  }
  EXPECT_EQ(file_system_.Count(FaultInjectingFileSystem::Call::kOpen), 0);
}

TEST_P(LookUpZoneTest, MatchingRules) {
  const struct {
    const char* name;
    std::string table;
    const char* area_code;
    ZoneCode zone;
  } cases[] = {
      {"first occurrence wins",
       CrLf({"CITY", "R50", "0228", "R200", "FERN", "0228", "ENDE"}), "0228",
       kR50},
      {"free line in front of CITY",
       CrLf({"0201", "CITY", "R50", "R200", "FERN", "0201", "ENDE"}), "0201",
       kCity},
      {"trailing blank in the table",
       CrLf({"CITY", "R50", "R200", "FERN", "089 ", "ENDE"}), "089",
       kAreaCodeMissing},
      {"trailing blank in both",
       CrLf({"CITY", "R50", "R200", "FERN", "089 ", "ENDE"}), "089 ", kFern},
      {"no leading zero added",
       CrLf({"CITY", "221", "R50", "R200", "FERN", "ENDE"}), "0221",
       kAreaCodeMissing},
      {"case counts", CrLf({"CITY", "R50", "R200", "FERN", "abc", "ENDE"}),
       "ABC", kAreaCodeMissing},
      {"lower-case keyword is an ordinary line",
       CrLf({"CITY", "r50", "0228", "R50", "0211", "R200", "FERN", "ENDE"}),
       "0228", kCity},
      {"keyword after lower-case one",
       CrLf({"CITY", "r50", "0228", "R50", "0211", "R200", "FERN", "ENDE"}),
       "0211", kR50},
      {"keyword with a blank is an ordinary line",
       CrLf({"CITY", "R50", "R200", " FERN", "0511", "FERN", "0711", "ENDE"}),
       "0511", kR200},
      {"empty section",
       CrLf({"CITY", "R50", "0228", "R200", "FERN", "030", "ENDE"}), "030",
       kFern},
      {"after ENDE", CrLf({"CITY", "R50", "R200", "FERN", "ENDE", "0711"}),
       "0711", kAreaCodeMissing},
      {"two lines after ENDE",
       CrLf({"CITY", "R50", "R200", "FERN", "ENDE", "x", "0711"}), "0711",
       kAreaCodeMissing},
      {"empty line matches an empty area code",
       CrLf({"CITY", "R50", "R200", "", "FERN", "ENDE"}), "", kR200},
      {"empty area code without an empty line",
       CrLf({"CITY", "R50", "R200", "FERN", "ENDE"}), "", kAreaCodeMissing},
      {"keyword text before its turn is free text",
       CrLf({"R50", "CITY", "R50", "R200", "FERN", "ENDE"}), "R50", kCity},
      {"ENDE inside a section is an ordinary line",
       CrLf({"CITY", "ENDE", "R50", "R200", "FERN", "ENDE"}), "ENDE", kCity},
      {"the CITY line lies in front of R50",
       CrLf({"CITY", "R50", "R200", "FERN", "ENDE"}), "CITY", kCity},
      {"LF line ends and no final one",
       "CITY\n0221\nR50\nR200\nFERN\n089\nENDE", "089", kFern},
      {"0x1A after ENDE ends the file",
       CrLf({"CITY", "R50", "R200", "FERN", "ENDE"}) + '\x1A' + "garbage",
       "garbage", kAreaCodeMissing},
  };
  for (const auto& c : cases) {
    WriteFile(kTableName, c.table);
    // No copy of the last case's table.
    FreshTable();
    EXPECT_EQ(ZoneOf(c.area_code), c.zone) << c.name;
  }
}

// A match on a keyword line itself assigns no zone: the call is dispatched
// on the zone the call before left behind.
TEST_P(LookUpZoneTest, MatchOnAKeywordLineKeepsThePreviousZone) {
  WriteTable({"CITY", "0221", "R50", "R200", "FERN", "ENDE", "R50"});
  for (const char* keyword : {"R50", "R200", "FERN", "ENDE"}) {
    EXPECT_EQ(ZoneOf(keyword), std::nullopt) << keyword;
    EXPECT_EQ(ClassifyCall(kDomestic, keyword, "", *table_, kR200).zone, kR200)
        << keyword;
    EXPECT_EQ(ClassifyCall(kDomestic, keyword, "", *table_, kNoZone).zone,
              kNoZone)
        << keyword;
  }
}

TEST_P(LookUpZoneTest, OnlyTheFirst120CharactersOfALineCount) {
  const std::string code(120, '7');
  WriteTable({"CITY", "R50", code + "8", "R200", "FERN", "ENDE"});
  EXPECT_EQ(ZoneOf(code), kR50);
  EXPECT_EQ(ZoneOf(std::string(119, '7')), kAreaCodeMissing);
}

TEST_P(LookUpZoneTest, TableLongerThan32767Lines) {
  std::vector<std::string> lines(40000, "Bemerkung");
  lines.insert(lines.end(), {"CITY", "0221", "R50", "0228", "R200"});
  for (int i = 0; i < 40000; ++i) lines.push_back("x" + std::to_string(i));
  lines.insert(lines.end(), {"0211", "FERN", "089", "ENDE", "0711"});
  WriteFile(kTableName, CrLfLines(lines));
  EXPECT_EQ(ZoneOf("0221"), kCity);
  EXPECT_EQ(ZoneOf("0228"), kR50);
  EXPECT_EQ(ZoneOf("0211"), kR200);
  EXPECT_EQ(ZoneOf("089"), kFern);
  EXPECT_EQ(ZoneOf("0711"), kAreaCodeMissing);
  EXPECT_EQ(ZoneOf("FERN"), std::nullopt);
}

constexpr const char* kNeeded =
    " Noetig sind die Zeilen CITY, R50, R200, FERN und ENDE in dieser "
    "Reihenfolge, jede allein in ihrer Zeile.";

TEST_P(LookUpZoneTest, IncompleteTableAbortsWithAMessage) {
  const struct {
    const char* name;
    std::string table;
    std::string message;
  } cases[] = {
      {"empty file", "",
       std::string("Fehler in der Datei durvo.cfg: die Zeile \"CITY\" fehlt.") +
           kNeeded},
      {"no ENDE", CrLf({"CITY", "R50", "R200", "FERN", "0711"}),
       std::string("Fehler in der Datei durvo.cfg: nach der Zeile \"FERN\" "
                   "fehlt die Zeile \"ENDE\".") +
           kNeeded},
      {"out of order", CrLf({"CITY", "R200", "R50", "FERN", "ENDE"}),
       std::string("Fehler in der Datei durvo.cfg: nach der Zeile \"R50\" "
                   "fehlt die Zeile \"R200\".") +
           kNeeded},
      {"lower case", CrLf({"city", "R50", "R200", "FERN", "ENDE"}),
       std::string("Fehler in der Datei durvo.cfg: die Zeile \"CITY\" fehlt.") +
           kNeeded},
      {"blank after keyword", CrLf({"CITY", "R50 ", "R200", "FERN", "ENDE"}),
       std::string("Fehler in der Datei durvo.cfg: nach der Zeile \"CITY\" "
                   "fehlt die Zeile \"R50\".") +
           kNeeded},
      {"0x1A before ENDE",
       CrLf({"CITY", "R50", "R200", "FERN"}) + '\x1A' + "ENDE\r\n",
       std::string("Fehler in der Datei durvo.cfg: nach der Zeile \"FERN\" "
                   "fehlt die Zeile \"ENDE\".") +
           kNeeded},
  };
  for (const auto& c : cases) {
    WriteFile(kTableName, c.table);
    FreshTable();
    // The start-up check.
    try {
      table_->Refresh();
      ADD_FAILURE() << c.name << ": start-up check passed";
    } catch (const RunAbort& abort) {
      EXPECT_EQ(std::string(abort.what()), c.message) << c.name;
    }
    EXPECT_EQ(file_system_.open_files(), 0u) << c.name;
    EXPECT_THROW(LookUpZone(kDomestic, "0711", *table_), RunAbort) << c.name;
    EXPECT_EQ(file_system_.open_files(), 0u) << c.name;
  }
}

TEST_P(LookUpZoneTest, StartUpCheckAcceptsACompleteTable) {
  WriteTable({"CITY", "R50", "R200", "FERN", "ENDE"});
  EXPECT_NO_THROW(table_->Refresh());
  // Read through the counting file system, and closed again.
  EXPECT_GT(file_system_.Count(FaultInjectingFileSystem::Call::kOpen), 0);
  EXPECT_EQ(file_system_.open_files(), 0u);
}

TEST_P(LookUpZoneTest, ChangeDuringTheRunCountsFromTheNextCall) {
  WriteTable({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});
  table_->Refresh();  // the start-up check
  EXPECT_EQ(ZoneOf("0221"), kCity);
  WriteTable({"CITY", "R50", "R200", "FERN", "0221", "089", "ENDE"});
  EXPECT_EQ(ZoneOf("0221"), kFern);
  EXPECT_EQ(ZoneOf("089"), kFern);
}

// Only a copy can answer for a file it has not asked: a streamed table
// always reads the file itself.
TEST(AreaCodeTableTest, CopyIsAskedAtMostOncePerCheckInterval) {
  testing::TempDir dir;
  FaultInjectingFileSystem file_system;
  AreaCodeTable table(file_system, kTableName, std::chrono::hours(1),
                      AreaCodeTable::kDefaultMemoryBound);
  WriteFile(kTableName, CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"}));
  table.Refresh();
  EXPECT_EQ(table.LookUp("0221").MatchLineNo, 2);
  WriteFile(kTableName,
            CrLf({"CITY", "R50", "R200", "FERN", "0221", "089", "ENDE"}));
  // Within the interval the copy answers, however the file has changed.
  const int opens_before =
      file_system.Count(FaultInjectingFileSystem::Call::kOpen);
  table.Refresh();
  EXPECT_EQ(table.LookUp("0221").MatchLineNo, 2);
  EXPECT_EQ(table.LookUp("089").MatchLineNo, 7);  // after ENDE: none
  EXPECT_EQ(file_system.Count(FaultInjectingFileSystem::Call::kOpen),
            opens_before);
}

TEST_P(LookUpZoneTest, SameSizeRewriteIsNoticed) {
  WriteTable({"CITY", "0221", "R50", "0228", "R200", "FERN", "ENDE"});
  const auto first_time = std::filesystem::last_write_time(kTableName);
  EXPECT_EQ(ZoneOf("0221"), kCity);
  WriteTable({"CITY", "0228", "R50", "0221", "R200", "FERN", "ENDE"});
  // Coarse file-system clocks can give the rewrite the same time stamp.
  std::filesystem::last_write_time(kTableName,
                                   first_time + std::chrono::seconds(10));
  EXPECT_EQ(ZoneOf("0221"), kR50);
}

// A rewrite of the same size within one tick of the file system's clock
// leaves the file's identity as it was; once the tick has passed, the copy
// must not answer for it. The tick here is a short one.
TEST_P(LookUpZoneTest, RacilyCleanRewriteIsNoticedOnceTheTickHasPassed) {
  namespace fs = std::filesystem;
#ifdef _WIN32
  // The standard library reads file times there in whole seconds.
  constexpr auto kTick = std::chrono::milliseconds(1100);
#else
  constexpr auto kTick = std::chrono::milliseconds(50);
#endif
  // A second boundary between the two writes would move the change time and
  // show the rewrite anyway; try again until both fall in one second.
  for (int attempt = 0; attempt < 20; ++attempt) {
    FreshTable(kTick);
    WriteTable({"CITY", "0221", "R50", "0228", "R200", "FERN", "ENDE"});
    const FileIdentity before = IdentifyFile(FileSystem::Default(), kTableName);
    const fs::file_time_type modified = fs::last_write_time(kTableName);
    ASSERT_EQ(ZoneOf("0221"), kCity);
    WriteTable({"CITY", "0228", "R50", "0221", "R200", "FERN", "ENDE"});
    fs::last_write_time(kTableName, modified);  // utimensat
    if (!(IdentifyFile(FileSystem::Default(), kTableName) == before)) continue;
    std::this_thread::sleep_until(fs::file_time_type::clock::now() + 2 * kTick);
    if (!(IdentifyFile(FileSystem::Default(), kTableName) == before)) continue;
    EXPECT_EQ(ZoneOf("0221"), kR50);
    EXPECT_EQ(ZoneOf("0228"), kCity);
    return;
  }
  GTEST_SKIP() << "no two writes within one second of the change time";
}

TEST_P(LookUpZoneTest, TableBrokenDuringTheRunAborts) {
  WriteTable({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});
  EXPECT_EQ(ZoneOf("0221"), kCity);
  WriteTable({"CITY", "0221", "R50", "R200", "FERN"});
  EXPECT_THROW(ZoneOf("0221"), RunAbort);
  // Mended again, the table is read afresh.
  WriteTable({"CITY", "R50", "0221", "R200", "FERN", "ENDE"});
  EXPECT_EQ(ZoneOf("0221"), kR50);
}

TEST_P(LookUpZoneTest, TableGoneDuringTheRunIsAFileError) {
  WriteTable({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});
  EXPECT_EQ(ZoneOf("0221"), kCity);
  std::filesystem::remove(kTableName);
  try {
    ZoneOf("0221");
    ADD_FAILURE() << "lookup without a table";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), kTableName);
  }
  std::filesystem::create_directory(kTableName);
  EXPECT_THROW(ZoneOf("0221"), FileError);
  EXPECT_EQ(file_system_.open_files(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    CopiedOrStreamed, LookUpZoneTest,
    ::testing::Values(AreaCodeTable::kDefaultMemoryBound, std::size_t{0}),
    [](const ::testing::TestParamInfo<std::size_t>& param_info) {
      return param_info.param == 0 ? "Streamed" : "Copied";
    });

TEST(AreaCodeTableTest, TableBeyondTheMemoryBoundIsNotCopied) {
  testing::TempDir dir;
  WriteFile(kTableName, CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"}));
  FaultInjectingFileSystem file_system;
  AreaCodeTable small(file_system, kTableName, std::chrono::nanoseconds(0),
                      1 << 20);
  small.Refresh();
  EXPECT_FALSE(small.streaming());
  AreaCodeTable tight(file_system, kTableName, std::chrono::nanoseconds(0),
                      200);
  tight.Refresh();
  EXPECT_TRUE(tight.streaming());
  EXPECT_EQ(tight.LookUp("0221").MatchLineNo, 2);
  EXPECT_EQ(tight.LookUp("0221").lines.EndeLineNo, 6);
  EXPECT_EQ(file_system.open_files(), 0u);
}

}  // namespace
}  // namespace durvo
