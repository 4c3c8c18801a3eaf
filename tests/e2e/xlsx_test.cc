// --xlsx: the workbook as a spreadsheet user's programs read it
// (tests/xlsx/check_workbook.py: openpyxl, and LibreOffice where it is
// installed), held against the same run's CSV and report; written like the
// other outputs, under a temporary name, and through a directory of the
// run's own that no run leaves behind.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "platform/workbook.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const fs::path kChecker = DURVO_XLSX_CHECKER;
const fs::path kCheckerTest = DURVO_XLSX_CHECKER_TEST;
const std::string kYearLog = DURVO_YEAR_LOG;

// Runs a checker on the run directory's workbook, CSV and report: its exit
// status, 77 where it cannot load openpyxl.
int RunChecker(const fs::path& checker, const fs::path& dir) {
  const auto python = DebianPython();
  if (!python) return 77;
  const std::string command =
      python->string() + " " + checker.string() + " " +
      (dir / "out.xlsx").string() + " " + (dir / "out.csv").string() + " " +
      (dir / "kosten.txt").string() + " " + (dir / "check").string() + " > " +
      (dir / "checker.txt").string() + " 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Nothing of the run's own is left in its temporary directory.
void ExpectTemporaryDirectoryEmpty(const fs::path& tmp) {
  EXPECT_TRUE(fs::is_empty(tmp)) << fs::begin(fs::directory_iterator(tmp))
                                        ->path()
                                        .string();
}

class XlsxEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Workbook::BuiltIn()) GTEST_SKIP() << "built without libxlsxwriter";
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    fs::copy_file(kExamples / "mailer.log", "copy.log");
    fs::create_directory("tmp");
  }
  RunOptions InOwnTemporaryDirectory() const {
    return {.environment = {"TMPDIR=" + (dir_.path() / "tmp").string()}};
  }

  TempDir dir_;
};

TEST_F(XlsxEndToEnd, TheWorkbookAgreesWithTheCsvAndTheReport) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> logs;
  };
  std::vector<Case> cases = {
      {"the example", {}, {"mailer.log"}},
      {"calendar years, tariffs by date",
       {"--jahr", "1995"},
       {"mailer.log", "copy.log"}},
      {"a month", {"--month", "Jun"}, {"mailer.log"}},
      {"no call charged", {"--month", "Nov"}, {"mailer.log"}},
      {"a damaged log", {}, {"damaged.log"}},
  };
  if (!kYearLog.empty()) {
    cases.push_back({"a whole year", {"--jahr", "1996"}, {kYearLog}});
  }
  // Control bytes and umlauts of code page 437, a broken duration, a time
  // no clock shows and a number a spreadsheet would take for a formula.
  WriteFile("damaged.log",
            CrLf({"+ 02 Jan 09:15:00 XEN  Mailing to \x01\"x\"",
                  "+ 02 Jan 09:15:01 XEN  Dialling =0221-\x84\x94\x81",
                  "+ 02 Jan 24:15:31 XEN  Connected",
                  "+ 02 Jan 24:15:59 XEN  Connection closed after 2:1",
                  "+ 03 Jan 2x:00:00 XEN  Mailing to y",
                  "+ 03 Jan 10:00:01 XEN  Dialling 0221-4711",
                  "+ 03 Jan 10:00:31 XEN  Connected",
                  "+ 03 Jan 10:05:59 XEN  Connection closed after 5:28"}));
  bool checked_the_checker = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"-q", "--xlsx", "out.xlsx", "--csv",
                                          "out.csv"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), c.logs.begin(), c.logs.end());
    const RunResult run =
        RunDurvo(dir_.path(), arguments, InOwnTemporaryDirectory());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
    ExpectTemporaryDirectoryEmpty("tmp");
    EXPECT_TRUE(IsOwnWorkbookTail(ReadFile("out.xlsx")));
    const int checked = RunChecker(kChecker, dir_.path());
    if (checked == 77) GTEST_SKIP() << ReadFile("checker.txt");
    EXPECT_EQ(checked, 0) << ReadFile("checker.txt");
    if (!checked_the_checker) {
      // The checker fails on workbooks spoiled in the ways it looks for.
      EXPECT_EQ(RunChecker(kCheckerTest, dir_.path()), 0)
          << ReadFile("checker.txt");
      checked_the_checker = true;
    }
  }
}

// "-": the workbook's bytes on standard output, for a script's pipe.
TEST_F(XlsxEndToEnd, StandardOutputTakesTheWholeWorkbook) {
  RunOptions options = InOwnTemporaryDirectory();
  options.stdout_path = dir_.path() / "piped.xlsx";
  const RunResult run =
      RunDurvo(dir_.path(), {"-q", "--xlsx", "-", "mailer.log"}, options);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string piped = ReadFile("piped.xlsx");
  EXPECT_TRUE(piped.starts_with("PK\x03\x04"));
  EXPECT_TRUE(IsOwnWorkbookTail(piped));
  ExpectTemporaryDirectoryEmpty("tmp");
}

