// Every file operation of a run can fail: a disk that breaks or fills up, a
// file on a network share that goes away. The bundled example is run in
// process once for each call it makes on a file, with that one call failed
// by the fault-injecting file system. A failing call on one of the tool's
// files must end the run with 216 and the German message naming the file,
// and leave the report and the CSV whole up to the last piece written
// before it; a failing write of the console listing must not cost the user
// the report. The page and the CSV are written under temporary names and
// renamed at the end: whatever fails, the temporary files are gone
// afterwards, and each is either the earlier one or the whole new one.
// The runs go to a file system in memory: a run's own calls are what is
// tested here, and those hundreds of runs need no disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "charging/shipped_tariffs.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "support/bundled_example.h"
#include "support/fault_injecting_file_system.h"
#include "support/memory_file_system.h"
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
// A page and a CSV that an earlier run of the tool wrote: the run may
// replace them.
const std::string kEarlierPage =
    "<!DOCTYPE html>\n<html><head><meta name=\"generator\" "
    "content=\"durvo2\"><title>frueher</title></head>"
    "<body><p>Seite eines frueheren Laufs</p></body></html>\n";
const std::string kEarlierCsv =
    "datum,uhrzeit,wochentag,nummer,vorwahl,zone,tarif,sekunden,einheiten,"
    "kosten_dm,status,kosten_eur\r\n"
    "1995-12-31,23:59:00,Sonntag,0221-4711,0221,CITY,Wochenende,60,1,0.12,"
    "berechnet,0.06\r\n";
constexpr std::string_view kListing = "<standard output>";
constexpr std::string_view kPage = "page.html";
constexpr std::string_view kCsv = "out.csv";
// Their names until they are whole; the fault-injecting file system knows
// them by these names for every call, the rename included.
constexpr std::string_view kPageTemp = "page.html.durvo2-tmp";
constexpr std::string_view kCsvTemp = "out.csv.durvo2-tmp";
const std::vector<std::string> kArguments = {
    "--csv", std::string(kCsv), "--html", std::string(kPage), "mailer.log"};

// What a run left behind.
struct Outcome {
  InProcessRun run;
  std::string report;
  std::string csv;
  std::string listing;
  std::string page;  // empty: no page
  bool temp_left = false;  // a temporary file stayed behind
};

// Where the runs' directories are made.
const std::string kRuns = "/runs";

class RunFaultTest : public ::testing::Test {
 protected:
  // A fresh directory with the example's table and log and an earlier
  // report, as a user's directory looks before a run.
  std::string PrepareRun(const std::string& name) {
    const std::string run_dir = kRuns + "/" + name;
    memory_.MakeDirectories(run_dir);
    memory_.WriteFile(run_dir + "/durvo.cfg",
                      ReadFile(kExamples / "durvo.cfg"));
    // An old table is read a fixed number of times; one written moments ago
    // would be compared again as often as time allows.
    memory_.SetModifiedTime(
        run_dir + "/durvo.cfg",
        fs::file_time_type::clock::now() - std::chrono::hours(24));
    memory_.WriteFile(run_dir + "/mailer.log",
                      ReadFile(kExamples / "mailer.log"));
    memory_.WriteFile(run_dir + "/kosten.txt", kEarlierReport);
    memory_.WriteFile(run_dir + "/" + std::string(kPage), kEarlierPage);
    memory_.WriteFile(run_dir + "/" + std::string(kCsv), kEarlierCsv);
    return run_dir;
  }

  // Runs the example in `run_dir` through `file_system`, the listing going
  // through it too, as standard output does.
  Outcome Run(const std::string& run_dir,
              FaultInjectingFileSystem& file_system) {
    memory_.ChangeDirectory(run_dir);
    const std::string listing_path = run_dir + ".listing";
    int listing_fd = -1;
    EXPECT_EQ(
        memory_.Open(listing_path, FileSystem::Access::kCreate, listing_fd), 0);
    file_system.Name(listing_fd, std::string(kListing));
    Outcome outcome;
    outcome.run = RunInProcess(file_system, kArguments, listing_fd);
    memory_.Close(listing_fd);
    // Whatever failed, the run gave back every file it opened.
    EXPECT_EQ(memory_.open_files(), 0u);
    memory_.ChangeDirectory(kRuns);
    outcome.listing = memory_.ReadFile(listing_path);
    ReadOutputs(run_dir, outcome);
    return outcome;
  }

