// --csv: every call of a run as a CSV file a spreadsheet can read. The file
// is read back with a strict RFC 4180 reader and held against the report
// of the same run, which it must match entry for entry and to the cent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/report_pieces.h"
#include "e2e/run_binary.h"
#include "e2e/shared_checks.h"
#include "support/bundled_example.h"
#include "support/csv_reader.h"
#include "support/temp_dir.h"

namespace durvo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DURVO_EXAMPLES_DIR;

const CsvRow kHeader = {"datum",     "uhrzeit",   "wochentag", "nummer",
                        "vorwahl",   "zone",      "tarif",     "sekunden",
                        "einheiten", "kosten_dm", "status",    "kosten_eur",
                        "tarif_ab",  "schaetzung"};

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr",
                                        "May", "Jun", "Jul", "Aug",
                                        "Sep", "Oct", "Nov", "Dec"};

const std::string kEntrySecondLine = "Gew\x84hlte Vorwahl: ";

// ---------------------------------------------------------------------------
// The reader first: the checks below are only as good as it is.

struct ReaderCase {
  std::string_view text;
  std::vector<CsvRow> rows;
};

TEST(CsvReader, ReadsWellFormedText) {
  const ReaderCase cases[] = {
      {"", {}},
      {"a,b\r\n", {{"a", "b"}}},
      {"a,b", {{"a", "b"}}},  // the last record may lack its line end
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {",\r\n", {{"", ""}}},
      {"a,\r\n", {{"a", ""}}},
      {"a,", {{"a", ""}}},
      {"\r\n", {{""}}},
      {"\"\"\r\n", {{""}}},
      {"\"a,b\",c\r\n", {{"a,b", "c"}}},
      {"\"say \"\"hi\"\"\"\r\n", {{"say \"hi\""}}},
      {"\"\"\"\"\r\n", {{"\""}}},
      {"\"line\r\nend\",x\r\n", {{"line\r\nend", "x"}}},
      {"\"cr\ronly\",\"lf\nonly\"\r\n", {{"cr\ronly", "lf\nonly"}}},
      {"x,\"q\"", {{"x", "q"}}},
      {"\xC3\xA4,\xE2\x82\xAC\r\n", {{"\xC3\xA4", "\xE2\x82\xAC"}}},
  };
  for (const ReaderCase& c : cases) {
    const CsvTable table = ParseCsv(c.text);
    EXPECT_EQ(table.error, "") << "text: " << c.text;
    EXPECT_EQ(table.rows, c.rows) << "text: " << c.text;
  }
}

TEST(CsvReader, ReportsMalformedTextInsteadOfGuessing) {
  constexpr std::string_view kMalformed[] = {
      "a\"b\r\n",          // quote inside an unquoted field
      "\"ab\"c\r\n",       // text after the closing quote
      "\"ab\" ,c\r\n",     // even a blank
      "\"ab\r\n",          // quote never closed
      "\"ab\"\"\r\n",      // the last quote is an escaped one
      "a,b\nc,d\n",        // LF alone
      "a,b\rc,d\r",        // CR alone
      "a,b\r\n\"x\"\r",    // CR alone after a quoted field
  };
  for (std::string_view text : kMalformed) {
    EXPECT_NE(ParseCsv(text).error, "") << "text: " << text;
  }
}

// ---------------------------------------------------------------------------
// Helpers for the runs.

// Reads the CSV file a run wrote; a malformed file fails the test.
void ReadCsvFile(const fs::path& path, std::vector<CsvRow>& rows) {
  ASSERT_TRUE(fs::exists(path)) << path;
  const std::string text = ReadFile(path);
  ASSERT_TRUE(text.ends_with("\r\n")) << "the last row lacks its CR LF";
  CsvTable table = ParseCsv(text);
  ASSERT_EQ(table.error, "") << path;
  ASSERT_FALSE(table.rows.empty());
  EXPECT_EQ(table.rows.front(), kHeader);
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    ASSERT_EQ(table.rows[i].size(), std::size_t{kColumnCount}) << "row " << i;
  }
  table.rows.erase(table.rows.begin());
  rows = std::move(table.rows);
}

