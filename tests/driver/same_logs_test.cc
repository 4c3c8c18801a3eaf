// A log is read once more for its digest only where another log of the run
// has its size: the runs go in process to a file system in memory, whose
// calls are counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/sha256.h"
#include "driver/index_file.h"
#include "driver/log_source.h"
#include "driver/options.h"
#include "driver/scan_logs.h"
#include "output/file_output.h"
#include "support/fault_injecting_file_system.h"
#include "support/memory_file_system.h"
#include "support/run_in_process.h"

namespace durvo::testing {
namespace {

using Call = FaultInjectingFileSystem::Call;

const std::string kTable = "CITY\r\n0221\r\nR50\r\nR200\r\nFERN\r\nENDE\r\n";

std::string CallTo(const std::string& number) {
  return "+ 02 Jan 09:15:00 XEN  Mailing to 2:240/1\r\n"
         "+ 02 Jan 09:15:01 XEN  Dialling 0221-" +
         number +
         "\r\n"
         "+ 02 Jan 09:15:31 XEN  Connected at 28800/V.34\r\n"
         "+ 02 Jan 09:17:46 XEN  Connection closed after 2:15 min\r\n";
}

struct Counted {
  int status = -1;
  int opens = 0;  // of a.log
  int reads = 0;
  std::string errors;
};

// Runs on a.log and `other`, in a directory of their own, and counts the
// calls on a.log.
Counted RunOn(const std::string& a, const std::string& other) {
  MemoryFileSystem memory;
  memory.MakeDirectories("/run");
  memory.ChangeDirectory("/run");
  memory.WriteFile("/run/durvo.cfg", kTable);
  memory.WriteFile("/run/a.log", a);
  memory.WriteFile("/run/other.log", other);
  FaultInjectingFileSystem counting(memory);
  const InProcessRun run = RunInProcess(counting, {"a.log", "other.log"});
  return {run.status, counting.Count(Call::kOpen, "a.log"),
          counting.Count(Call::kRead, "a.log"), run.errors};
}

TEST(SameLogsTest, ALogIsReadAgainOnlyWhereAnotherHasItsSize) {
  const std::string a = CallTo("4711") + CallTo("4712");
  // Another size: no second reading; the same size with other bytes, and
  // the same bytes: one more opening of a.log, and its reading through.
  const Counted alone = RunOn(a, CallTo("47111"));
  const Counted other_bytes = RunOn(a, CallTo("4713") + CallTo("4712"));
  const Counted same = RunOn(a, a);
  for (const Counted* run : {&alone, &other_bytes, &same}) {
    EXPECT_EQ(run->status, 0) << run->errors;
  }
  EXPECT_EQ(alone.errors, "");
  EXPECT_EQ(other_bytes.errors, "");
  EXPECT_EQ(same.errors,
            "durvo2: Warnung: other.log hat denselben Inhalt wie a.log; die "
            "Anrufe darin werden nur einmal gezaehlt.\n");
  EXPECT_EQ(other_bytes.opens, alone.opens + 1);
  EXPECT_GT(other_bytes.reads, alone.reads);
  EXPECT_EQ(same.opens, other_bytes.opens);
  EXPECT_EQ(same.reads, other_bytes.reads);
}

// Where an output records every log by its digest, the scan digests every
// log as it reads it, and only then; each log's size is counted always.
TEST(SameLogsTest, TheScanDigestsEveryLogWhereAnOutputRecordsDigests) {
  const std::string a = CallTo("4711");
  const std::string b = CallTo("4711") + CallTo("47122");
  FileOutputKind recording{};
  recording.needs_digests = true;
  FileOutputKind other{};
  for (const FileOutputKind* kind : {&recording, &other}) {
    MemoryFileSystem memory;
    memory.WriteFile("/a.log", a);
    memory.WriteFile("/b.log", b);
    Options options;
    options.logs = {"a.log", "b.log"};
    options.outputs = {{&other, "x"}, {kind, "y"}};
    std::vector<std::unique_ptr<LogSource>> logs;
    for (const std::string& name : options.logs) {
      logs.push_back(std::make_unique<LogSource>(memory, name));
    }
    IndexFile index(memory, "delme.txt");
    ASSERT_TRUE(index.Open().ok());
    std::vector<LogFacts> scanned;
    std::vector<LogContent> contents;
    ASSERT_TRUE(ScanLogs(logs, options, index, scanned, contents).ok());
    ASSERT_EQ(scanned.size(), 2u);
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0].size, a.size());
    EXPECT_EQ(contents[1].size, b.size());
    EXPECT_TRUE(contents[0].read_again);
    for (std::size_t i = 0; i < 2; ++i) {
      Sha256 sha256;
      sha256.Add(i == 0 ? a : b);
      EXPECT_EQ(scanned[i].digest,
                kind == &recording ? sha256.HexDigest() : std::string());
    }
  }
}

}  // namespace
}  // namespace durvo::testing
