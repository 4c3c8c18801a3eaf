// Every file call of an output whose library writes by name (--xlsx,
// --sqlite) can fail: the look at the earlier file, the directory of the
// run's own under TMPDIR and the library's file in it, the copy beside the
// target and its rename. The example is run in process once for each such
// call, with that one call failed. Whatever fails, the output is the
// earlier one or a whole new one, never part of one; a failed run says
// which file; and nothing of the run is left beside the target or under
// TMPDIR, but where the removal itself was failed.
#if defined(DURVO_HAVE_XLSXWRITER) || defined(DURVO_HAVE_SQLITE)

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/sqlite_export.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/workbook.h"
#include "platform/zip_check.h"
#include "support/fault_injecting_file_system.h"
#include "support/run_in_process.h"
#include "support/temp_dir.h"

#if defined(DURVO_HAVE_SQLITE)
#include <sqlite3.h>
#endif

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;
using Call = FaultInjectingFileSystem::Call;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// An output and its files as the fault-injecting file system names them.
struct LibraryOutput {
  std::string_view test_name;
  std::string_view option;
  std::string_view target;         // "book.xlsx"
  std::string_view target_temp;    // beside it, until renamed
  std::string_view directory;      // of the run's own, under TMPDIR
  std::string_view library_file;   // in that directory
  // Whether the file at the path is one of the tool's, whole.
  bool (*whole)(const fs::path& path);
};

#if defined(DURVO_HAVE_XLSXWRITER)
// A workbook as the tool writes them: marked, and every member whole.
bool IsWholeWorkbook(const fs::path& path) {
  return fs::exists(path) && IsOwnWorkbookTail(ReadFile(path)) &&
         CheckZipMembers(FileSystem::Default(), path.string(), "book").ok();
}
#endif

#if defined(DURVO_HAVE_SQLITE)
// A database as the tool writes them: marked, and whole by SQLite's own
// check.
bool IsWholeDatabase(const fs::path& path) {
  if (!fs::exists(path)) return false;
  const std::string bytes = ReadFile(path);
  if (!SqliteExport::Recognises({bytes, {}})) return false;
  sqlite3* database = nullptr;
  bool whole = false;
  if (sqlite3_open_v2(path.string().c_str(), &database, SQLITE_OPEN_READONLY,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &check,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      const auto* result =
          reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      whole = result != nullptr && std::string_view(result) == "ok";
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(database);
  return whole;
}
#endif

constexpr LibraryOutput kLibraryOutputs[] = {
#if defined(DURVO_HAVE_XLSXWRITER)
    {"Workbook", "--xlsx", "book.xlsx", "book.xlsx.durvo2-tmp",
     "xlsx.durvo2-tmp", "mappe.xlsx", IsWholeWorkbook},
#endif
#if defined(DURVO_HAVE_SQLITE)
    {"Database", "--sqlite", "calls.db", "calls.db.durvo2-tmp",
     "sqlite.durvo2-tmp", "daten.sqlite", IsWholeDatabase},
#endif
};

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

bool IsOutputFile(const LibraryOutput& output, const std::string& file,
                  Call call) {
  return file == output.target || file == output.target_temp ||
         file == output.directory || file == output.library_file ||
         (call == Call::kTemporaryDirectory && file == ".");
}

class LibraryOutputFaultTest
    : public ::testing::TestWithParam<LibraryOutput> {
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

  // `other_log`: the example's calls under other bytes, so that a later
  // run's log is a new one to a database this run writes.
  fs::path PrepareRun(const std::string& name, const std::string& earlier,
                      bool other_log = false) {
    const fs::path run_dir = dir_.path() / name;
    fs::create_directory(run_dir);
    fs::copy_file(kExamples / "durvo.cfg", run_dir / "durvo.cfg");
    std::string log = ReadFile(kExamples / "mailer.log");
    if (other_log) log += "\r\n";
    WriteFile(run_dir / "mailer.log", log);
    if (!earlier.empty()) WriteFile(run_dir / GetParam().target, earlier);
    return run_dir;
  }
  InProcessRun Run(const fs::path& run_dir, FileSystem& file_system) {
    fs::current_path(run_dir);
    const InProcessRun run = RunInProcess(
        file_system, {"-q", std::string(GetParam().option),
                      std::string(GetParam().target), "mailer.log"});
    fs::current_path(dir_.path());
    return run;
  }

  TempDir dir_;
  fs::path tmp_;
  std::vector<std::optional<std::string>> previous_;
};

TEST_P(LibraryOutputFaultTest, EachFailingCallLeavesTheEarlierOrAWholeFile) {
  const LibraryOutput& output = GetParam();
  const fs::path target(output.target);
  FaultInjectingFileSystem watched;
  const fs::path first = PrepareRun("first", "", /*other_log=*/true);
  ASSERT_EQ(Run(first, watched).status, 0);
  ASSERT_TRUE(output.whole(first / target));
  const std::string earlier = ReadFile(first / target);
  // The runs below replace the output of an earlier run, so that the look
  // at it is made too.
  FaultInjectingFileSystem replacing;
  const fs::path second = PrepareRun("second", earlier);
  ASSERT_EQ(Run(second, replacing).status, 0);
  ASSERT_TRUE(fs::is_empty(tmp_));
  for (const auto& [call, file] :
       std::vector<std::pair<Call, std::string_view>>{
           {Call::kRead, output.target},
           {Call::kMakeDirectory, output.directory},
           {Call::kWrite, output.target_temp},
           {Call::kRead, output.library_file},
           {Call::kRemoveDirectory, output.directory},
           {Call::kRename, output.target_temp}}) {
    EXPECT_GE(replacing.Count(call, file), 1)
        << "the run made no " << FaultInjectingFileSystem::CallName(call)
        << " on " << file;
  }

  int runs = 0;
  for (const FaultKind& kind : kFaultKinds) {
    for (const std::string& file : replacing.FilesOf(kind.call)) {
      if (!IsOutputFile(output, file, kind.call)) continue;
      for (int n = 1; n <= replacing.Count(kind.call, file); ++n) {
        SCOPED_TRACE(std::string(FaultInjectingFileSystem::CallName(kind.call)) +
                     " #" + std::to_string(n) + " on " + file);
        FaultInjectingFileSystem faulty;
        faulty.FailNth(kind.call, file, n, kind.error);
        const fs::path run_dir =
            PrepareRun("run-" + std::to_string(runs++), earlier);
        const InProcessRun run = Run(run_dir, faulty);
        ASSERT_TRUE(faulty.injected());

        const std::string made = ReadFile(run_dir / target);
        if (run.status == 0) {
          EXPECT_TRUE(output.whole(run_dir / target));
        } else {
          EXPECT_TRUE(run.status == 2 || run.status == 216) << run.status;
          EXPECT_EQ(made, earlier);
          EXPECT_NE(run.errors.find(output.target), std::string::npos)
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

INSTANTIATE_TEST_SUITE_P(
    Outputs, LibraryOutputFaultTest, ::testing::ValuesIn(kLibraryOutputs),
    [](const ::testing::TestParamInfo<LibraryOutput>& param) {
      return std::string(param.param.test_name);
    });

}  // namespace
}  // namespace durvo::testing

#endif  // DURVO_HAVE_XLSXWRITER || DURVO_HAVE_SQLITE