// The cents of one amount column, kosten_dm or kosten_eur, added up.
std::int64_t SumOf(const std::vector<CsvRow>& rows, CsvColumn column) {
  std::int64_t sum = 0;
  for (const CsvRow& row : rows) {
    const auto cents = Cents(row[column]);
    EXPECT_TRUE(cents.has_value()) << kHeader[column] << ": " << row[column];
    sum += cents.value_or(0);
  }
  return sum;
}

std::vector<std::string> ReportLines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = report.find("\r\n", begin)) != std::string::npos;
       begin = end + 2) {
    lines.push_back(report.substr(begin, end - begin));
  }
  return lines;
}

// A log line's day and month ("+ 02 Jan ...") as the CSV writes them.
std::string IsoDate(std::string_view log_line) {
  for (std::size_t m = 0; m < std::size(kMonths); ++m) {
    if (log_line.substr(5, 3) == kMonths[m]) {
      return "1996-" + std::string(m < 9 ? "0" : "") + std::to_string(m + 1) +
             "-" + std::string(log_line.substr(2, 2));
    }
  }
  return "";
}

std::string Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}

// The report's entries and notices in order, each reduced to what a CSV row
// must repeat of it: for an entry its weekday, date, time, code, tariff,
// seconds and cost; for a notice the missing area code. The report shows a
// foreign call's whole number where a domestic call's area code stands.
std::vector<std::string> ReportSequence(const std::string& report) {
  const std::vector<std::string> lines = ReportLines(report);
  std::vector<std::string> sequence;
  const std::string notice = "!!! Die Vorwahl ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with(notice)) {
      const std::size_t end = line.find(' ', notice.size());
      sequence.push_back("Hinweis " +
                         line.substr(notice.size(), end - notice.size()));
      continue;
    }
    if (i + 2 >= lines.size() || !lines[i + 1].starts_with(kEntrySecondLine)) {
      continue;
    }
    const std::size_t blank = line.find(' ');
    const std::string weekday = line.substr(0, blank);
    const std::string mailing = line.substr(blank + 1);
    const std::string& tariff_line = lines[i + 1];
    const std::size_t tarif_at = tariff_line.find(" Tarif: ");
    const std::string code = tariff_line.substr(
        kEntrySecondLine.size(), tarif_at - kEntrySecondLine.size());
    const std::string tariff = tariff_line.substr(tarif_at + 8);
    // "Dauer  135 sec Kosten --> 0.24 DM"
    const std::string& cost_line = lines[i + 2];
    const std::size_t sec_at = cost_line.find(" sec ");
    const std::size_t arrow_at = cost_line.find("--> ");
    const std::string seconds = Trimmed(cost_line.substr(5, sec_at - 5));
    const std::string cost = cost_line.substr(
        arrow_at + 4, cost_line.size() - 3 - (arrow_at + 4));
    sequence.push_back(weekday + " " + IsoDate(mailing) + " " +
                       mailing.substr(9, 8) + " | " + code + " | " + tariff +
                       " | " + seconds + " s | " + cost + " DM");
  }
  return sequence;
}

// The same reduction of the CSV rows that the report shows.
std::vector<std::string> CsvSequence(const std::vector<CsvRow>& rows) {
  std::vector<std::string> sequence;
  for (const CsvRow& row : rows) {
    if (row[kStatus] == "vorwahl-fehlt") {
      sequence.push_back("Hinweis " + row[kVorwahl]);
    } else if (row[kStatus] == "berechnet") {
      const bool foreign = row[kNummer].starts_with("00");
      sequence.push_back(row[kWochentag] + " " + row[kDatum] + " " +
                         row[kUhrzeit] + " | " +
                         (foreign ? row[kNummer] : row[kVorwahl]) + " | " +
                         row[kZone] + " " + row[kTarif] + " | " +
                         row[kSekunden] + " s | " + row[kKostenDm] + " DM");
    }
  }
  return sequence;
}

