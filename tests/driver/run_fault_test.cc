// Every file operation of a run can fail: a disk that breaks or fills up, a
// file on a network share that goes away. The bundled example is run in
// process once for each call it makes on a file, with that one call failed
// by the fault-injecting file system. A failing call on one of the tool's
// files must end the run with 216 and the German message naming the file,
// and leave the report and the CSV whole up to the last piece written
// before it; a failing write of the console listing must not cost the user
// the report. The page is written under a temporary name and renamed at
// the end: whatever fails, the temporary file is gone afterwards, and the
// page is either the earlier one or the whole new one.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_system.h"
#include "support/bundled_example.h"
#include "support/fault_injecting_file_system.h"
#include "support/report_pieces.h"
#include "support/run_in_process.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;
using Call = FaultInjectingFileSystem::Call;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// Stands in the run directory before each run: a run that fails before it
// creates its report must leave the user's earlier one alone.
const std::string kEarlierReport = "Bericht eines frueheren Laufs\r\n";
const std::string kEarlierPage =
    "<!DOCTYPE html>\n<html><head><title>frueher</title></head>"
    "<body><p>Seite eines frueheren Laufs</p></body></html>\n";
constexpr std::string_view kListing = "<standard output>";
constexpr std::string_view kPage = "page.html";
// The page's name until it is whole; the fault-injecting file system knows
// it by this name for every call, the rename included.
constexpr std::string_view kPageTemp = "page.html.durvo2-tmp";
const std::vector<std::string> kArguments = {"--csv", "out.csv", "--html",
                                             std::string(kPage), "mailer.log"};

// What a run left behind.
struct Outcome {
  InProcessRun run;
  std::string report;
  std::string csv;
  std::string listing;
  std::string page;  // empty: no page
  bool page_temp_left = false;
};

class RunFaultTest : public ::testing::Test {
 protected:
  // A fresh directory with the example's table and log and an earlier
  // report, as a user's directory looks before a run.
  fs::path PrepareRun(const std::string& name) {
    const fs::path run_dir = dir_.path() / name;
    fs::create_directory(run_dir);
    fs::copy_file(kExamples / "durvo.cfg", run_dir / "durvo.cfg");
    // An old table is read a fixed number of times; one written moments ago
    // would be compared again as often as time allows.
    fs::last_write_time(
        run_dir / "durvo.cfg",
        fs::file_time_type::clock::now() - std::chrono::hours(24));
    fs::copy_file(kExamples / "mailer.log", run_dir / "mailer.log");
    WriteFile(run_dir / "kosten.txt", kEarlierReport);
    WriteFile(run_dir / kPage, kEarlierPage);
    return run_dir;
  }

  // Runs the example in `run_dir` through `file_system`, the listing going
  // through it too, as standard output does.
  Outcome Run(const fs::path& run_dir, FaultInjectingFileSystem& file_system) {
    fs::current_path(run_dir);
    const fs::path listing_path =
        dir_.path() / (run_dir.filename().string() + ".listing");
    int listing_fd = -1;
    EXPECT_EQ(
        FileSystem::Default().Open(listing_path.string(),
                                   FileSystem::Access::kCreate, listing_fd),
        0);
    file_system.Name(listing_fd, std::string(kListing));
    Outcome outcome;
    outcome.run = RunInProcess(file_system, kArguments, listing_fd);
    FileSystem::Default().Close(listing_fd);
    fs::current_path(dir_.path());
    outcome.listing = ReadFile(listing_path);
    if (fs::exists(run_dir / "kosten.txt")) {
      outcome.report = ReadFile(run_dir / "kosten.txt");
    }
    if (fs::exists(run_dir / "out.csv")) {
      outcome.csv = ReadFile(run_dir / "out.csv");
    }
    ReadPage(run_dir, outcome);
    return outcome;
  }

  static void ReadPage(const fs::path& run_dir, Outcome& outcome) {
    if (fs::exists(run_dir / kPage)) outcome.page = ReadFile(run_dir / kPage);
    outcome.page_temp_left = fs::exists(run_dir / kPageTemp);
  }

  TempDir dir_;
};

// The CSV ends after a whole row: a prefix of the complete one, cut at a
// line end.
void ExpectWholeRows(const std::string& csv, const std::string& complete) {
  ASSERT_LE(csv.size(), complete.size());
  EXPECT_EQ(complete.compare(0, csv.size(), csv), 0);
  EXPECT_TRUE(csv.empty() || csv.ends_with("\r\n")) << Tail(csv);
}