  void ReadOutputs(const std::string& run_dir, Outcome& outcome) {
    const auto read_if_there = [&](std::string_view name, std::string& into) {
      const std::string path = run_dir + "/" + std::string(name);
      if (memory_.Exists(path)) into = memory_.ReadFile(path);
    };
    read_if_there("kosten.txt", outcome.report);
    read_if_there(kPage, outcome.page);
    read_if_there(kCsv, outcome.csv);
    for (const std::string& name : memory_.List(run_dir)) {
      if (name.find(".durvo2-") != std::string::npos) outcome.temp_left = true;
    }
  }

  // The directory shown for `run_dir`, with `name` in it, as the tool joins
  // them.
  static std::string Shown(const std::string& run_dir,
                           std::string_view name = {}) {
    return name.empty() ? run_dir : (fs::path(run_dir) / name).string();
  }

  MemoryFileSystem memory_;
};

// No temporary file; the page and the CSV the earlier run left, or the
// whole new ones.
void ExpectEarlierOrWholeOutputs(const Outcome& outcome,
                                 const Outcome& reference) {
  EXPECT_FALSE(outcome.temp_left) << "a temporary file stayed behind";
  EXPECT_TRUE(outcome.page == kEarlierPage || outcome.page == reference.page)
      << "the page is neither the earlier one nor the new one:\n"
      << Tail(outcome.page);
  EXPECT_TRUE(outcome.csv == kEarlierCsv || outcome.csv == reference.csv)
      << "the CSV is neither the earlier one nor the new one:\n"
      << Tail(outcome.csv);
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
    {Call::kReadLink, EACCES, "Zugriff verweigert"},
};

// The page and the CSV, by the name the user gave, for their own name and
// their temporary one alike.
std::string_view OutputOf(std::string_view file) {
  if (file == kPage || file == kPageTemp) return kPage;
  if (file == kCsv || file == kCsvTemp) return kCsv;
  return {};
}

