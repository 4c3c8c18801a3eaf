#include "log/extract_calls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log/log_lines.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::Event;
using testing::Joined;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kLogName = "mailer.log";
constexpr const char* kIndexName = "index.txt";

// A log opened for reading, as the driver's start-up check leaves it for
// the scan, and the index open for reading and writing, as the driver keeps
// it through the whole run.
struct Files {
  Files() {
    log.OpenForReading();
    index.OpenForReadingAndWriting();
  }

  TextFile log{FileSystem::Default(), kLogName};
  TextFile index{FileSystem::Default(), kIndexName};
};

// Runs the extractor over a log of the given bytes and returns the index.
std::string IndexOf(const std::string& log_bytes) {
  TempDir dir;
  WriteFile(kLogName, log_bytes);
  Files files;
  ExtractCalls(files.log, files.index);
  EXPECT_FALSE(files.log.is_open());
  // Left open for the per-call loop, with every record already written.
  EXPECT_TRUE(files.index.is_open());
  return ReadFile(kIndexName);
}

std::string IndexOf(const std::vector<std::string>& log_lines) {
  return IndexOf(Joined(log_lines));
}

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
    std::vector<std::string> index;
  };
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

TEST(ExtractCallsTest, LineEndsAndEndMark) {
  const std::vector<std::string> call = {kMailing, kDialling, kConnected,
                                         kClosed};
  const std::string index = Joined(call);
  struct Case {
    const char* name;
    std::string log;
    std::string index;
  };
  const Case cases[] = {
      {"LF only", Joined(call, "\n"), index},
      {"CR only", Joined(call, "\r"), index},
      {"no end after the last line",
       kMailing + "\n" + kDialling + "\r" + kConnected + "\r\n" + kClosed,
       index},
      {"0x1A after a call hides the rest",
       Joined(call) + "\x1A" +
           Joined({kMailing2, kDialling2, kConnected2, kFailed}),
       index},
      {"0x1A before the closing line ends the log there",
       Joined({kMailing, kDialling, kConnected}) + "\x1A" + kClosed + "\r\n",
       Joined({kMailing, kDialling, kConnected, ""})},
      {"0x1A inside the closing line cuts it",
       Joined({kMailing, kDialling, kConnected}) + kClosed + "\x1A" +
           "garbage\r\n",
       index},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexOf(c.log), c.index) << c.name;
  }
}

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

TEST(ExtractCallsTest, IndexOfAnEarlierRunIsEmptiedFirst) {
  TempDir dir;
  const std::string stale =
      Joined({kMailing2, kDialling2, kConnected2, kFailed});
  WriteFile(kIndexName, stale);
  WriteFile(kLogName, Joined({kMailing, kDialling, kOther}));
  {
    Files files;
    ExtractCalls(files.log, files.index);
  }
  EXPECT_EQ(ReadFile(kIndexName), "");

  WriteFile(kIndexName, stale);
  WriteFile(kLogName, Joined({kMailing, kDialling, kConnected, kClosed}));
  {
    Files files;
    ExtractCalls(files.log, files.index);
  }
  EXPECT_EQ(ReadFile(kIndexName),
            Joined({kMailing, kDialling, kConnected, kClosed}));
}

TEST(ExtractCallsTest, FileFailuresThrow) {
  TempDir dir;
  {
    // Never opened: nothing to read.
    TextFile log(FileSystem::Default(), kLogName);
    TextFile index(FileSystem::Default(), kIndexName);
    EXPECT_THROW(ExtractCalls(log, index), FileError);
  }

  WriteFile(kLogName, Joined({kMailing, kDialling, kConnected, kClosed}));
  // An index that was never opened cannot be written.
  TextFile log(FileSystem::Default(), kLogName);
  log.OpenForReading();
  TextFile index(FileSystem::Default(), kIndexName);
  EXPECT_THROW(ExtractCalls(log, index), FileError);
}

}  // namespace
}  // namespace durvo