// The library's own files go to TMPDIR. Where that disk runs full, at any
// point of the writing, the run fails with 216, names the workbook, and
// leaves neither the workbook nor anything in TMPDIR: never a cut workbook
// that passes for whole.
TEST_F(XlsxEndToEnd, AFullTemporaryDiskIsAFailureNeverACutWorkbook) {
  const fs::path tmp = dir_.path() / "tmp";
  if (::mount("durvo-test", tmp.c_str(), "tmpfs", 0, "size=4k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system: "
                 << std::strerror(errno);
  }
  // The year's log makes a workbook of some hundred kilobytes.
  const std::vector<std::string> logs = {
      kYearLog.empty() ? std::string("mailer.log") : kYearLog};
  int failed = 0;
  for (const std::size_t kb : {4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192,
                               256, 384, 512, 768, 1024, 2048, 8192}) {
    SCOPED_TRACE(std::to_string(kb) + " KB in TMPDIR");
    const std::string size = "size=" + std::to_string(kb) + "k";
    ASSERT_EQ(::mount("durvo-test", tmp.c_str(), "tmpfs", MS_REMOUNT,
                      size.c_str()),
              0);
    fs::remove("out.xlsx");
    std::vector<std::string> arguments = {"-q", "--xlsx", "out.xlsx", "--csv",
                                          "out.csv"};
    arguments.insert(arguments.end(), logs.begin(), logs.end());
    const RunResult run =
        RunDurvo(dir_.path(), arguments, InOwnTemporaryDirectory());
    EXPECT_EQ(TemporaryFilesIn("."), std::vector<std::string>{});
    ExpectTemporaryDirectoryEmpty(tmp);
    if (run.exit_status == 0) {
      const int checked = RunChecker(kChecker, dir_.path());
      EXPECT_TRUE(checked == 0 || checked == 77) << ReadFile("checker.txt");
      continue;
    }
    ++failed;
    EXPECT_EQ(run.exit_status, 216) << run.err;
    // In the tool's words alone, the library's own lines kept off
    // standard error: which workbook, and that its folder among the
    // temporary files took no more.
    EXPECT_TRUE(run.err.starts_with(
        "durvo2: Ein-/Ausgabefehler bei Datei out.xlsx (ihr Arbeitsordner im "
        "Ordner fuer temporaere Dateien: " +
        (dir_.path() / "tmp").string() + "/xlsx.durvo2-"))
        << run.err;
    EXPECT_TRUE(run.err.ends_with("durvo2: Laufzeitfehler 216\n")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    EXPECT_FALSE(fs::exists("out.xlsx"));
  }
  ::umount2(tmp.c_str(), MNT_DETACH);
  // The smallest disks are too small for any workbook, the largest hold
  // it: both ways were taken.
  EXPECT_GT(failed, 0);
  EXPECT_LT(failed, 18);
}

// A working folder that cannot be made is named with the workbook it was
// for; one for standard output is named so, whatever standard input is.
TEST_F(XlsxEndToEnd, AWorkingFolderThatCannotBeMadeIsNamedWithItsWorkbook) {
  const std::string gone = (dir_.path() / "gone").string();
  const struct {
    std::vector<std::string> arguments;
    std::string stdin_path;
    std::string named;
  } cases[] = {
      {{"-q", "--xlsx", "out.xlsx", "mailer.log"}, "", "bei Datei out.xlsx"},
      {{"-q", "--xlsx", "-", "-"}, "mailer.log", "bei der Standardausgabe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const RunResult run =
        RunDurvo(dir_.path(), c.arguments,
                 {.stdin_path = c.stdin_path, .environment = {"TMPDIR=" + gone}});
    EXPECT_EQ(run.exit_status, 216);
    EXPECT_TRUE(run.err.starts_with(
        "durvo2: Ein-/Ausgabefehler " + c.named +
        " (ihr Arbeitsordner im Ordner fuer temporaere Dateien: " + gone +
        "/xlsx.durvo2-"))
        << run.err;
    EXPECT_NE(run.err.find(".tmp): Datei oder Verzeichnis nicht gefunden\n"),
              std::string::npos)
        << run.err;
  }
}

// TMPDIR is a path of the user's, and its bytes reach standard error only
// through the message filter: an ESC in it drives no terminal.
TEST_F(XlsxEndToEnd, TheTemporaryDirectoryIsNamedThroughTheMessageFilter) {
  const fs::path tmp = dir_.path() / "tmp\x1b]0;x\x07";
  fs::create_directory(tmp);
  if (::mount("durvo-test", tmp.c_str(), "tmpfs", 0, "size=4k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system: "
                 << std::strerror(errno);
  }
  const RunResult run =
      RunDurvo(dir_.path(), {"-q", "--xlsx", "out.xlsx", "mailer.log"},
               {.environment = {"TMPDIR=" + tmp.string()}});
  ::umount2(tmp.c_str(), MNT_DETACH);
  EXPECT_EQ(run.exit_status, 216);
  EXPECT_NE(run.err.find("Dateien: " + (dir_.path() / "tmp?]0;x?").string() +
                         "/xlsx.durvo2-"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace durvo::testing