const CsvRow* FindRow(const std::vector<CsvRow>& rows, std::string_view datum,
                      std::string_view uhrzeit) {
  for (const CsvRow& row : rows) {
    if (row[kDatum] == datum && row[kUhrzeit] == uhrzeit) return &row;
  }
  return nullptr;
}

// A run of the bundled example in a fresh directory.
struct ExampleOutput {
  RunResult run;
  std::string report;
  std::vector<CsvRow> rows;
};

void RunExample(const TempDir& dir, std::vector<std::string> options,
                ExampleOutput& output) {
  if (!fs::exists(dir.path() / "durvo.cfg")) {
    fs::copy_file(kExamples / "durvo.cfg", dir.path() / "durvo.cfg");
  }
  options.push_back((kExamples / "mailer.log").string());
  output.run = RunDurvo(dir.path(), options);
  ASSERT_EQ(output.run.exit_status, 0) << output.run.err;
  output.report = ReadFile(dir.path() / "kosten.txt");
  ASSERT_NO_FATAL_FAILURE(ReadCsvFile(dir.path() / "out.csv", output.rows));
}

// ---------------------------------------------------------------------------
// The bundled example.

class CsvExampleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RunExample(dir_, {"--csv", "out.csv"}, out_));
  }

  TempDir dir_;
  ExampleOutput out_;
};

TEST_F(CsvExampleRun, LeavesTheReportAsItIs) {
  EXPECT_EQ(out_.run.err, ExampleWarnings((kExamples / "mailer.log").string()));
  EXPECT_EQ(out_.report, ReadFile(kExamples / "expected" / "kosten.txt"));
  EXPECT_EQ(out_.run.out, ReadFile(kExamples / "expected" / "console.txt"));
  EXPECT_EQ(fs::file_size(dir_.path() / "delme.txt"), 0u);
}

TEST_F(CsvExampleRun, CostsAddUpToTheReportsTotal) {
  ASSERT_EQ(ReportTotal(out_.report), ExpectedExampleTotal());
  EXPECT_EQ(SumOf(out_.rows, kKostenDm), ExpectedExampleTotal());
}

TEST_F(CsvExampleRun, EachRowsEuroIsItsDmConverted) {
  for (const CsvRow& row : out_.rows) {
    const auto dm = Cents(row[kKostenDm]);
    ASSERT_TRUE(dm.has_value()) << row[kKostenDm];
    EXPECT_EQ(Cents(row[kKostenEur]), EuroCents(*dm))
        << row[kKostenDm] << " DM -> " << row[kKostenEur] << " EUR";
  }
}

TEST_F(CsvExampleRun, OneRowForEveryCallTheRunLooksAt) {
  // Counted in examples/mailer.log: 31 Dialling lines; the one to 02203
  // got no carrier, so 30 calls. 0441 and 02214711 (no '-') miss from
  // durvo.cfg; 00-49 is a country code no zone lists; the other 27 are
  // charged, which is the report's count of entries too.
  const ReportLayout layout = SplitReport(out_.report);
  ASSERT_EQ(layout.error, "");
  EXPECT_EQ(layout.entries, 27);
  EXPECT_EQ(layout.notices, 2);

  std::map<std::string, int> by_status;
  for (const CsvRow& row : out_.rows) ++by_status[row[kStatus]];
  const std::map<std::string, int> expected = {
      {"berechnet", 27}, {"vorwahl-fehlt", 2}, {"uebergangen", 1}};
  EXPECT_EQ(by_status, expected);
}