// No temporary file; the page the earlier run left, or the whole new one.
void ExpectEarlierOrWholePage(const Outcome& outcome,
                              const std::string& complete) {
  EXPECT_FALSE(outcome.page_temp_left) << kPageTemp << " stayed behind";
  EXPECT_TRUE(outcome.page.ends_with("</html>\n")) << Tail(outcome.page);
  EXPECT_TRUE(outcome.page == kEarlierPage || outcome.page == complete)
      << "the page is neither the earlier one nor the new one:\n"
      << Tail(outcome.page);
}

void ExpectWholePieces(const std::string& report, const std::string& complete,
                       const ReportLayout& layout) {
  ASSERT_LE(report.size(), complete.size());
  EXPECT_EQ(complete.compare(0, report.size(), report), 0);
  // Empty: the header itself, the first piece, was refused.
  EXPECT_TRUE(report.empty() || layout.EndsAtBoundary(report.size()))
      << "the report (" << report.size() << " bytes) ends inside a piece:\n"
      << Tail(report);
}

struct FaultKind {
  Call call;
  int error;
  std::string_view reason;  // as the message must give it
};

// The errors each kind of call is failed with; writes both ways a disk
// refuses them.
constexpr FaultKind kFaultKinds[] = {
    {Call::kOpen, EACCES, "Zugriff verweigert"},
    {Call::kClose, EIO, "Ein-/Ausgabefehler"},
    {Call::kRead, EIO, "Ein-/Ausgabefehler"},
    {Call::kWrite, EIO, "Ein-/Ausgabefehler"},
    {Call::kWrite, ENOSPC, "Kein Platz mehr auf dem Datentraeger"},
    {Call::kTruncate, EIO, "Ein-/Ausgabefehler"},
    {Call::kSeek, EIO, "Ein-/Ausgabefehler"},
    {Call::kSeekToEnd, EIO, "Ein-/Ausgabefehler"},
    {Call::kIdentifyOpen, EIO, "Ein-/Ausgabefehler"},
    {Call::kLock, EIO, "Ein-/Ausgabefehler"},
    {Call::kIdentify, EACCES, "Zugriff verweigert"},
    {Call::kRename, EACCES, "Zugriff verweigert"},
};

