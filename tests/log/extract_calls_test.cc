#include "log/extract_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "log/log_lines.h"
#include "platform/byte_source.h"
#include "platform/line_reader.h"

namespace durvo {
namespace {

using testing::Event;
using testing::Joined;
using testing::LogLineAt;
using testing::MemoryIndex;
using testing::MemoryLines;

// A log's bytes from memory, handed out at most `chunk` at a time: the
// reader's blocks then end anywhere, inside a line, between a CR and its
// LF, just before the last line.
class ChunkedBytes : public ByteSource {
 public:
  ChunkedBytes(std::string bytes, std::size_t chunk)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  Status Read(char* data, std::size_t size, std::size_t& done) override {
    done = std::min({size, chunk_, bytes_.size() - at_});
    bytes_.copy(data, done, at_);
    at_ += done;
    return Status::Ok();
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t at_ = 0;
};

void ExpectSameCounts(const ScanCounts& a, const ScanCounts& b) {
  EXPECT_EQ(a.dial_outs, b.dial_outs);
  EXPECT_EQ(a.indexed, b.indexed);
  EXPECT_EQ(a.dropped, b.dropped);
  EXPECT_EQ(a.first_dropped_line, b.first_dropped_line);
  EXPECT_EQ(a.damaged_durations.count, b.damaged_durations.count);
  EXPECT_TRUE(std::ranges::equal(a.damaged_durations.first(),
                                 b.damaged_durations.first()));
  EXPECT_EQ(a.backward_dates.count, b.backward_dates.count);
  EXPECT_TRUE(std::ranges::equal(a.backward_dates.first(),
                                 b.backward_dates.first()));
}

// Runs the scan over the lines of a log and returns the index. The same
// log read from bytes by the file reader, which passes over the lines no
// state looks at in its block, must give the same index and counts, with
// every kind of line end, a last line without one, and blocks that end
// anywhere.
std::string IndexOf(const std::vector<std::string>& log_lines,
                    ScanCounts* counts_out = nullptr) {
  MemoryLines log(log_lines);
  MemoryIndex index;
  ScanCounts counts;
  EXPECT_TRUE(ExtractCalls(log, index, counts).ok());
  EXPECT_TRUE(log.AtEnd());
  if (counts_out != nullptr) *counts_out = counts;

  for (const std::string_view end : {"\r\n", "\n", "\r", "", "\x1a"}) {
    // "": CR LF, but none after the last line. 0x1A: CR LF, and the byte
    // that ends a file, with a call behind it that is none of the log's.
    const bool cr_lf = end.empty() || end == "\x1a";
    std::string bytes = Joined(log_lines, cr_lf ? "\r\n" : end);
    if (end.empty() && !bytes.empty()) bytes.resize(bytes.size() - 2);
    if (end == "\x1a") {
      // Piece by piece: GCC 12 at -O3 takes a string put in front of
      // another for an overlapping copy.
      bytes += '\x1a';
      bytes += Joined({Event("Mailing to 2:240/9"),
                       Event("Dialling 0221-1234567"), Event("Connected"),
                       Event("Connection ended r 2:15 min")});
    }
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
          std::size_t{16}, std::size_t{17}, std::size_t{61},
          LineReader::kBlockSize}) {
      SCOPED_TRACE("line end " + ::testing::PrintToString(std::string(end)) +
                   ", blocks of " + std::to_string(chunk));
      ChunkedBytes source(bytes, chunk);
      LineReader reader(source);
      MemoryIndex read_index;
      ScanCounts read_counts;
      EXPECT_TRUE(ExtractCalls(reader, read_index, read_counts).ok());
      EXPECT_TRUE(reader.AtEnd());
      EXPECT_EQ(read_index.text, index.text);
      ExpectSameCounts(read_counts, counts);
    }
  }
  return index.text;
}

// These lines share one date and hour and differ only in the event text from column 24 on. The
// numbered variants carry other addresses, numbers or durations, so that the index shows which of
// two similar lines was kept.
const std::string kMailing = Event("Mailing to 2:240/5");
const std::string kMailing2 = Event("Mailing to 2:240/6");
const std::string kMailing3 = Event("Mailing to 2:240/7");
const std::string kDialling = Event("Dialling 0221-1234567");
const std::string kDialling2 = Event("Dialling 0228-765432");
const std::string kConnected = Event("Connected at 28800/ARQ/V34");
const std::string kConnected2 = Event("Connected");  // nothing behind it
const std::string kOther = Event("Sending NODELIST.Z12");
const std::string kClosed = Event("Connection ended r 2:15 min");
const std::string kClosed2 = Event("Connection ended r 0:42 min");
const std::string kFailed = Event("Mail failed 12:07 min");

TEST(ExtractCallsTest, ExampleGivesItsEightIndexLines) {
  std::vector<std::string> log(testing::kExampleLog.begin(),
                               testing::kExampleLog.end());
  EXPECT_EQ(IndexOf(log), Joined(testing::ExampleIndexLines()));
}

TEST(ExtractCallsTest, ScanTable) {
  struct Case {
    const char* name;
    std::vector<std::string> log;
    // Empty where no record is expected. When the log runs out before a closing line, the fourth
    // line is the last one read: "" if the log stops right after Connected, or kMailing2 in "ends
    // mid-attempt", although it closes nothing.
    std::vector<std::string> index;
  };
  // Other lines may stand before Dialling and before the closing line, but Connected must follow
  // Dialling at once. The line tested for Connected is used up either way: in Mailing, Dialling,
  // Mailing2, Mailing3, Dialling2, the second address goes with the dropped attempt and the third
  // opens the record. A closing "Connection" needs a blank behind it, while "Connected" may end
  // its line.
  const Case cases[] = {
      {"empty log", {}, {}},
      {"one call among other lines",
       {kOther, kMailing, kOther, kDialling, kConnected, kOther, kClosed,
        kOther},
       {kMailing, kDialling, kConnected, kClosed}},
      {"Mail failed closes too",
       {kMailing, kDialling, kConnected2, kFailed},
       {kMailing, kDialling, kConnected2, kFailed}},
      {"two calls",
       {kMailing, kDialling, kConnected, kClosed, kOther, kMailing2, kDialling2,
        kConnected2, kFailed},
       {kMailing, kDialling, kConnected, kClosed, kMailing2, kDialling2,
        kConnected2, kFailed}},
      {"no Mailing line", {kOther, kDialling, kConnected, kClosed}, {}},
      {"no Connected right after Dialling",
       {kMailing, kDialling, kOther, kConnected, kClosed},
       {}},
      {"Connected without Dialling", {kMailing, kConnected, kClosed}, {}},

      // Event words: column 24 on, exact bytes.
      {"Mailing one column right",
       {Event(" Mailing"), kDialling, kConnected, kClosed},
       {}},
      {"Dialling one column right",
       {kMailing, Event(" Dialling 0221-1"), kConnected, kClosed},
       {}},
      {"Connected one column right",
       {kMailing, kDialling, Event(" Connected"), kClosed},
       {}},
      {"Mailing in lower case",
       {Event("mailing"), kDialling, kConnected, kClosed},
       {}},
      {"Mailing in upper case",
       {Event("MAILING"), kDialling, kConnected, kClosed},
       {}},
      {"Dialling in lower case",
       {kMailing, Event("dialling 0221-1"), kConnected, kClosed},
       {}},
      {"Connected in upper case",
       {kMailing, kDialling, Event("CONNECTED"), kClosed},
       {}},
      {"closing words shifted, re-cased or cut short close nothing",
       {kMailing, kDialling, kConnected, Event(" Connection r 1:00"),
        Event("connection r 1:00"), Event("MAIL FAILED 1:00"),
        Event("Connection"), Event("Connection:r 1:00"),
        Event("Mail sent r 1:00"), kClosed2},
       {kMailing, kDialling, kConnected, kClosed2}},
      {"a line too short for the word",
       {Event("Mailin"), kDialling, kConnected, kClosed},
       {}},

      // What each state consumes.
      {"Mailing right after Dialling is consumed",
       {kMailing, kDialling, kMailing2, kDialling2, kConnected, kClosed},
       {}},
      {"the line after the consumed one is examined",
       {kMailing, kDialling, kMailing2, kMailing3, kDialling2, kConnected,
        kClosed},
       {kMailing3, kDialling2, kConnected, kClosed}},
      {"the first of two Mailing lines opens the record",
       {kMailing, kMailing2, kDialling, kConnected, kClosed},
       {kMailing, kDialling, kConnected, kClosed}},
      {"everything before the closing line is passed over",
       {kMailing, kDialling, kConnected, kMailing2, kDialling2, kConnected2,
        kOther, kFailed, kClosed2},
       {kMailing, kDialling, kConnected, kFailed}},

      // Where the log ends.
      {"ends after Mailing", {kOther, kMailing}, {}},
      {"ends in Seeking Dialling", {kMailing, kOther}, {}},
      {"ends after Dialling", {kMailing, kDialling}, {}},
      {"ends after Connected",
       {kMailing, kDialling, kConnected},
       {kMailing, kDialling, kConnected, ""}},
      {"ends mid-attempt",
       {kMailing, kDialling, kConnected, kOther, kMailing2},
       {kMailing, kDialling, kConnected, kMailing2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexOf(c.log), Joined(c.index)) << c.name;
  }
}

// 121 characters is one past the limit. MemoryLines already hands out the 300 characters as 255,
// so the cut to 120 has to come after reading. The filling is appended, which leaves the event
// words in column 24.
TEST(ExtractCallsTest, LongLinesAreCutTo120Characters) {
  std::string long_mailing = Event("Mailing ");
  long_mailing.resize(200, 'm');
  std::string long_dialling = Event("Dialling 0221-1234567 ");
  long_dialling.resize(300, 'd');
  std::string long_connected = Event("Connected ");
  long_connected.resize(121, 'c');
  EXPECT_EQ(IndexOf({long_mailing, long_dialling, long_connected, kClosed}),
            Joined({long_mailing.substr(0, 120), long_dialling.substr(0, 120),
                    long_connected.substr(0, 120), kClosed}));
}

// The calls a log should not hold are counted where they stand: a
// duration that cannot be read (its closing line) and a day before the
// call's before (its Mailing line), but not the turn of a year.
TEST(ExtractCallsTest, NamesDamagedDurationsAndDatesThatRunBackwards) {
  // Only the Mailing and closing lines take the stamp. Dialling and Connected stay on 17 June, so
  // the counts below hold only if their dates are not compared.
  const auto call = [](std::string_view stamp, std::string_view closed) {
    return std::vector<std::string>{LogLineAt(stamp, "Mailing to 2:240/5"),
                                    kDialling, kConnected,
                                    LogLineAt(stamp, closed)};
  };
  std::vector<std::string> log;
  // Call n has its Mailing line at 4n-3 and its closing line at 4n. Each day is compared with that
  // of the call directly before: 06 Mar is not counted, though it is earlier than 12 Aug, because
  // 05 Mar stands between them.
  for (const auto& [stamp, closed] :
       std::vector<std::pair<std::string, std::string>>{
           {"10 Aug 10", "Connection ended r 2:15"},   // lines 1-4
           {"12 Aug 10", "Connection ended r --:--"},  // 5-8: damaged
           {"05 Mar 10", "Connection ended r 1:00"},   // 9-12: backwards
           {"06 Mar 10", "Connection ended r x:00"},   // 13-16: damaged
           {"05 Mar 10", "Connection ended r 1:00"},   // 17-20: backwards
           {"30 Dec 10", "Connection ended r 1:00"},   // 21-24
           {"02 Jan 10", "Connection ended r 1:00"},   // 25-28: a new year
           {"31 Dec 10", "Mail failed ??:??"}}) {      // 29-32: damaged
    for (std::string& line : call(stamp, closed)) log.push_back(line);
  }
  ScanCounts counts;
  IndexOf(log, &counts);
  // A damaged duration or a backward date is only counted; the call still goes into the index.
  EXPECT_EQ(counts.indexed, 8);
  EXPECT_EQ(counts.damaged_durations.count, 3);
  EXPECT_EQ(std::vector<std::int64_t>(counts.damaged_durations.first().begin(),
                                      counts.damaged_durations.first().end()),
            (std::vector<std::int64_t>{8, 16, 32}));
  EXPECT_EQ(counts.backward_dates.count, 2);
  EXPECT_EQ(std::vector<std::int64_t>(counts.backward_dates.first().begin(),
                                      counts.backward_dates.first().end()),
            (std::vector<std::int64_t>{9, 17}));
}

// A record the index cannot take ends the scan with the index's failure,
// and no record after it is written.
TEST(ExtractCallsTest, AFailureOfTheIndexEndsTheScan) {
  MemoryLines log({kMailing, kDialling, kConnected, kClosed, kMailing2,
                   kDialling2, kConnected2, kFailed, kMailing, kDialling,
                   kConnected, kClosed2});
  MemoryIndex index;
  index.fail_at = 2;
  ScanCounts counts;
  const Status status = ExtractCalls(log, index, counts);
  EXPECT_EQ(status.kind(), Status::Kind::kIo);
  EXPECT_EQ(index.records, 2);
  EXPECT_EQ(index.text, Joined({kMailing, kDialling, kConnected, kClosed}));
}

}  // namespace
}  // namespace durvo
