// --json: one JSON document of the run, read back with Python's own parser
// (tests/json/check_json.py) and held against the same run's CSV and
// report: every call with the same figures, the same totals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;
const fs::path kChecker = DURVO_JSON_CHECKER;
// Written at build time by tests/html/make_year_log.py; empty without a
// Python.
const std::string kYearLog = DURVO_YEAR_LOG;

// Whether the checker finds the document at `path` valid and in agreement
// with the CSV and the report of the run directory.
void ExpectDocumentAgrees(const fs::path& dir) {
  const auto python = FindOnPath("python3");
  if (!python) GTEST_SKIP() << "no python3 to read the document with";
  const std::string command = python->string() + " " + kChecker.string() + " " +
                              (dir / "out.json").string() + " " +
                              (dir / "out.csv").string() + " " +
                              (dir / "kosten.txt").string() + " > " +
                              (dir / "checker.txt").string() + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(dir / "checker.txt");
}

TEST(JsonEndToEnd, TheDocumentAgreesWithTheCsvAndTheReport) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> logs;
  };
  std::vector<Case> cases = {
      {"the example", {}, {"mailer.log"}},
      {"a month with calendar years",
       {"--jahr", "1999", "--month", "Jun"},
       {"mailer.log"}},
      {"two logs, one twice", {}, {"mailer.log", "copy.log"}},
      {"a damaged log", {}, {"damaged.log"}},
  };
  if (!kYearLog.empty()) {
    cases.push_back({"a whole year", {"--jahr", "1996"}, {kYearLog}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
    fs::copy_file(kExamples / "mailer.log", "mailer.log");
    fs::copy_file(kExamples / "mailer.log", "copy.log");
    // Control bytes, a broken duration and a foreign number without its
    // name, in one call.
    WriteFile("damaged.log",
              CrLf({"+ 02 Jan 09:15:00 XEN  Mailing to \x01\"x\"",
                    "+ 02 Jan 09:15:01 XEN  Dialling 00-1-\\\x1b\xe4",
                    "+ 02 Jan 09:15:31 XEN  Connected",
                    "+ 02 Jan 09:15:59 XEN  Connection closed after 2:1"}));
    std::vector<std::string> arguments = {"-q", "--json", "out.json", "--csv",
                                          "out.csv"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), c.logs.begin(), c.logs.end());
    const RunResult run = RunDurvo(dir.path(), arguments);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    ExpectDocumentAgrees(dir.path());
    // The keys in one fixed order, and every figure from the run alone:
    // a second run gives the same bytes.
    const std::string first = ReadFile("out.json");
    ASSERT_EQ(RunDurvo(dir.path(), arguments).exit_status, 0);
    EXPECT_EQ(ReadFile("out.json"), first);
  }
}

// "-" sends the document to standard output, which it then has to itself:
// no listing comes between. The report is written as ever.
TEST(JsonEndToEnd, StandardOutputTakesTheDocumentAlone) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", "durvo.cfg");
  fs::copy_file(kExamples / "mailer.log", "mailer.log");
  ASSERT_EQ(RunDurvo(dir.path(), {"-q", "--json", "file.json", "mailer.log"})
                .exit_status,
            0);
  const RunResult run = RunDurvo(dir.path(), {"--json", "-", "mailer.log"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, ReadFile("file.json"));
  EXPECT_EQ(ReadFile("kosten.txt"),
            ReadFile(kExamples / "expected" / "kosten.txt"));
  // jq, as a script would read it, where it is installed.
  if (const auto jq = FindOnPath("jq")) {
    const std::int64_t total = ExpectedExampleTotal();
    const std::string command =
        jq->string() +
        " -e '.gesamtkosten_dm == " + std::to_string(total / 100) + "." +
        std::to_string(total % 100 / 10) + std::to_string(total % 10) +
        "' file.json > jq.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile("jq.txt");
  }
}

}  // namespace
}  // namespace durvo::testing
