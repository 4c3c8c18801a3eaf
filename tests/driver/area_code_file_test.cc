// durvo.cfg as the run reads it: read again where it has changed, asked
// at most once per check interval, a rewrite hidden in a coarse clock's
// tick noticed once the tick has passed, a table too large to copy read for
// each lookup, and the file never left open. The table lies in a file
// system in memory, whose times are as fine as the clock's on every system.
#include "driver/area_code_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/destination_kind.h"
#include "platform/file_error.h"
#include "platform/file_identity.h"
#include "support/fault_injecting_file_system.h"
#include "support/memory_file_system.h"
#include "support/temp_dir.h"
#include "zones/look_up_zone.h"

namespace durvo {
namespace {

using testing::CrLf;
using testing::FaultInjectingFileSystem;
using testing::MemoryFileSystem;

constexpr const char* kTableName = "durvo.cfg";

// Every case runs twice: on a table small enough to be copied, and on one
// read for each lookup, as a table beyond the memory bound is.
class AreaCodeFileTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  AreaCodeFileTest() { FreshTable(); }

  // The edits of these tests follow each other within microseconds, far
  // inside the run's check interval: here the table asks the file every
  // time.
  void FreshTable(
      std::chrono::nanoseconds racy_window = AreaCodeFile::kRacyWindow) {
    table_ = std::make_unique<AreaCodeFile>(file_system_, kTableName,
                                            std::chrono::nanoseconds(0),
                                            GetParam(), racy_window);
  }

  void WriteTable(std::initializer_list<std::string_view> lines) {
    memory_.WriteFile(kTableName, CrLf(lines));
  }

  // The zone of a domestic call to `area_code`, or the failure of the
  // reading; the file is closed again either way.
  Status ZoneOf(std::string_view area_code, std::optional<ZoneCode>& zone) {
    const AreaCodeIndex* index = nullptr;
    Status status = table_->IndexFor(area_code, index);
    if (status.ok()) zone = LookUpZone(kDomestic, area_code, *index);
    EXPECT_EQ(file_system_.open_files(), 0u) << area_code;
    return status;
  }
  std::optional<ZoneCode> ZoneOf(std::string_view area_code) {
    std::optional<ZoneCode> zone;
    const Status status = ZoneOf(area_code, zone);
    EXPECT_TRUE(status.ok()) << status.message() << status.file();
    return zone;
  }