TEST_F(RunFaultTest, EachFailingCallEndsTheRunCleanly) {
  FaultInjectingFileSystem watched;
  const Outcome reference = Run(PrepareRun("reference"), watched);
  ASSERT_EQ(reference.run.status, 0) << reference.run.errors;
  ASSERT_EQ(reference.run.errors, kExampleWarning);
  const std::string complete = ReadFile(kExamples / "expected" / "kosten.txt");
  ASSERT_EQ(reference.report, complete);
  ASSERT_EQ(reference.listing,
            ReadFile(kExamples / "expected" / "console.txt"));
  ASSERT_TRUE(reference.page.ends_with("</html>\n"));
  ASSERT_FALSE(reference.page_temp_left);
  const ReportLayout layout = SplitReport(complete);
  ASSERT_EQ(layout.error, "");

  // Every file of the run must be there to be failed, or the loops below
  // would skip the very cases they are for.
  for (const auto& [call, file] :
       std::vector<std::pair<Call, std::string_view>>{
           {Call::kWrite, "kosten.txt"},
           {Call::kWrite, "delme.txt"},
           {Call::kWrite, "out.csv"},
           {Call::kOpen, kPageTemp},
           {Call::kWrite, kPageTemp},
           {Call::kClose, kPageTemp},
           {Call::kRename, kPageTemp},
           {Call::kWrite, kListing},
           {Call::kRead, "durvo.cfg"},
           {Call::kRead, "mailer.log"},
           {Call::kRead, "delme.txt"},
           {Call::kIdentify, "durvo.cfg"}}) {
    EXPECT_GE(watched.Count(call, file), 1)
        << "the run made no " << FaultInjectingFileSystem::CallName(call)
        << " on " << file;
  }

  // The run's lock: on the directory where the system can lock one, on
  // delme.txt otherwise.
  ASSERT_EQ(watched.FilesOf(Call::kLock).size(), 1u);
  const std::string lock_target = watched.FilesOf(Call::kLock).front();

  int runs = 0;
  for (const FaultKind& kind : kFaultKinds) {
    for (const std::string& file : watched.FilesOf(kind.call)) {
      // How often durvo.cfg is looked at depends on the clock (at most
      // once a millisecond); the first two looks, by the check of the run's
      // own files and by the table's start-up check, always happen.
      const int calls = kind.call == Call::kIdentify && file == "durvo.cfg"
                            ? 2
                            : watched.Count(kind.call, file);
      for (int n = 1; n <= calls; ++n) {
        const std::string what =
            std::string(FaultInjectingFileSystem::CallName(kind.call)) + " #" +
            std::to_string(n) + " on " + file + " fails with " +
            std::string(kind.reason);
        SCOPED_TRACE(what);
        FaultInjectingFileSystem faulty;
        faulty.FailNth(kind.call, file, n, kind.error);
        const fs::path run_dir = PrepareRun("run-" + std::to_string(runs++));
        const Outcome outcome = Run(run_dir, faulty);
        ASSERT_TRUE(faulty.injected());
        const InProcessRun& run = outcome.run;
        ExpectEarlierOrWholePage(outcome, reference.page);
        // A fault on the page's own file leaves the earlier page.
        if (file == kPageTemp) {
          EXPECT_EQ(outcome.page, kEarlierPage);
        }

        if (kind.call == Call::kIdentifyOpen ||
            (kind.call == Call::kIdentify && (n == 1 || file == kPage))) {
          // Looks that only refuse what they recognise: a directory or a
          // FIFO opened for reading, one file in two roles, a directory
          // where the page should go. A file that cannot be examined is
          // used, and any real fault shows then.
          EXPECT_EQ(run.status, 0) << run.errors;
          EXPECT_EQ(outcome.report, complete);
          continue;
        }
        if (kind.call == Call::kOpen && n == 1 &&
            (file == "durvo.cfg" || file == "mailer.log")) {
          // The start-up checks: the user's own files, with the message
          // that says which, and on standard error why, and for the table
          // where it was looked for; the report is not touched.
          EXPECT_EQ(run.status, 1) << run.errors;
          EXPECT_EQ(run.errors,
                    file == "durvo.cfg"
                        ? "durvo2: die Vorwahltabelle " +
                              (fs::canonical(run_dir) / file).string() +
                              " laesst sich nicht lesen: " +
                              std::string(kind.reason) +
                              ". Sie wird im aktuellen Verzeichnis gesucht, "
                              "nicht neben dem Programm.\n"
                        : "durvo2: die Logdatei " + file +
                              " laesst sich nicht lesen: " +
                              std::string(kind.reason) + ".\n");
          EXPECT_NE(outcome.listing.find(file == "durvo.cfg"
                                             ? "Das Configfile DURVO.CFG"
                                             : "Logdatei nicht gefunden"),
                    std::string::npos)
              << outcome.listing;
          EXPECT_EQ(outcome.report, kEarlierReport);
          continue;
        }
        if (file == "." ||
            (kind.call == Call::kClose && file == lock_target && n == calls)) {
          // A directory that cannot be locked leaves the lock to delme.txt;
          // the last close of the lock's descriptor releases it after
          // everything is written, and the lock goes with the descriptor
          // anyway. Nothing is lost either way.
          EXPECT_EQ(run.status, 0) << run.errors;
          EXPECT_EQ(outcome.report, complete);
          continue;
        }
        if (file == kListing) {
          // The listing is no file of the tool's: the run goes on to its
          // end, warnings and all, and then says that the listing was lost.
          EXPECT_EQ(outcome.report, complete);
          EXPECT_EQ(run.status, 216);
          EXPECT_EQ(run.errors,
                    std::string(kExampleWarning) +
                        "durvo2: Ein-/Ausgabefehler bei der Standardausgabe: " +
                        std::string(kind.reason) +
                        "\ndurvo2: Laufzeitfehler 216\n");
          continue;
        }
        EXPECT_EQ(run.status, 216) << run.errors;
        // The index is emptied and closed last, after the finished run has
        // given its warnings; a fault anywhere before comes without them.
        const bool after_warnings =
            file == "delme.txt" && outcome.report == complete;
        // The page is named as the user gave it, not by its temporary name.
        const std::string named =
            file == kPageTemp || kind.call == Call::kRename ? std::string(kPage)
                                                             : file;
        EXPECT_EQ(run.errors,
                  (after_warnings ? std::string(kExampleWarning) : "") +
                      "durvo2: Ein-/Ausgabefehler bei Datei " + named + ": " +
                      std::string(kind.reason) +
                      "\ndurvo2: Laufzeitfehler 216\n");
        if (outcome.report != kEarlierReport) {
          ExpectWholePieces(outcome.report, complete, layout);
        }
        ExpectWholeRows(outcome.csv, reference.csv);
      }
    }
  }
  std::cout << "note: " << runs << " runs with one failing call each\n";
}