TEST_F(CsvExampleRun, RowsFollowTheReportEntryForEntry) {
  const std::vector<std::string> report = ReportSequence(out_.report);
  ASSERT_EQ(report.size(), 29u);  // the 27 entries and 2 notices
  EXPECT_EQ(CsvSequence(out_.rows), report);
}

// With its "00", so that France's 0033 cannot be taken for a domestic 033.
TEST_F(CsvExampleRun, ForeignRowsGiveTheCountryCode) {
  int foreign = 0;
  for (const CsvRow& row : out_.rows) {
    if (!row[kNummer].starts_with("00-")) continue;
    ++foreign;
    const std::size_t dash = row[kNummer].find('-', 3);
    EXPECT_EQ(row[kVorwahl], "00" + row[kNummer].substr(3, dash - 3))
        << row[kNummer];
  }
  EXPECT_EQ(foreign, 10);  // 2 Paris, 2 New York, Dublin, Sydney, 2
                           // Johannesburg, Moscow and the 00-49 call
}

// Rows worked out by hand from examples/mailer.log and durvo.cfg.
TEST_F(CsvExampleRun, HandWorkedRows) {
  struct Expected {
    const char* why;
    CsvRow row;
  };
  const Expected cases[] = {
      // 1 January 1996 was a Monday. CITY on a working day at 09:00, 90 s
      // units: 2:15 = 135 s -> 1 + 1 = 2 units = 0.24 DM;
      // 0.24 / 1.95583 = 0.1227 -> 0.12 EUR.
      {"first CITY call",
       {"1996-01-02", "09:15:00", "Dienstag", "0221-4711", "0221", "CITY",
        "Werktag", "135", "2", "0.24", "berechnet", "0.12", "1996-01-01", ""}},
      // Begun Friday 5 January, closed Saturday 6 January: the date is the
      // Mailing line's, the weekday and tariff the closing line's. FERN at
      // weekend hour 23, 25 s units: 1800 s -> 72 + 1 = 73 units = 8.76 DM;
      // 8.76 / 1.95583 = 4.4789 -> 4.48 EUR.
      {"call past midnight",
       {"1996-01-05", "23:50:00", "Samstag", "030-2345678", "030", "FERN",
        "Wochenende", "1800", "73", "8.76", "berechnet", "4.48", "1996-01-01",
        ""}},
      // EURO1 on Thursday at 08:00, 7.2 s units: 72 s by repeated
      // subtraction makes 10 units = 1.20 DM (example_test.cc);
      // 1.20 / 1.95583 = 0.6136 -> 0.61 EUR. France keeps its "00".
      {"foreign call with its country code",
       {"1996-01-04", "08:00:00", "Donnerstag", "00-33-1-23456789", "0033",
        "EURO1", "Werktag", "72", "10", "1.20", "berechnet", "0.61",
        "1996-01-01", ""}},
      // 0441 is missing from durvo.cfg: a notice, no charge, so no tariff.
      {"missing area code",
       {"1996-01-09", "10:00:00", "", "0441-77777", "0441", "", "", "180", "0",
        "0.00", "vorwahl-fehlt", "0.00", "", ""}},
      // 49 is no foreign zone's: passed over, nothing charged; 3:00 = 180 s.
      {"unknown country code",
       {"1996-01-09", "10:30:00", "", "00-49-221-4711", "0049", "", "", "180",
        "0", "0.00", "uebergangen", "0.00", "", ""}},
      // EURO2 has one unit length, 5.63 s, for every day and hour, so it
      // names no day type, here as in the report: 120 s -> 21 + 1 = 22
      // units = 2.64 DM; 2.64 / 1.95583 = 1.3498 -> 1.35 EUR. 15 June 1996
      // was a Saturday.
      {"foreign zone without day type",
       {"1996-06-15", "12:00:00", "Samstag", "00-353-1-234567", "00353",
        "EURO2", "", "120", "22", "2.64", "berechnet", "1.35", "1996-01-01",
        ""}},
  };
  for (const Expected& c : cases) {
    const CsvRow* row = FindRow(out_.rows, c.row[kDatum], c.row[kUhrzeit]);
    ASSERT_NE(row, nullptr) << c.why;
    EXPECT_EQ(*row, c.row) << c.why;
  }
}