TEST_F(RunFaultTest, EachFailingCallEndsTheRunCleanly) {
  FaultInjectingFileSystem watched(memory_);
  const Outcome reference = Run(PrepareRun("reference"), watched);
  ASSERT_EQ(reference.run.status, 0) << reference.run.errors;
  ASSERT_EQ(reference.run.errors, ExampleWarnings());
  const std::string complete = ReadFile(kExamples / "expected" / "kosten.txt");
  ASSERT_EQ(reference.report, complete);
  ASSERT_EQ(reference.listing,
            ReadFile(kExamples / "expected" / "console.txt"));
  ASSERT_TRUE(reference.page.ends_with("</html>\n"));
  ASSERT_NE(reference.csv, kEarlierCsv);
  ASSERT_FALSE(reference.temp_left);
  const ReportLayout layout = SplitReport(complete);
  ASSERT_EQ(layout.error, "");

  // Every file of the run must be there to be failed, or the loops below
  // would skip the very cases they are for.
  for (const auto& [call, file] :
       std::vector<std::pair<Call, std::string_view>>{
           {Call::kWrite, "kosten.txt"},
           {Call::kTruncate, "kosten.txt"},
           {Call::kWrite, "delme.txt"},
           {Call::kRead, kCsv},
           {Call::kRead, kPage},
           {Call::kReadLink, kCsv},
           {Call::kIdentifyOpen, kCsvTemp},
           {Call::kWrite, kCsvTemp},
           {Call::kRename, kCsvTemp},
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

  // The run's lock: on its directory where the system can lock one, on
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
        FaultInjectingFileSystem faulty(memory_);
        faulty.FailNth(kind.call, file, n, kind.error);
        const std::string run_dir = PrepareRun("run-" + std::to_string(runs++));
        const Outcome outcome = Run(run_dir, faulty);
        ASSERT_TRUE(faulty.injected());
        const InProcessRun& run = outcome.run;
        ExpectEarlierOrWholeOutputs(outcome, reference);
        const std::string_view output = OutputOf(file);

        if ((kind.call == Call::kIdentifyOpen &&
             (file == "mailer.log" || file == "durvo.cfg" || file == kListing ||
              file == kPage || file == kCsv)) ||
            ((kind.call == Call::kIdentify || kind.call == Call::kReadLink) &&
             n == 1) ||
            (kind.call == Call::kClose &&
             (file == lock_target || file == kPage || file == kCsv) &&
             n == calls)) {
          // Looks that only refuse what they recognise: a directory or a
          // FIFO opened for reading, one file in two roles by its path (its
          // links and its identity, where they can be told). A file read
          // that cannot be examined is used, and any real fault shows then.
          // A close after reading, or of the lock, loses nothing.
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
                        ? "durvo2: die Vorwahltabelle " + Shown(run_dir, file) +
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
        if (kind.call == Call::kLock ||
            (kind.call == Call::kOpen && n == 1 &&
             (file == "." || file == lock_target))) {
          // A directory that cannot be locked: no second run could be kept
          // out, so this one does not start. A lock on delme.txt instead
          // would be no lock at all.
          EXPECT_EQ(run.status, 1) << run.errors;
          EXPECT_NE(run.errors.find("laesst sich nicht fuer diesen Lauf "
                                    "sperren: " +
                                    std::string(kind.reason)),
                    std::string::npos)
              << run.errors;
          EXPECT_EQ(outcome.report, kEarlierReport);
          continue;
        }
        // The index is the first file the run makes (after the lock's
        // own open, where the lock lies on it): a directory that takes none
        // is named, and nothing of the run happens.
        const int index_open = lock_target == "delme.txt" ? 2 : 1;
        if (kind.call == Call::kOpen && n == index_open &&
            file == "delme.txt") {
          EXPECT_EQ(run.status, 1) << run.errors;
          EXPECT_EQ(run.errors,
                    "durvo2: in das Verzeichnis " + Shown(run_dir) +
                        " laesst sich nicht schreiben (delme.txt: " +
                        std::string(kind.reason) +
                        "). durvo2 braucht es fuer seinen Index delme.txt und "
                        "den Bericht kosten.txt; bitte in einem Verzeichnis "
                        "starten, in das geschrieben werden darf.\n");
          EXPECT_EQ(outcome.listing, "");
          EXPECT_EQ(outcome.report, kEarlierReport);
          continue;
        }
        if ((file == kPage || file == kCsv) &&
            (kind.call == Call::kOpen || kind.call == Call::kRead)) {
          // The earlier page or CSV cannot be read to tell whether the tool
          // wrote it: it is not replaced, and nothing else is touched.
          EXPECT_EQ(run.status, 2) << run.errors;
          EXPECT_EQ(run.errors, "durvo2: " +
                                    std::string(file == kPage ? "die Seite "
                                                              : "die CSV-Datei ") +
                                    file + " laesst sich nicht lesen (" +
                                    std::string(kind.reason) +
                                    "); ob sie von durvo2 ist, bleibt offen, "
                                    "und sie wird nicht ersetzt.\n");
          EXPECT_EQ(outcome.report, kEarlierReport);
          EXPECT_EQ(outcome.page, kEarlierPage);
          EXPECT_EQ(outcome.csv, kEarlierCsv);
          continue;
        }
        if (file == kListing) {
          // The listing is no file of the tool's: the run goes on to its
          // end, warnings and all, and then says that the listing was lost.
          EXPECT_EQ(outcome.report, complete);
          EXPECT_EQ(run.status, 216);
          EXPECT_EQ(run.errors,
                    ExampleWarnings() +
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
        // The page and the CSV are named as the user gave them, not by
        // their temporary names.
        const std::string named = output.empty() ? file : std::string(output);
        EXPECT_EQ(run.errors, (after_warnings ? ExampleWarnings() : "") +
                                  "durvo2: Ein-/Ausgabefehler bei Datei " +
                                  named + ": " + std::string(kind.reason) +
                                  "\ndurvo2: Laufzeitfehler 216\n");
        if (outcome.report != kEarlierReport) {
          ExpectWholePieces(outcome.report, complete, layout);
        }
        // A fault on the page's or the CSV's own files leaves the earlier
        // one.
        if (output == kPage) {
          EXPECT_EQ(outcome.page, kEarlierPage);
        }
        if (output == kCsv) {
          EXPECT_EQ(outcome.csv, kEarlierCsv);
        }
      }
    }
  }
  std::cout << "note: " << runs << " runs with one failing call each\n";
}

TEST_F(RunFaultTest, ReaderThatGoesAwayIsNoFailure) {
  FaultInjectingFileSystem faulty(memory_);
  faulty.FailNth(Call::kWrite, std::string(kListing), 1, EPIPE);
  const Outcome outcome = Run(PrepareRun("pipe"), faulty);
  ASSERT_TRUE(faulty.injected());
  EXPECT_EQ(outcome.run.status, 0);
  EXPECT_EQ(outcome.run.errors, ExampleWarnings());
  EXPECT_EQ(outcome.report, ReadFile(kExamples / "expected" / "kosten.txt"));
}

// A tariff file is read before anything is touched, so whatever call on it
// fails, the run is refused as for any tariff file it cannot use: in the
// words of a tariff file, with nothing of the run done. A file whose kind
// cannot be told is read all the same.
TEST_F(RunFaultTest, ATariffFileThatCannotBeReadRefusesTheRun) {
  std::string tariff;
  for (const ShippedTariffFile& file : ShippedTariffFiles()) {
    if (file.file_name == "1996.tarif") tariff = std::string(file.text);
  }
  const std::string_view name_line = "tarif    1996\n";
  const std::size_t at = tariff.find(name_line);
  ASSERT_NE(at, std::string::npos);
  tariff.replace(at, name_line.size(), "tarif    eigen\n");
  const std::vector<std::string> arguments = {"--tarif", "eigen.tarif",
                                              "mailer.log"};
  const auto run = [&](const std::string& name,
                       FaultInjectingFileSystem& file_system) {
    const std::string run_dir = PrepareRun(name);
    memory_.WriteFile(run_dir + "/eigen.tarif", tariff);
    memory_.ChangeDirectory(run_dir);
    Outcome outcome;
    outcome.run = RunInProcess(file_system, arguments);
    EXPECT_EQ(memory_.open_files(), 0u);
    memory_.ChangeDirectory(kRuns);
    ReadOutputs(run_dir, outcome);
    return outcome;
  };
  FaultInjectingFileSystem watched(memory_);
  ASSERT_EQ(run("tariff-reference", watched).run.status, 0);

  int runs = 0;
  for (const FaultKind& kind : kFaultKinds) {
    const int calls = watched.Count(kind.call, "eigen.tarif");
    for (int n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::string(FaultInjectingFileSystem::CallName(kind.call)) +
                   " #" + std::to_string(n) + " fails with " +
                   std::string(kind.reason));
      FaultInjectingFileSystem faulty(memory_);
      faulty.FailNth(kind.call, "eigen.tarif", n, kind.error);
      const Outcome outcome = run("tariff-" + std::to_string(runs++), faulty);
      ASSERT_TRUE(faulty.injected());
      if (kind.call == Call::kIdentifyOpen) {
        EXPECT_EQ(outcome.run.status, 0) << outcome.run.errors;
        continue;
      }
      EXPECT_EQ(outcome.run.status, 2);
      EXPECT_EQ(outcome.run.errors,
                "durvo2: Tarifdatei eigen.tarif nicht lesbar: " +
                    std::string(kind.reason) + "\n");
      EXPECT_EQ(outcome.run.listing, "");
      EXPECT_EQ(outcome.report, kEarlierReport);
      EXPECT_EQ(outcome.page, kEarlierPage);
      EXPECT_EQ(outcome.csv, kEarlierCsv);
      EXPECT_FALSE(outcome.temp_left);
    }
  }
  // Opened, read and closed, at the least.
  EXPECT_GE(runs, 3);
}

// The file's date is only ever a hint: when it cannot be read, the run
// goes on as if the hint had nothing to say.
TEST_F(RunFaultTest, ALogsDateThatCannotBeReadChangesNothing) {
  FaultInjectingFileSystem faulty(memory_);
  faulty.FailNth(Call::kModifiedTime, "mailer.log", 1, EIO);
  const Outcome outcome = Run(PrepareRun("no-date"), faulty);
  ASSERT_TRUE(faulty.injected());
  EXPECT_EQ(outcome.run.status, 0);
  EXPECT_EQ(outcome.run.errors, ExampleWarnings());
  EXPECT_EQ(outcome.report, ReadFile(kExamples / "expected" / "kosten.txt"));
  EXPECT_EQ(outcome.listing, ReadFile(kExamples / "expected" / "console.txt"));
}

// Short writes are the system's everyday manner (a pipe, a signal), not a
// failure: the run must come out exactly as without them.
TEST_F(RunFaultTest, ShortWritesChangeNothing) {
  FaultInjectingFileSystem watched(memory_);
  const Outcome reference = Run(PrepareRun("reference"), watched);
  ASSERT_EQ(reference.run.status, 0);

  FaultInjectingFileSystem file_system(memory_);
  file_system.LimitWrites(3);  // bytes at most per write
  const Outcome outcome = Run(PrepareRun("short-writes"), file_system);
  EXPECT_EQ(outcome.run.status, 0) << outcome.run.errors;
  EXPECT_EQ(outcome.run.errors, ExampleWarnings());
  EXPECT_EQ(outcome.report, reference.report);
  EXPECT_EQ(outcome.csv, reference.csv);
  EXPECT_EQ(outcome.listing, reference.listing);
  EXPECT_EQ(outcome.page, reference.page);
  EXPECT_FALSE(outcome.temp_left);
}

// A disk that fills up part-way through a piece takes only part of it; the
// part must not stay behind in the report. A page or a CSV the disk could
// not take whole is not there at all: the earlier one stays.
TEST_F(RunFaultTest, FullDiskLeavesWholePieces) {
  FaultInjectingFileSystem watched(memory_);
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
    FaultInjectingFileSystem file_system(memory_);
    file_system.FillDiskAfter(room);
    // The listing is kept out of the disk: standard output is a terminal.
    const std::string run_dir = PrepareRun("full-" + std::to_string(runs++));
    memory_.ChangeDirectory(run_dir);
    const InProcessRun run = RunInProcess(file_system, kArguments);
    memory_.ChangeDirectory(kRuns);
    Outcome outcome;
    ReadOutputs(run_dir, outcome);
    const std::string& report = outcome.report;
    EXPECT_FALSE(outcome.temp_left);
    if (run.status == 0) {
      EXPECT_EQ(report, reference.report);
      EXPECT_EQ(outcome.page, reference.page);
      EXPECT_EQ(outcome.csv, reference.csv);
      continue;
    }
    // Each output is the earlier one or the whole new one: one that was
    // given its name before the disk ran full is whole.
    EXPECT_TRUE(outcome.page == kEarlierPage || outcome.page == reference.page);
    EXPECT_TRUE(outcome.csv == kEarlierCsv || outcome.csv == reference.csv);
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
  }
  EXPECT_GE(full_in_report, 1) << "the disk never ran full during the report";
  EXPECT_GE(full_in_page, 1) << "the disk never ran full during the page";
}

