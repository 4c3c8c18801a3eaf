// The run's own files, by any path: the log, durvo.cfg, kosten.txt,
// delme.txt, the CSV and standard output. Two of them that are one file
// would have the run overwrite one with the other; the run must refuse
// before it touches anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const std::string kEarlierReport = "an earlier report\r\n";

std::set<std::string> Entries(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(OwnFilesEndToEnd, OneFileInTwoRolesIsRefusedBeforeAnythingIsTouched) {
  struct Case {
    const char* name;
    // Makes the run directory's own links and files.
    void (*prepare)();
    std::vector<std::string> arguments;
    const char* stdout_file;  // standard output to this file of the run
                              // directory; nullptr: elsewhere
    std::string err;
  };
  const std::string tail =
      " sind dieselbe Datei; jede Datei des Laufs muss eine eigene sein.\n";
  const Case cases[] = {
      {"the report as the log",
       [] {},
       {"kosten.txt"},
       nullptr,
       "durvo2: das Log kosten.txt und der Bericht kosten.txt" + tail},
      {"the index as the log",
       [] {},
       {"delme.txt"},
       nullptr,
       "durvo2: das Log delme.txt und der Index delme.txt" + tail},
      {"the table as the log",
       [] {},
       {"./durvo.cfg"},
       nullptr,
       "durvo2: das Log ./durvo.cfg und die Vorwahltabelle durvo.cfg" + tail},
      {"the log by another spelling as the CSV",
       [] {},
       {"--csv", "../run/mailer.log", "mailer.log"},
       nullptr,
       "durvo2: das Log mailer.log und die CSV-Datei ../run/mailer.log" + tail},
      {"a hard link to the log as the CSV",
       [] { fs::create_hard_link("mailer.log", "copy.csv"); },
       {"--csv", "copy.csv", "mailer.log"},
       nullptr,
       "durvo2: das Log mailer.log und die CSV-Datei copy.csv" + tail},
      {"a link to the index as the CSV",
       [] { fs::create_symlink("delme.txt", "out.csv"); },
       {"--csv", "out.csv", "mailer.log"},
       nullptr,
       "durvo2: der Index delme.txt und die CSV-Datei out.csv" + tail},
      // The report does not exist yet: the link dangles, and writing
      // through it would create the report.
      {"a dangling link to the report as the CSV",
       [] {
         fs::remove("kosten.txt");
         fs::create_symlink("kosten.txt", "out.csv");
       },
       {"--csv", "out.csv", "mailer.log"},
       nullptr,
       "durvo2: der Bericht kosten.txt und die CSV-Datei out.csv" + tail},
      {"a chain of links to the report as the CSV",
       [] {
         fs::create_symlink("kosten.txt", "first.lnk");
         fs::create_symlink("first.lnk", "out.csv");
       },
       {"--csv", "out.csv", "mailer.log"},
       nullptr,
       "durvo2: der Bericht kosten.txt und die CSV-Datei out.csv" + tail},
      {"standard output to the report",
       [] {},
       {"mailer.log"},
       "kosten.txt",
       "durvo2: der Bericht kosten.txt und die Standardausgabe" + tail},
      {"the CSV to standard output, which goes to a file",
       [] {},
       {"--csv", "/dev/stdout", "mailer.log"},
       "listing.txt",
       "durvo2: die CSV-Datei /dev/stdout und die Standardausgabe" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory("run");
    fs::create_directory("output");
    fs::current_path("run");
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    WriteFile("kosten.txt", kEarlierReport);
    c.prepare();
    // The shell makes the file of a redirection before the run starts.
    if (c.stdout_file != nullptr && !fs::exists(c.stdout_file)) {
      WriteFile(c.stdout_file, "");
    }
    const std::set<std::string> before = Entries(".");
    const std::string report_before =
        fs::exists("kosten.txt") ? ReadFile("kosten.txt") : "";
    fs::current_path(dir.path());

    RunOptions options{.output_dir = dir.path() / "output"};
    if (c.stdout_file != nullptr) {
      options.stdout_path = dir.path() / "run" / c.stdout_file;
    }
    const RunResult run = RunDurvo(dir.path() / "run", c.arguments, options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, c.err);
    // Nothing created, nothing emptied.
    EXPECT_EQ(Entries(dir.path() / "run"), before);
    if (c.stdout_file == nullptr && fs::exists(dir.path() / "run/kosten.txt")) {
      EXPECT_EQ(ReadFile(dir.path() / "run/kosten.txt"), report_before);
    }
    EXPECT_EQ(ReadFile(dir.path() / "run/mailer.log"),
              ReadFile(kExamples / "mailer.log"));
  }
}

// A terminal or the null device holds nothing that could be overwritten:
// the listing may go there, and the report through a link, as often as
// the run likes.
TEST(OwnFilesEndToEnd, TheNullDeviceMayTakeSeveralRoles) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  fs::create_symlink("/dev/null", "kosten.txt");
  const RunResult run =
      RunDurvo(dir.path(), {"mailer.log"}, {.stdout_path = "/dev/null"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink("kosten.txt"));
}

}  // namespace
}  // namespace durvo::testing