// ---------------------------------------------------------------------------
// Small logs for the fields' text.

const std::string kCityTable = CrLf({"CITY", "0221", "R50", "R200", "FERN",
                                     "ENDE"});

// One call of 2:15 on Tuesday 2 January at 09:mm, begun on a Mailing line
// dated `mailing_date` ("02 Jan"), to `number` (raw log bytes): CITY at a
// working day's 90 s units, so 2 units, 0.24 DM, 0.12 EUR.
std::string CityCall(std::string_view mailing_date, int minute,
                     std::string_view number) {
  const std::string mm = (minute < 10 ? "0" : "") + std::to_string(minute);
  const std::string at = "+ 02 Jan 09:" + mm;
  return CrLf({"+ " + std::string(mailing_date) + " 09:" + mm +
                   ":00 XEN  Mailing to 2:240/1",
               at + ":01 XEN  Dialling " + std::string(number) + " (Test)",
               at + ":31 XEN  Connected at 28800/V.34",
               at + ":59 XEN  Connection closed after 2:15 min, 1543 cps"});
}

TEST(CsvExportEndToEnd, NumbersComeBackExactlyAndQuotedWhereNeeded) {
  struct Case {
    std::string log_number;  // code page 437, as the log has it
    std::string field;       // UTF-8, as the reader gives it back
    std::string raw;         // as the file holds it
  };
  const std::string thirty = "0221-1234567890123456789012345";
  const Case cases[] = {
      {"0221-12,3\"4", "0221-12,3\"4", "\"0221-12,3\"\"4\""},
      {"0221-\"1", "0221-\"1", "\"0221-\"\"1\""},
      {"0221-1,2", "0221-1,2", "\"0221-1,2\""},
      {"0221-4\x84" "7", "0221-4\xC3\xA4" "7", "0221-4\xC3\xA4" "7"},
      {"0221-\xE1" "1", "0221-\xC3\x9F" "1", "0221-\xC3\x9F" "1"},
      {"0221-\x84,1", "0221-\xC3\xA4,1", "\"0221-\xC3\xA4,1\""},
      // At most 30 characters of the number.
      {thirty + "6789", thirty, thirty},
  };
  TempDir dir;
  WriteFile(dir.path() / "durvo.cfg", kCityTable);
  std::string log;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    log += CityCall("02 Jan", static_cast<int>(10 + i), cases[i].log_number);
  }
  WriteFile(dir.path() / "calls.log", log);

  const RunResult run = RunDurvo(dir.path(), {"--csv", "out.csv", "calls.log"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  std::vector<CsvRow> rows;
  ASSERT_NO_FATAL_FAILURE(ReadCsvFile(dir.path() / "out.csv", rows));
  ASSERT_EQ(rows.size(), std::size(cases));
  const std::string raw = ReadFile(dir.path() / "out.csv");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string time = "09:" + std::to_string(10 + i) + ":00";
    EXPECT_EQ(rows[i], (CsvRow{"1996-01-02", time, "Dienstag", c.field, "0221",
                               "CITY", "Werktag", "135", "2", "0.24",
                               "berechnet", "0.12", "1996-01-01", ""}))
        << "number " << c.log_number;
    const std::string raw_row =
        "1996-01-02," + time + ",Dienstag," + c.raw +
        ",0221,CITY,Werktag,135,2,0.24,berechnet,0.12,1996-01-01,\r\n";
    EXPECT_NE(raw.find(raw_row), std::string::npos) << raw_row;
  }
}