TEST_F(RunFaultTest, ReaderThatGoesAwayIsNoFailure) {
  FaultInjectingFileSystem faulty;
  faulty.FailNth(Call::kWrite, std::string(kListing), 1, EPIPE);
  const Outcome outcome = Run(PrepareRun("pipe"), faulty);
  ASSERT_TRUE(faulty.injected());
  EXPECT_EQ(outcome.run.status, 0);
  EXPECT_EQ(outcome.run.errors, kExampleWarning);
  EXPECT_EQ(outcome.report, ReadFile(kExamples / "expected" / "kosten.txt"));
}

// Short writes and interrupted calls are the system's everyday manners, not
// failures: the run must come out exactly as without them.
TEST_F(RunFaultTest, ShortWritesAndInterruptionsChangeNothing) {
  FaultInjectingFileSystem watched;
  const Outcome reference = Run(PrepareRun("reference"), watched);
  ASSERT_EQ(reference.run.status, 0);

  struct Manner {
    const char* name;
    void (*apply)(FaultInjectingFileSystem&);
  };
  const Manner manners[] = {
      {"writes of 3 bytes at most",
       [](FaultInjectingFileSystem& f) { f.LimitWrites(3); }},
      {"every read interrupted twice",
       [](FaultInjectingFileSystem& f) { f.Interrupt(Call::kRead, 2); }},
      {"every write interrupted twice",
       [](FaultInjectingFileSystem& f) { f.Interrupt(Call::kWrite, 2); }},
      {"the lock interrupted once",
       [](FaultInjectingFileSystem& f) { f.Interrupt(Call::kLock, 1); }},
      {"every open interrupted twice",
       [](FaultInjectingFileSystem& f) { f.Interrupt(Call::kOpen, 2); }},
      {"every stat interrupted twice",
       [](FaultInjectingFileSystem& f) { f.Interrupt(Call::kIdentify, 2); }},
      {"every seek and cut interrupted once",
       [](FaultInjectingFileSystem& f) {
         f.Interrupt(Call::kSeek, 1);
         f.Interrupt(Call::kTruncate, 1);
       }},
      // An interrupted close has closed its descriptor all the same, as on
      // Linux: the run must neither close it again nor call it a failure.
      {"every close interrupted",
       [](FaultInjectingFileSystem& f) { f.Interrupt(Call::kClose, 1); }},
      {"the page's rename interrupted twice",
       [](FaultInjectingFileSystem& f) { f.Interrupt(Call::kRename, 2); }},
  };
  int runs = 0;
  for (const Manner& manner : manners) {
    SCOPED_TRACE(manner.name);
    FaultInjectingFileSystem file_system;
    manner.apply(file_system);
    const Outcome outcome =
        Run(PrepareRun("manner-" + std::to_string(runs++)), file_system);
    EXPECT_EQ(outcome.run.status, 0) << outcome.run.errors;
    EXPECT_EQ(outcome.run.errors, kExampleWarning);
    EXPECT_EQ(outcome.report, reference.report);
    EXPECT_EQ(outcome.csv, reference.csv);
    EXPECT_EQ(outcome.listing, reference.listing);
    EXPECT_EQ(outcome.page, reference.page);
    EXPECT_FALSE(outcome.page_temp_left);
  }
}

