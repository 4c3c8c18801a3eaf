// A log format of the test's own, one call per line, joins the tool's
// table of formats in this program only: a run reads a log of it through
// the driver as it reads the mailer's, the format told by the log's first
// bytes, and prices the same calls the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "driver/log_formats.h"
#include "platform/file_system.h"
#include "support/run_in_process.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

// "1996-01-02 09:15:00 0221-4711 135": the day, the time the call began,
// the number dialled and the seconds it lasted, one call a line.
class OneLineCalls final : public RunLogFormat {
 public:
  std::string_view name() const override { return "one call per line"; }

  bool Recognises(std::string_view head) const override {
    return head.size() > 20 && head[4] == '-' && head[7] == '-' &&
           head[10] == ' ' && head[13] == ':' && head[16] == ':';
  }

  Status Scan(LineReader& log, IndexFile& index,
              ScanCounts& counts) const override {
    counts = ScanCounts{};
    while (true) {
      const std::string_view line = log.ReadLine();
      if (!line.empty()) {
        ++counts.dial_outs;
        DURVO_RETURN_IF_ERROR(index.Add({line, "", "", ""}));
        ++counts.indexed;
      }
      if (log.AtEnd()) return Status::Ok();
    }
  }

  CallRecord Read(const IndexRecord& record) const override {
    const std::string_view line = record.mailing;
    const auto number = [](std::string_view digits) {
      unsigned value = 0;
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
      return value;
    };
    CallRecord call;
    call.mailing_line = line;
    call.mailing_time = line.substr(11, 8);
    LogDate date;
    date.day = static_cast<std::uint8_t>(number(line.substr(8, 2)));
    date.month = static_cast<std::uint8_t>(number(line.substr(5, 2)));
    date.weekday_day = *date.day;
    date.weekday_month = *date.month;
    call.mailing_date = date;
    call.closing_date = date;
    call.hour = static_cast<std::uint8_t>(number(line.substr(11, 2)));
    std::string_view rest = line.substr(20);
    const std::string_view dialled = rest.substr(0, rest.find(' '));
    call.number = dialled;
    call.area_code = dialled.substr(0, dialled.find('-'));
    call.country_code_text = dialled;
    rest.remove_prefix(dialled.size() + 1);
    call.duration_seconds = number(rest);
    return call;
  }
};

const OneLineCalls kOneLineCalls;

// The same three calls in both formats: Cologne on a working morning,
// Duesseldorf on a Sunday night, Berlin on a working evening.
constexpr std::string_view kOneLineLog =
    "1996-01-02 09:15:00 0221-4711 135\r\n"
    "1996-01-07 03:10:00 0211-909090 300\r\n"
    "1996-01-08 20:59:00 030-2345678 61\r\n";
constexpr std::string_view kMailerLog =
    "+ 02 Jan 09:15:00 XEN  Mailing to 2:2426/1010\r\n"
    "+ 02 Jan 09:15:01 XEN  Dialling 0221-4711 (Koeln Nord)\r\n"
    "+ 02 Jan 09:15:31 XEN  Connected at 28800/V.34\r\n"
    "+ 02 Jan 09:17:46 XEN  Connection closed after 2:15 min, 1543 cps\r\n"
    "+ 07 Jan 03:10:00 XEN  Mailing to 2:2426/1040\r\n"
    "+ 07 Jan 03:10:01 XEN  Dialling 0211-909090 (Duesseldorf)\r\n"
    "+ 07 Jan 03:10:31 XEN  Connected at 28800/V.34\r\n"
    "+ 07 Jan 03:15:31 XEN  Connection closed after 5:00 min, 1543 cps\r\n"
    "+ 08 Jan 20:59:00 XEN  Mailing to 2:2410/100\r\n"
    "+ 08 Jan 20:59:01 XEN  Dialling 030-2345678 (Berlin)\r\n"
    "+ 08 Jan 20:59:31 XEN  Connected at 28800/V.34\r\n"
    "+ 08 Jan 21:00:32 XEN  Connection closed after 1:01 min, 1543 cps\r\n";