  MemoryFileSystem memory_;
  FaultInjectingFileSystem file_system_{memory_};
  std::unique_ptr<AreaCodeFile> table_;
};

TEST_P(AreaCodeFileTest, ChangeDuringTheRunCountsFromTheNextCall) {
  WriteTable({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});
  EXPECT_TRUE(table_->Refresh().ok());  // the start-up check
  EXPECT_GT(file_system_.Count(FaultInjectingFileSystem::Call::kOpen), 0);
  EXPECT_EQ(ZoneOf("0221"), kCity);
  WriteTable({"CITY", "R50", "R200", "FERN", "0221", "089", "ENDE"});
  EXPECT_EQ(ZoneOf("0221"), kFern);
  EXPECT_EQ(ZoneOf("089"), kFern);
}

// The lines come through the reader: its line ends and its end mark hold.
TEST_P(AreaCodeFileTest, LinesAreReadAsEveryTextFile) {
  memory_.WriteFile(kTableName, "CITY\n0221\nR50\nR200\nFERN\n089\nENDE");
  EXPECT_EQ(ZoneOf("089"), kFern);
  FreshTable();
  memory_.WriteFile(kTableName, CrLf({"CITY", "R50", "R200", "FERN", "ENDE"}) +
                                    '\x1A' + "garbage");
  EXPECT_EQ(ZoneOf("garbage"), kAreaCodeMissing);
  FreshTable();
  memory_.WriteFile(
      kTableName, CrLf({"CITY", "R50", "R200", "FERN"}) + '\x1A' + "ENDE\r\n");
  std::optional<ZoneCode> zone;
  const Status stopped = ZoneOf("0221", zone);
  EXPECT_EQ(stopped.kind(), Status::Kind::kBadData);
  EXPECT_EQ(stopped.message(),
            "Fehler in der Datei durvo.cfg: nach der Zeile \"FERN\" fehlt die "
            "Zeile \"ENDE\". Noetig sind die Zeilen CITY, R50, R200, FERN und "
            "ENDE in dieser Reihenfolge, jede allein in ihrer Zeile.");
}

TEST_P(AreaCodeFileTest, SameSizeRewriteIsNoticed) {
  WriteTable({"CITY", "0221", "R50", "0228", "R200", "FERN", "ENDE"});
  const auto first_time = memory_.ModifiedTimeOf(kTableName);
  EXPECT_EQ(ZoneOf("0221"), kCity);
  WriteTable({"CITY", "0228", "R50", "0221", "R200", "FERN", "ENDE"});
  // Coarse file-system clocks can give the rewrite the same time stamp.
  memory_.SetModifiedTime(kTableName, first_time + std::chrono::seconds(10));
  EXPECT_EQ(ZoneOf("0221"), kR50);
}

// A rewrite of the same size within one tick of the file system's clock
// leaves the file's identity as it was; once the tick has passed, the copy
// must not answer for it. The tick here is a short one.
TEST_P(AreaCodeFileTest, RacilyCleanRewriteIsNoticedOnceTheTickHasPassed) {
  namespace fs = std::filesystem;
  constexpr auto kTick = std::chrono::milliseconds(50);
  const auto identity = [this] {
    FileIdentity now;
    EXPECT_TRUE(IdentifyFile(memory_, kTableName, now).ok());
    return now;
  };
  // A second boundary between the two writes would move the change time and
  // show the rewrite anyway; try again until both fall in one second.
  for (int attempt = 0; attempt < 20; ++attempt) {
    FreshTable(kTick);
    WriteTable({"CITY", "0221", "R50", "0228", "R200", "FERN", "ENDE"});
    const FileIdentity before = identity();
    const fs::file_time_type modified = memory_.ModifiedTimeOf(kTableName);
    ASSERT_EQ(ZoneOf("0221"), kCity);
    WriteTable({"CITY", "0228", "R50", "0221", "R200", "FERN", "ENDE"});
    memory_.SetModifiedTime(kTableName, modified);  // as utimensat sets it
    if (!(identity() == before)) continue;
    std::this_thread::sleep_until(fs::file_time_type::clock::now() + 2 * kTick);
    if (!(identity() == before)) continue;
    EXPECT_EQ(ZoneOf("0221"), kR50);
    EXPECT_EQ(ZoneOf("0228"), kCity);
    return;
  }
  GTEST_SKIP() << "no two writes within one second of the change time";
}

TEST_P(AreaCodeFileTest, TableBrokenDuringTheRunStops) {
  WriteTable({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});
  EXPECT_EQ(ZoneOf("0221"), kCity);
  WriteTable({"CITY", "0221", "R50", "R200", "FERN"});
  std::optional<ZoneCode> zone;
  EXPECT_EQ(ZoneOf("0221", zone).kind(), Status::Kind::kBadData);
  // Mended again, the table is read afresh.
  WriteTable({"CITY", "R50", "0221", "R200", "FERN", "ENDE"});
  EXPECT_EQ(ZoneOf("0221"), kR50);
}

TEST_P(AreaCodeFileTest, TableGoneDuringTheRunIsAFileFailure) {
  WriteTable({"CITY", "0221", "R50", "R200", "FERN", "ENDE"});
  EXPECT_EQ(ZoneOf("0221"), kCity);
  ASSERT_EQ(memory_.Remove(kTableName), 0);
  std::optional<ZoneCode> zone;
  Status gone = ZoneOf("0221", zone);
  EXPECT_EQ(gone.kind(), Status::Kind::kIo);
  EXPECT_EQ(gone.file(), kTableName);
  memory_.MakeDirectories(kTableName);
  gone = ZoneOf("0221", zone);
  EXPECT_EQ(gone.kind(), Status::Kind::kIo);
}

INSTANTIATE_TEST_SUITE_P(
    CopiedOrStreamed, AreaCodeFileTest,
    ::testing::Values(AreaCodeIndex::kDefaultMemoryBound, std::size_t{0}),
    [](const ::testing::TestParamInfo<std::size_t>& param_info) {
      return param_info.param == 0 ? "Streamed" : "Copied";
    });

// Only a copy can answer for a file it has not asked: a streamed table
// always reads the file itself.
TEST(AreaCodeFileCadenceTest, CopyIsAskedAtMostOncePerCheckInterval) {
  MemoryFileSystem memory;
  FaultInjectingFileSystem file_system(memory);
  AreaCodeFile table(file_system, kTableName, std::chrono::hours(1));
  memory.WriteFile(kTableName,
                   CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"}));
  ASSERT_TRUE(table.Refresh().ok());
  EXPECT_EQ(table.index().LookUp("0221").MatchLineNo, 2);
  memory.WriteFile(
      kTableName, CrLf({"CITY", "R50", "R200", "FERN", "0221", "089", "ENDE"}));
  // Within the interval the copy answers, however the file has changed.
  const int opens_before =
      file_system.Count(FaultInjectingFileSystem::Call::kOpen);
  ASSERT_TRUE(table.Refresh().ok());
  EXPECT_EQ(table.index().LookUp("0221").MatchLineNo, 2);
  EXPECT_EQ(table.index().LookUp("089").MatchLineNo, 7);  // after ENDE: none
  EXPECT_EQ(file_system.Count(FaultInjectingFileSystem::Call::kOpen),
            opens_before);
}

TEST(AreaCodeFileCadenceTest, TableBeyondTheMemoryBoundIsReadForEachLookUp) {
  MemoryFileSystem memory;
  memory.WriteFile(kTableName,
                   CrLf({"CITY", "0221", "R50", "R200", "FERN", "ENDE"}));
  FaultInjectingFileSystem file_system(memory);
  AreaCodeFile small(file_system, kTableName, std::chrono::hours(1), 1 << 20);
  ASSERT_TRUE(small.Refresh().ok());
  EXPECT_FALSE(small.streaming());
  AreaCodeFile tight(file_system, kTableName, std::chrono::hours(1), 200);
  ASSERT_TRUE(tight.Refresh().ok());
  EXPECT_TRUE(tight.streaming());
  const AreaCodeIndex* index = nullptr;
  const int opens_before =
      file_system.Count(FaultInjectingFileSystem::Call::kOpen);
  ASSERT_TRUE(tight.IndexFor("0221", index).ok());
  EXPECT_EQ(index->LookUp("0221").MatchLineNo, 2);
  EXPECT_EQ(index->LookUp("0221").lines.EndeLineNo, 6);
  EXPECT_EQ(file_system.Count(FaultInjectingFileSystem::Call::kOpen),
            opens_before + 1);
  EXPECT_EQ(file_system.open_files(), 0u);
}

}  // namespace
}  // namespace durvo
