// Whatever goes to standard output (the console listing, or an output
// given "-") can fail while the report cannot: a reader that went away on
// purpose is no failure, a full or broken output is, and in both cases the
// report is finished.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "platform/workbook.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// The example's two calls to area codes its durvo.cfg lacks, a hundred
// times over: the warning of a run that got to its end.
const std::string kMissingCodes =
    "durvo2: Warnung: 200 Anrufe wurden nicht berechnet, weil die Vorwahl in "
    "durvo.cfg fehlt: 02214711, 0441 (256 km von 0221, wohl FERN).\n";

// The example a hundred times over: each copy's dates run backwards three
// times (its year turns between the copies).
std::string Warnings(const fs::path& log) {
  return "durvo2: Warnung: in " + log.string() +
         " liegt das Datum von 300 Anrufen vor dem des Anrufs davor (Zeilen "
         "27, 39, 121, ...); das Jahr wurde dort nicht weitergezaehlt.\n" +
         kMissingCodes;
}

class ListingFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    // Long enough that the listing outgrows the pipe's buffer and the
    // tool's own, so that writes go on after the reader has gone.
    const std::string example = ReadFile(kExamples / "mailer.log");
    std::string log;
    for (int i = 0; i < 100; ++i) log += example;
    WriteFile("mailer.log", log);
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    arguments_ = {(dir_.path() / "mailer.log").string()};

    fs::create_directory("complete");
    fs::copy_file(kExamples / "durvo.cfg", "complete/durvo.cfg");
    ASSERT_EQ(RunDurvo(dir_.path() / "complete", arguments_).exit_status, 0);
    complete_ = ReadFile("complete/kosten.txt");
  }

  // The run finished its report and emptied its index.
  void ExpectFinishedRun() {
    EXPECT_EQ(ReadFile("kosten.txt"), complete_);
    EXPECT_EQ(fs::file_size("delme.txt"), 0u);
  }

  TempDir dir_;
  std::vector<std::string> arguments_;
  std::string complete_;
};

TEST_F(ListingFailure, ReaderThatGoesAwayIsNoFailure) {
  // `durvo2 log | head -n 2`, with the tool's own exit status kept.
  const RunResult run = RunDurvo(
      dir_.path(), arguments_,
      {.prefix = {"bash", "-c",
                  "set -o pipefail; \"$@\" | head -n 2 >/dev/null", "bash"}});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, Warnings(arguments_.front()));
  ExpectFinishedRun();
}

TEST_F(ListingFailure, FullOutputEndsWith216AfterTheReport) {
  const RunResult run = RunDurvo(
      dir_.path(), arguments_,
      {.stdout_path = "/dev/full"});
  EXPECT_EQ(run.exit_status, 216);
  // The run gets to its end, warning and all; that the listing was lost
  // is said last.
  EXPECT_EQ(run.err,
            Warnings(arguments_.front()) +
                "durvo2: Ein-/Ausgabefehler bei der Standardausgabe: Kein "
                "Platz mehr auf dem Datentraeger\ndurvo2: Laufzeitfehler "
                "216\n");
  ExpectFinishedRun();
}

// The outputs that can take standard output instead of the listing. A
// workbook only where this build writes one.
std::vector<std::vector<std::string>> OutputsToStandardOutput() {
  std::vector<std::vector<std::string>> outputs = {
      {"--csv", "-"}, {"--json", "-"}, {"--html", "-"}};
  if (Workbook::BuiltIn()) outputs.push_back({"--xlsx", "-"});
  return outputs;
}

// One rule for every output to standard output: `durvo2 --json - log |
// head -c 10` is as little a failure as the listing's `| head`. The page
// is written at the end, by when the reader has long gone.
TEST_F(ListingFailure, ReaderThatGoesAwayFromAnOutputIsNoFailure) {
  for (const std::vector<std::string>& output : OutputsToStandardOutput()) {
    SCOPED_TRACE(output.front());
    std::vector<std::string> arguments = output;
    arguments.insert(arguments.end(), arguments_.begin(), arguments_.end());
    for (const char* reader : {"head -c 10 >/dev/null", "true"}) {
      SCOPED_TRACE(reader);
      const RunResult run = RunDurvo(
          dir_.path(), arguments,
          {.prefix = {"bash", "-c",
                      std::string("set -o pipefail; \"$@\" | ") + reader,
                      "bash"}});
      EXPECT_EQ(run.exit_status, 0);
      EXPECT_EQ(run.err, Warnings(arguments_.front()));
      ExpectFinishedRun();
    }
  }
}

TEST_F(ListingFailure, FullOutputOfAnOutputEndsWith216AfterTheReport) {
  for (const std::vector<std::string>& output : OutputsToStandardOutput()) {
    SCOPED_TRACE(output.front());
    std::vector<std::string> arguments = output;
    arguments.insert(arguments.end(), arguments_.begin(), arguments_.end());
    const RunResult run =
        RunDurvo(dir_.path(), arguments, {.stdout_path = "/dev/full"});
    EXPECT_EQ(run.exit_status, 216);
    EXPECT_EQ(run.err,
              Warnings(arguments_.front()) +
                  "durvo2: Ein-/Ausgabefehler bei der Standardausgabe: Kein "
                  "Platz mehr auf dem Datentraeger\ndurvo2: Laufzeitfehler "
                  "216\n");
    ExpectFinishedRun();
  }
}

}  // namespace
}  // namespace durvo::testing