struct Result {
  InProcessRun run;
  std::string report;
  std::string csv;
};

// A run on `logs` (each a name and its text) in a directory of its own with
// the example's table, as a user starts one.
Result RunOn(
    const fs::path& directory,
    const std::vector<std::pair<std::string, std::string_view>>& logs) {
  fs::create_directory(directory);
  fs::copy_file(kExamples / "durvo.cfg", directory / "durvo.cfg");
  std::vector<std::string> arguments = {"--csv", "out.csv"};
  for (const auto& [name, text] : logs) {
    WriteFile(directory / name, text);
    arguments.push_back(name);
  }
  const fs::path before = fs::current_path();
  fs::current_path(directory);
  Result result;
  result.run = RunInProcess(FileSystem::Default(), arguments);
  fs::current_path(before);
  result.report = ReadFile(directory / "kosten.txt");
  result.csv = ReadFile(directory / "out.csv");
  return result;
}

// The report's last line: the total.
std::string Total(const std::string& report) {
  const std::size_t end = report.rfind("\r\n");
  const std::size_t start = report.rfind("\r\n", end - 1);
  return report.substr(start + 2, end - start - 2);
}

class LogFormatTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AddLogFormat(kOneLineCalls); }

  TempDir dir_;
};

TEST_F(LogFormatTest, ALogOfAnotherFormatIsToldByItsHeadAndPricedTheSame) {
  EXPECT_EQ(LogFormats()[LogFormatOf(kOneLineLog)], &kOneLineCalls);
  EXPECT_EQ(LogFormatOf(kMailerLog), 0u);

  const Result mailer =
      RunOn(dir_.path() / "mailer", {{"mailer.log", kMailerLog}});
  const Result one_line =
      RunOn(dir_.path() / "one-line", {{"calls.txt", kOneLineLog}});
  ASSERT_EQ(mailer.run.status, 0) << mailer.run.errors;
  ASSERT_EQ(one_line.run.status, 0) << one_line.run.errors;
  // Three calls, every figure the same; the report heads each entry with
  // the log's own line, so only its total compares.
  EXPECT_EQ(std::count(mailer.csv.begin(), mailer.csv.end(), '\n'), 4);
  EXPECT_EQ(one_line.csv, mailer.csv);
  EXPECT_EQ(Total(one_line.report), Total(mailer.report));
  EXPECT_NE(one_line.report.find("1996-01-07 03:10:00 0211-909090 300"),
            std::string::npos);
  EXPECT_EQ(one_line.run.errors, mailer.run.errors);
}

// Each log of a run is read by its own format: the mailer's log and the
// other one in one run give the calls of both, in the order given.
TEST_F(LogFormatTest, EachLogOfARunIsReadByItsOwnFormat) {
  // The same calls under other bytes (the name behind the number, which no
  // output shows): a log of the same content would be counted once.
  std::string other_bytes(kMailerLog);
  other_bytes.replace(other_bytes.find("Koeln Nord"), 10, "Koeln-Nord");
  const Result twice = RunOn(dir_.path() / "twice",
                             {{"a.log", kMailerLog}, {"b.log", other_bytes}});
  const Result mixed = RunOn(dir_.path() / "mixed",
                             {{"a.log", kMailerLog}, {"b.txt", kOneLineLog}});
  ASSERT_EQ(twice.run.status, 0) << twice.run.errors;
  ASSERT_EQ(mixed.run.status, 0) << mixed.run.errors;
  EXPECT_EQ(std::count(twice.csv.begin(), twice.csv.end(), '\n'), 7);
  EXPECT_EQ(mixed.csv, twice.csv);
  EXPECT_EQ(Total(mixed.report), Total(twice.report));
}

}  // namespace
}  // namespace durvo::testing