// A piece the disk took only in part is cut off again; when that cut fails
// too, the message must say that the file ends in a partial piece, and from
// which byte on it is damaged. (The page and the CSV are written under
// temporary names, which go with any failure: nothing of them is cut.)
TEST_F(RunFaultTest, FailedCutBackIsReported) {
  const std::string header = kReportHeader;
  FaultInjectingFileSystem file_system(memory_);
  // Room for the first piece and a few bytes of the second.
  file_system.FillDiskAfter(static_cast<std::int64_t>(header.size() + 7),
                            "kosten.txt");
  file_system.FailNth(Call::kTruncate, "kosten.txt", 2, EIO);
  const Outcome outcome = Run(PrepareRun("cut"), file_system);
  EXPECT_EQ(outcome.run.status, 216);
  EXPECT_EQ(outcome.run.errors,
            "durvo2: Ein-/Ausgabefehler bei Datei kosten.txt: Kein Platz mehr "
            "auf dem Datentraeger\ndurvo2: kosten.txt ist nur bis Byte " +
                std::to_string(header.size()) +
                " vollstaendig; dahinter steht ein unvollstaendiges Stueck, "
                "das nicht abgeschnitten werden konnte "
                "(Ein-/Ausgabefehler).\ndurvo2: Laufzeitfehler 216\n");
  EXPECT_EQ(outcome.report.size(), header.size() + 7);
  EXPECT_EQ(outcome.report.substr(0, header.size()), header);
  EXPECT_EQ(outcome.csv, kEarlierCsv);
  EXPECT_FALSE(outcome.temp_left);
}

// durvo.cfg written just before the run may have been rewritten within the
// tick of its clock without a change of identity. That is settled by one
// comparison once the tick has passed, not by reading the table again at
// every check for the rest of the run.
TEST_F(RunFaultTest, TableWrittenJustBeforeTheRunIsReadAFewTimesOnly) {
  const std::string run_dir = PrepareRun("fresh-table");
  memory_.SetModifiedTime(run_dir + "/durvo.cfg",
                          fs::file_time_type::clock::now());
  // Many domestic calls, so that the table is checked many times.
  const std::string example = ReadFile(kExamples / "mailer.log");
  std::string log;
  for (int i = 0; i < 40; ++i) log += example;
  memory_.WriteFile(run_dir + "/mailer.log", log);
  FaultInjectingFileSystem file_system(memory_);
  const Outcome outcome = Run(run_dir, file_system);
  ASSERT_EQ(outcome.run.status, 0) << outcome.run.errors;
  // The start-up check, the reading, and at most one comparison.
  EXPECT_LE(file_system.Count(Call::kOpen, "durvo.cfg"), 3);
  EXPECT_GE(file_system.Count(Call::kOpen, "durvo.cfg"), 2);
}

}  // namespace
}  // namespace durvo::testing
