// A disk that fills up while the report is written: the run ends with 216,
// and the report keeps only whole pieces. A full disk can take part of an
// entry and refuse the rest; that part must not stay behind.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/report_pieces.h"
#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// A small file system of its own, so that the disk runs full at a size the
// test chooses. Needs the right to mount, which a test may not have.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(fs::path where) : where_(std::move(where)) {
    fs::create_directory(where_);
    if (::mount("durvo-test", where_.c_str(), "tmpfs", 0, "size=4k") == 0) {
      mounted_ = true;
    } else {
      error_ = std::strerror(errno);
    }
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

  // Empties the file system and gives it `bytes` of room.
  bool Resize(std::size_t bytes) {
    for (const auto& entry : fs::directory_iterator(where_)) {
      fs::remove_all(entry.path());
    }
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("durvo-test", where_.c_str(), "tmpfs", MS_REMOUNT,
                   options.c_str()) == 0;
  }

 private:
  fs::path where_;
  bool mounted_ = false;
  std::string error_;
};

TEST(FullDiskEndToEnd, ReportKeepsWholePiecesWhenTheDiskRunsFull) {
  TempDir dir;
  // The example log many times over: a report of a few hundred KiB.
  const std::string example = ReadFile(kExamples / "mailer.log");
  std::string log;
  for (int i = 0; i < 200; ++i) log += example;
  WriteFile("mailer.log", log);
  const std::vector<std::string> arguments = {(dir.path() / "mailer.log").string()};

  fs::create_directory("complete");
  fs::copy_file(kExamples / "durvo.cfg", "complete/durvo.cfg");
  const RunResult complete_run = RunDurvo(dir.path() / "complete", arguments);
  ASSERT_EQ(complete_run.exit_status, 0) << complete_run.err;
  const std::string complete = ReadFile("complete/kosten.txt");
  const ReportLayout layout = SplitReport(complete);
  ASSERT_EQ(layout.error, "");

  SmallFileSystem disk(dir.path() / "disk");
  if (!disk.mounted()) {
    GTEST_SKIP() << "cannot mount a small file system here (" << disk.error()
                 << "); the full-disk case is not tested";
  }
  // The index is written first and is larger than the report, so room for
  // one to three reports runs the disk full somewhere in the index or in the
  // report; steps that are no multiple of a page cut entries at many places.
  int full_in_report = 0;
  for (std::size_t room = complete.size(); room < 3 * complete.size();
       room += complete.size() / 16 + 1000) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
    ASSERT_TRUE(disk.Resize(room));
    fs::copy_file(kExamples / "durvo.cfg", dir.path() / "disk" / "durvo.cfg");
    const RunResult run =
        RunDurvo(dir.path() / "disk", arguments, {.output_dir = dir.path()});
    const std::string report = ReadFile(dir.path() / "disk" / "kosten.txt");
    if (run.exit_status == 0) {
      EXPECT_EQ(report, complete);
      continue;
    }
    ASSERT_EQ(run.exit_status, 216) << run.err;
    EXPECT_NE(run.err.find("durvo2: Laufzeitfehler 216\n"), std::string::npos)
        << run.err;
    ASSERT_LE(report.size(), complete.size());
    EXPECT_EQ(complete.compare(0, report.size(), report), 0);
    EXPECT_TRUE(layout.EndsAtBoundary(report.size()))
        << "the report (" << report.size() << " bytes) ends inside a piece:\n"
        << Tail(report);
    if (report.size() > kReportHeader.size()) ++full_in_report;
  }
  EXPECT_GE(full_in_report, 1) << "the disk never ran full during the report";
}

}  // namespace
}  // namespace durvo::testing