TEST(CsvExportEndToEnd, DatumIsEmptyWhenTheMailingDateIsNoDateOf1996) {
  struct Case {
    std::string_view mailing_date;
    std::string_view datum;
  };
  constexpr Case kCases[] = {
      {"02 Jan", "1996-01-02"}, {"29 Feb", "1996-02-29"},
      {"31 Dec", "1996-12-31"}, {"30 Feb", ""},
      {"00 Jan", ""},           {"32 Jan", ""},
      {"3x Jan", ""},           {" 2 Jan", ""},
      {"02 Foo", ""},
  };
  TempDir dir;
  WriteFile(dir.path() / "durvo.cfg", kCityTable);
  std::string log;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    log += CityCall(kCases[i].mailing_date, static_cast<int>(10 + i),
                    "0221-" + std::to_string(i));
  }
  WriteFile(dir.path() / "calls.log", log);

  const RunResult run = RunDurvo(dir.path(), {"--csv", "out.csv", "calls.log"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  std::vector<CsvRow> rows;
  ASSERT_NO_FATAL_FAILURE(ReadCsvFile(dir.path() / "out.csv", rows));
  ASSERT_EQ(rows.size(), std::size(kCases));
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(rows[i][kDatum], kCases[i].datum) << kCases[i].mailing_date;
    // The call itself is charged from its other lines all the same.
    EXPECT_EQ(rows[i][kStatus], "berechnet") << kCases[i].mailing_date;
  }
}

// ---------------------------------------------------------------------------
// A CSV file that cannot be created.

TEST(CsvExportEndToEnd, PathThatCannotBeCreatedEndsTheRunBeforeTheReport) {
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {"missing-dir/out.csv", "Datei oder Verzeichnis nicht gefunden"},
      {"missing-dir", "Datei oder Verzeichnis nicht gefunden"},
  };
  const std::string earlier_report = "Bericht eines frueheren Laufs\r\n";
  for (const Case& c : cases) {
    TempDir dir;
    fs::copy_file(kExamples / "durvo.cfg", dir.path() / "durvo.cfg");
    WriteFile(dir.path() / "kosten.txt", earlier_report);
    // A link into a directory that does not exist leads nowhere that can
    // take the file.
    fs::create_symlink("nowhere/out.csv", dir.path() / "missing-dir");

    const RunResult run = RunDurvo(
        dir.path(), {"--csv", c.path, (kExamples / "mailer.log").string()});
    EXPECT_EQ(run.exit_status, 216) << c.path;
    EXPECT_EQ(run.err, "durvo2: Ein-/Ausgabefehler bei Datei " + c.path +
                           ": " + c.reason + "\ndurvo2: Laufzeitfehler 216\n");
    EXPECT_EQ(ReadFile(dir.path() / "kosten.txt"), earlier_report) << c.path;
    const fs::path index = dir.path() / "delme.txt";
    EXPECT_TRUE(!fs::exists(index) || fs::file_size(index) == 0) << c.path;
    EXPECT_TRUE(fs::is_symlink(dir.path() / "missing-dir")) << c.path;
  }
}

// ---------------------------------------------------------------------------
// --month keeps the CSV to the month, too.