// A disk that fills up part-way through a piece takes only part of it; the
// part must not stay behind, in the report or in the CSV. A page the disk
// could not take whole is not there at all: the earlier one stays.
TEST_F(RunFaultTest, FullDiskLeavesWholePieces) {
  FaultInjectingFileSystem watched;
  const Outcome reference = Run(PrepareRun("reference"), watched);
  ASSERT_EQ(reference.run.status, 0);
  const ReportLayout layout = SplitReport(reference.report);
  ASSERT_EQ(layout.error, "");
  // Everything the run writes to files, the listing aside.
  const std::int64_t written = static_cast<std::int64_t>(
      reference.report.size() + reference.csv.size() + reference.page.size() +
      fs::file_size(kExamples / "mailer.log"));

  int full_in_report = 0;
  int full_in_page = 0;
  int runs = 0;
  for (std::int64_t room = 0; room < written; room += 97) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
    FaultInjectingFileSystem file_system;
    file_system.FillDiskAfter(room);
    // The listing is kept out of the disk: standard output is a terminal.
    const fs::path run_dir = PrepareRun("full-" + std::to_string(runs++));
    fs::current_path(run_dir);
    const InProcessRun run = RunInProcess(file_system, kArguments);
    fs::current_path(dir_.path());
    const std::string report = ReadFile(run_dir / "kosten.txt");
    Outcome outcome;
    ReadPage(run_dir, outcome);
    EXPECT_FALSE(outcome.page_temp_left);
    if (run.status == 0) {
      EXPECT_EQ(report, reference.report);
      EXPECT_EQ(outcome.page, reference.page);
      continue;
    }
    // Nothing is written after the page is renamed.
    EXPECT_EQ(outcome.page, kEarlierPage);
    if (run.errors.find("Datei " + std::string(kPage) + ":") != std::string::npos) {
      ++full_in_page;
    }
    ASSERT_EQ(run.status, 216) << run.errors;
    EXPECT_NE(run.errors.find(": Kein Platz mehr auf dem Datentraeger\n"),
              std::string::npos)
        << run.errors;
    if (report != kEarlierReport) {
      ExpectWholePieces(report, reference.report, layout);
      if (report.size() > kReportHeader.size()) ++full_in_report;
    }
    if (fs::exists(run_dir / "out.csv")) {
      ExpectWholeRows(ReadFile(run_dir / "out.csv"), reference.csv);
    }
  }
  EXPECT_GE(full_in_report, 1) << "the disk never ran full during the report";
  EXPECT_GE(full_in_page, 1) << "the disk never ran full during the page";
}

// A piece the disk took only in part is cut off again; when that cut fails
// too, the message must say that the file ends in a partial piece, and from
// which byte on it is damaged.
TEST_F(RunFaultTest, FailedCutBackIsReported) {
  const std::string header = kReportHeader;
  const std::string csv_header =
      "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,sekunden,einheiten,"
      "kosten_dm,status,kosten_eur\r\n";
  const struct {
    const char* file;
    std::size_t whole;  // bytes before the piece that did not fit
  } cases[] = {
      {"kosten.txt", header.size()},
      {"out.csv", csv_header.size()},
  };
  int runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    FaultInjectingFileSystem file_system;
    // Room for the first piece and a few bytes of the second.
    file_system.FillDiskAfter(static_cast<std::int64_t>(c.whole + 7), c.file);
    file_system.FailNth(Call::kTruncate, c.file, 1, EIO);
    const Outcome outcome =
        Run(PrepareRun("cut-" + std::to_string(runs++)), file_system);
    EXPECT_EQ(outcome.run.status, 216);
    const std::string file = c.file;
    EXPECT_EQ(outcome.run.errors,
              "durvo2: Ein-/Ausgabefehler bei Datei " + file +
                  ": Kein Platz mehr auf dem Datentraeger\ndurvo2: " + file +
                  " ist nur bis Byte " + std::to_string(c.whole) +
                  " vollstaendig; dahinter steht ein unvollstaendiges Stueck, "
                  "das nicht abgeschnitten werden konnte "
                  "(Ein-/Ausgabefehler).\ndurvo2: Laufzeitfehler 216\n");
    const std::string left =
        c.file == std::string("kosten.txt") ? outcome.report : outcome.csv;
    EXPECT_EQ(left.size(), c.whole + 7);
    EXPECT_EQ(left.substr(0, c.whole),
              c.file == std::string("kosten.txt") ? header : csv_header);
  }
}

// durvo.cfg written just before the run may have been rewritten within the
// tick of its clock without a change of identity. That is settled by one
// comparison once the tick has passed, not by reading the table again at
// every check for the rest of the run.
TEST_F(RunFaultTest, TableWrittenJustBeforeTheRunIsReadAFewTimesOnly) {
  const fs::path run_dir = PrepareRun("fresh-table");
  fs::last_write_time(run_dir / "durvo.cfg", fs::file_time_type::clock::now());
  // Many domestic calls, so that the table is checked many times.
  const std::string example = ReadFile(kExamples / "mailer.log");
  std::string log;
  for (int i = 0; i < 40; ++i) log += example;
  WriteFile(run_dir / "mailer.log", log);
  FaultInjectingFileSystem file_system;
  const Outcome outcome = Run(run_dir, file_system);
  ASSERT_EQ(outcome.run.status, 0) << outcome.run.errors;
  // The start-up check, the reading, and at most one comparison.
  EXPECT_LE(file_system.Count(Call::kOpen, "durvo.cfg"), 3);
  EXPECT_GE(file_system.Count(Call::kOpen, "durvo.cfg"), 2);
}

}  // namespace
}  // namespace durvo::testing
