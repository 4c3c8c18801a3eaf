// Every file call of --xlsx can fail: the look at the earlier workbook,
// the directory of the run's own under TMPDIR and the library's file in
// it, the copy beside the target and its rename. The example is run in
// process once for each such call, with that one call failed. Whatever
// fails, the workbook is the earlier one or a whole new one, never part of
// one; a failed run says which file; and nothing of the run is left beside
// the target or under TMPDIR, but where the removal itself was failed.
#if defined(DURVO_HAVE_XLSXWRITER)

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/workbook.h"
#include "platform/zip_check.h"
#include "support/fault_injecting_file_system.h"
#include "support/run_in_process.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;
using Call = FaultInjectingFileSystem::Call;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// The workbook's files as the fault-injecting file system names them.
constexpr std::string_view kBook = "book.xlsx";
constexpr std::string_view kBookTemp = "book.xlsx.durvo2-tmp";
constexpr std::string_view kDirectory = "xlsx.durvo2-tmp";
constexpr std::string_view kLibraryFile = "mappe.xlsx";

struct FaultKind {
  Call call;
  int error;
};
constexpr FaultKind kFaultKinds[] = {
    {Call::kOpen, EACCES},        {Call::kClose, EIO},
    {Call::kRead, EIO},           {Call::kWrite, EIO},
    {Call::kWrite, ENOSPC},       {Call::kSeek, EIO},
    {Call::kSeekToEnd, EIO},      {Call::kIdentifyOpen, EIO},
    {Call::kIdentify, EACCES},    {Call::kRename, EACCES},
    {Call::kReadLink, EACCES},    {Call::kMakeDirectory, EACCES},
    {Call::kRemove, EIO},         {Call::kRemoveDirectory, EIO},
    {Call::kTemporaryDirectory, ENOENT},
};

// Where the system looks for its temporary directory: TMPDIR, or on
// Windows TMP, then TEMP.
#ifdef _WIN32
constexpr const char* kTemporaryDirectoryVariables[] = {"TMP", "TEMP"};
#else
constexpr const char* kTemporaryDirectoryVariables[] = {"TMPDIR"};
#endif

void SetVariable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name, value ? value->c_str() : "");
#else
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

bool IsWorkbookFile(const std::string& file, Call call) {
  return file == kBook || file == kBookTemp || file == kDirectory ||
         file == kLibraryFile ||
         (call == Call::kTemporaryDirectory && file == ".");
}

// A workbook as the tool writes them: marked, and every member whole.
bool IsWholeWorkbook(const fs::path& path) {
  return fs::exists(path) && IsOwnWorkbookTail(ReadFile(path)) &&
         CheckZipMembers(FileSystem::Default(), path.string(), "book").ok();
}

class WorkbookFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = dir_.path() / "tmp";
    fs::create_directory(tmp_);
    for (const char* name : kTemporaryDirectoryVariables) {
      const char* previous = std::getenv(name);
      previous_.emplace_back(previous ? std::optional<std::string>(previous)
                                      : std::nullopt);
      SetVariable(name, tmp_.string());
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < previous_.size(); ++i) {
      SetVariable(kTemporaryDirectoryVariables[i], previous_[i]);
    }
  }

  fs::path PrepareRun(const std::string& name, const std::string& earlier) {
    const fs::path run_dir = dir_.path() / name;
    fs::create_directory(run_dir);
    fs::copy_file(kExamples / "durvo.cfg", run_dir / "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", run_dir / "mailer.log");
    if (!earlier.empty()) WriteFile(run_dir / kBook, earlier);
    return run_dir;
  }
  InProcessRun Run(const fs::path& run_dir, FileSystem& file_system) {
    fs::current_path(run_dir);
    const InProcessRun run = RunInProcess(
        file_system, {"-q", "--xlsx", std::string(kBook), "mailer.log"});
    fs::current_path(dir_.path());
    return run;
  }

  TempDir dir_;
  fs::path tmp_;
  std::vector<std::optional<std::string>> previous_;
};

TEST_F(WorkbookFaultTest, EachFailingCallLeavesTheEarlierOrAWholeWorkbook) {
  FaultInjectingFileSystem watched;
  const fs::path first = PrepareRun("first", "");
  ASSERT_EQ(Run(first, watched).status, 0);
  ASSERT_TRUE(IsWholeWorkbook(first / kBook));
  const std::string earlier = ReadFile(first / kBook);
  // The runs below replace a workbook of an earlier run, so that the look
  // at it is made too.
  FaultInjectingFileSystem replacing;
  const fs::path second = PrepareRun("second", earlier);
  ASSERT_EQ(Run(second, replacing).status, 0);
  ASSERT_TRUE(fs::is_empty(tmp_));
  for (const auto& [call, file] :
       std::vector<std::pair<Call, std::string_view>>{
           {Call::kRead, kBook},
           {Call::kMakeDirectory, kDirectory},
           {Call::kWrite, kBookTemp},
           {Call::kRead, kLibraryFile},
           {Call::kRemoveDirectory, kDirectory},
           {Call::kRename, kBookTemp}}) {
    EXPECT_GE(replacing.Count(call, file), 1)
        << "the run made no " << FaultInjectingFileSystem::CallName(call)
        << " on " << file;
  }

  int runs = 0;
  for (const FaultKind& kind : kFaultKinds) {
    for (const std::string& file : replacing.FilesOf(kind.call)) {
      if (!IsWorkbookFile(file, kind.call)) continue;
      for (int n = 1; n <= replacing.Count(kind.call, file); ++n) {
        SCOPED_TRACE(std::string(FaultInjectingFileSystem::CallName(kind.call)) +
                     " #" + std::to_string(n) + " on " + file);
        FaultInjectingFileSystem faulty;
        faulty.FailNth(kind.call, file, n, kind.error);
        const fs::path run_dir =
            PrepareRun("run-" + std::to_string(runs++), earlier);
        const InProcessRun run = Run(run_dir, faulty);
        ASSERT_TRUE(faulty.injected());

        const std::string book = ReadFile(run_dir / kBook);
        if (run.status == 0) {
          EXPECT_TRUE(IsWholeWorkbook(run_dir / kBook));
        } else {
          EXPECT_TRUE(run.status == 2 || run.status == 216) << run.status;
          EXPECT_EQ(book, earlier);
          EXPECT_NE(run.errors.find("book.xlsx"), std::string::npos)
              << run.errors;
        }
        for (const auto& entry : fs::directory_iterator(run_dir)) {
          EXPECT_EQ(entry.path().filename().string().find(".durvo2-"),
                    std::string::npos)
              << entry.path();
        }
        // A removal that fails leaves what it was to remove; nothing else
        // may stay.
        const bool removal_failed = kind.call == Call::kRemove ||
                                    kind.call == Call::kRemoveDirectory;
        if (!removal_failed) {
          EXPECT_TRUE(fs::is_empty(tmp_));
        }
        for (const auto& entry : fs::directory_iterator(tmp_)) {
          fs::remove_all(entry.path());
        }
      }
    }
  }
  std::cout << "note: " << runs << " runs with one failing call each\n";
}

}  // namespace
}  // namespace durvo::testing

#endif  // DURVO_HAVE_XLSXWRITER