TEST(CsvExportEndToEnd, MonthKeepsTheCsvToThatMonth) {
  TempDir whole_dir;
  ExampleOutput whole;
  ASSERT_NO_FATAL_FAILURE(RunExample(whole_dir, {"--csv", "out.csv"}, whole));

  struct Case {
    std::vector<std::string> options;
    std::string_view month_prefix;  // of datum
    std::size_t rows;
    std::int64_t total_cents;  // summed by hand from the expected report
  };
  const Case cases[] = {
      // Ten charged calls (16.08 DM), the 0441 notice and the 00-49 call.
      {{"--month", "Jan"}, "1996-01-", 12, 1608},
      {{"--month", "1"}, "1996-01-", 12, 1608},
      {{"--month", "Feb"}, "1996-02-", 1, 84},
      // The notice for 02214711 and the 0:00 call of 3 July.
      {{"--month", "Jul"}, "1996-07-", 2, 12},
      {{"--month", "Aug"}, "1996-08-", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string label = c.options[0] + " " + c.options[1];
    TempDir dir;
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--csv", "out.csv"});
    ExampleOutput month;
    ASSERT_NO_FATAL_FAILURE(RunExample(dir, options, month)) << label;

    // Exactly the whole run's rows of that month, in the same order.
    std::vector<CsvRow> expected;
    for (const CsvRow& row : whole.rows) {
      if (row[kDatum].starts_with(c.month_prefix)) expected.push_back(row);
    }
    EXPECT_EQ(month.rows, expected) << label;
    EXPECT_EQ(month.rows.size(), c.rows) << label;
    EXPECT_EQ(SumOf(month.rows, kKostenDm), c.total_cents) << label;
    EXPECT_EQ(ReportTotal(month.report),
              std::optional<std::int64_t>(c.total_cents))
        << label;
    EXPECT_EQ(CsvSequence(month.rows), ReportSequence(month.report)) << label;
  }
}

// ---------------------------------------------------------------------------
// Each row goes to the kernel whole, as the report's pieces do, so a file
// cut short by a kill or a full disk holds whole rows only.

// The CSV is written whole under a name of the run's own, made new (no
// file there, no link followed), and takes its name by one rename at the
// end: nothing is ever written through the name the user gave.
TEST(CsvExportEndToEnd, TheFileTakesItsNameByOneRenameAtTheEnd) {
  TempDir dir;
  fs::copy_file(kExamples / "durvo.cfg", dir.path() / "durvo.cfg");
  const fs::path trace = dir.path() / "trace.txt";
  // LeakSanitizer cannot work under ptrace and would end a sanitizer
  // build's run; the other checks stay on.
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  const RunResult run = RunDurvo(
      dir.path(), {"--csv", "out.csv", (kExamples / "mailer.log").string()},
      {.prefix = {"strace", "-f", "-qq", "-y", "-o", trace.string(), "-e",
                  "trace=openat,write,rename,renameat,renameat2", "-E",
                  std::string("ASAN_OPTIONS=") +
                      (asan_options ? asan_options : "") +
                      ":detect_leaks=0"}});
  // 127: no strace to start. No write traced at all, not even the
  // console's: strace may not trace here (ptrace not permitted).
  const std::string traced = fs::exists(trace) ? ReadFile(trace) : "";
  if (run.exit_status == 127 || traced.find("write(") == std::string::npos) {
    GTEST_SKIP() << "strace is not installed or cannot trace here: "
                 << run.err;
  }
  ASSERT_EQ(run.exit_status, 0) << run.err;

  const std::string csv_path = fs::canonical(dir.path() / "out.csv").string();
  int creations = 0;
  int writes_to_temporary = 0;
  std::vector<std::string> renames;
  std::istringstream lines(traced);
  for (std::string line; std::getline(lines, line);) {
    const bool temporary = line.find("out.csv.durvo2-") != std::string::npos;
    if (line.find("openat(") != std::string::npos && temporary) {
      ++creations;
      EXPECT_NE(line.find("O_CREAT|O_EXCL"), std::string::npos) << line;
    } else if (line.find("write(") != std::string::npos) {
      EXPECT_EQ(line.find("<" + csv_path + ">"), std::string::npos) << line;
      if (temporary) ++writes_to_temporary;
    } else if (line.find("rename") != std::string::npos) {
      renames.push_back(line);
    }
  }
  EXPECT_EQ(creations, 1);
  EXPECT_GE(writes_to_temporary, 1);
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_NE(renames[0].find("out.csv.durvo2-"), std::string::npos);
  EXPECT_NE(renames[0].find("\"out.csv\""), std::string::npos) << renames[0];
  EXPECT_TRUE(ReadFile(dir.path() / "out.csv").starts_with("datum,"));
}

}  // namespace
}  // namespace durvo::testing
