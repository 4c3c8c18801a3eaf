#include "log/read_call_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/destination_kind.h"
#include "log/log_lines.h"
#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

using testing::Event;
using testing::Joined;
using testing::LogLineAt;
using testing::WriteFile;

const std::string kMailing = Event("Mailing to 2:240/5");
const std::string kDialling = Event("Dialling 0221-1234567");
const std::string kConnected = Event("Connected at 28800");
const std::string kClosed = Event("Connection ended r 2:15 min");

// One state for a whole table, so that a field left over from the previous
// record would show.
class ReadCallRecordTest : public ::testing::Test {
 protected:
  // Writes the lines as the index, opens it and reads one record.
  void Read(const std::vector<std::string>& index_lines) {
    f_.state.IndexFile.Close();
    WriteFile("delme.txt", Joined(index_lines));
    f_.state.IndexFile.Bind("delme.txt");
    f_.state.IndexFile.OpenForReading();
    ReadCallRecord(f_.state);
  }

  void ReadWithNumber(const std::string& number_field) {
    Read({kMailing, Event("Dialling " + number_field), kConnected, kClosed});
  }

  void ReadWithClosingLine(const std::string& closing_line) {
    Read({kMailing, kDialling, kConnected, closing_line});
  }

  testing::StateFixture f_;
  CallState& state_ = f_.state;
};

TEST_F(ReadCallRecordTest, ExampleRecords) {
  const std::vector<std::string> index = testing::ExampleIndexLines();
  WriteFile("delme.txt", Joined(index));
  state_.IndexFile.Bind("delme.txt");
  state_.IndexFile.OpenForReading();

  ReadCallRecord(state_);
  EXPECT_EQ(state_.MailingLine, index[0]);
  EXPECT_EQ(state_.DestinationKind, kForeign);
  EXPECT_EQ(state_.CountryCodeText, "33");
  EXPECT_EQ(state_.AreaCode, "00-33-1-23456789");
  EXPECT_EQ(state_.HourTens, '1');
  EXPECT_EQ(state_.HourUnits, '5');
  EXPECT_EQ(state_.DurationSeconds, 135);
  EXPECT_EQ(state_.RemainingSeconds, 135);
  EXPECT_EQ(state_.LogLine, index[3]);

  ReadCallRecord(state_);
  EXPECT_EQ(state_.MailingLine, index[4]);
  EXPECT_EQ(state_.DestinationKind, kDomestic);
  EXPECT_EQ(state_.CountryCodeText, "0221-1234567");
  EXPECT_EQ(state_.AreaCode, "0221");
  EXPECT_EQ(state_.HourTens, '2');
  EXPECT_EQ(state_.HourUnits, '3');
  EXPECT_EQ(state_.DurationSeconds, 727);
  EXPECT_EQ(state_.RemainingSeconds, 727);
  EXPECT_EQ(state_.LogLine, index[7]);

  EXPECT_TRUE(state_.IndexFile.AtEnd());
}

TEST_F(ReadCallRecordTest, DialledNumbers) {
  struct Case {
    const char* name;
    std::string field;  // from column 33 on
    std::string area_code;
    std::uint16_t kind;
    std::string country_code_text;
  };
  const std::string blanks13(13, ' ');
  const Case cases[] = {
      {"domestic", "0221-1234567", "0221", kDomestic, "0221-1234567"},
      {"0049 is domestic", "0049-30-1234567", "0049", kDomestic,
       "0049-30-1234567"},
      {"foreign", "00-33-1-23456789 (Paris)", "00-33-1-23456789", kForeign,
       "33"},
      {"one-digit country code", "00-1-212-1234567 (New York)",
       "00-1-212-1234567", kForeign, "1"},
      {"field cut to 30 characters", "0221-1234567 (Koeln, Hauptbahnhof Nord)",
       "0221", kDomestic, "0221-1234567 (Koeln, Hauptbahn"},
      {"'(' in column 62 is in the field",
       "00-1-212-1234567" + blanks13 + "(Bob)",
       "00-1-212-1234567" + blanks13.substr(1), kForeign, "1"},
      // Damaged fields: a missing '-' or '(' cuts nothing.
      {"'(' beyond column 62", "00-1-212-1234567" + blanks13 + " (Bob)",
       "00-1-212-1234567" + blanks13 + " ", kForeign, "1"},
      {"foreign without '('", "00-33-1-23456789", "00-33-1-23456789",
       kForeign, "33"},
      {"foreign without second '-'", "00-33 (Paris)", "00-33", kForeign,
       "33 (Paris)"},
      {"no '-'", "02211234567", "02211234567", kDomestic, "02211234567"},
      {"bare 00", "00", "00", kForeign, ""},
  };
  for (const Case& c : cases) {
    ReadWithNumber(c.field);
    EXPECT_EQ(state_.AreaCode, c.area_code) << c.name;
    EXPECT_EQ(state_.DestinationKind, c.kind) << c.name;
    EXPECT_EQ(state_.CountryCodeText, c.country_code_text) << c.name;
  }

  // A Dialling line that stops before the number.
  Read({kMailing, Event("Dialling"), kConnected, kClosed});
  EXPECT_EQ(state_.AreaCode, "");
  EXPECT_EQ(state_.DestinationKind, kDomestic);
  EXPECT_EQ(state_.CountryCodeText, "");
}

TEST_F(ReadCallRecordTest, ConnectionTimes) {
  struct Case {
    const char* name;
    std::string closing_line;
    double seconds;
  };
  // "r " in columns 9-10 only; the token then starts at column 2.
  const std::string no_marker_in_event_text =
      "#1:05 Mar 14:05:12 XEN Connection 7:00";
  const Case cases[] = {
      {"0:00", Event("Connection ended r 0:00 min"), 0},
      {"2:15", Event("Connection ended r 2:15 min"), 135},
      {"9:05", Event("Connection ended r 9:05 min"), 545},
      {"12:07", Event("Connection ended r 12:07 min"), 727},
      {"99:59", Event("Connection ended r 99:59 min"), 5999},
      {"three-digit minutes", Event("Connection ended r 123:45 min"), 7425},
      {"five-digit minutes", Event("Connection ended r 12345:01"), 740701},
      {"Mail failed reads behind \"d \"", Event("Mail failed 12:07 min"),
       727},
      {"Connection line reads behind \"r \"",
       Event("Connection closed r 3:00"), 180},
      {"characters behind the seconds",
       Event("Connection ended r 2:15,0 min"), 135},
      {"unit without a blank", Event("Connection ended r 2:15min"), 135},
      {"letter values, no digit test", Event("Connection ended r 1:a5"), 75},
      {"dated Mar", LogLineAt("17 Mar 14", "Connection ended r 2:15"), 135},
      {"dated Apr", LogLineAt("02 Apr 23", "Mail failed 2:15"), 135},
      {"no marker in the event text",
       no_marker_in_event_text, 65},
      // Damaged tokens count as no time at all.
      {"no ':'", Event("Connection ended r 215"), 0},
      {"nothing in front of ':'", Event("Connection ended r :15"), 0},
      {"one character behind ':'", Event("Connection ended r 2:1"), 0},
      {"nothing behind ':'", Event("Connection ended r 2:"), 0},
      {"six-digit minutes", Event("Connection ended r 123456:00"), 0},
      // Long minutes texts must be digits; short ones keep letter values.
      {"five characters, not digits", Event("Connection ended r _____:__"), 0},
      {"three characters, one not a digit", Event("Connection ended r 1a3:00"),
       0},
      {"two letters keep their values", Event("Connection ended r ab:00"),
       (600 * ('a' % 48) + 60 * ('b' % 48))},
      {"empty line", "", 0},
      {"short line", "> 17 Jun", 0},
  };
  for (const Case& c : cases) {
    ReadWithClosingLine(c.closing_line);
    EXPECT_EQ(state_.DurationSeconds, c.seconds) << c.name;
    EXPECT_EQ(state_.RemainingSeconds, c.seconds) << c.name;
    EXPECT_EQ(state_.LogLine, c.closing_line) << c.name;
  }
}

TEST_F(ReadCallRecordTest, StartHourFromConnectedLine) {
  struct Case {
    std::string connected_line;
    char tens;
    char units;
  };
  const Case cases[] = {
      {LogLineAt("17 Jun 09", "Connected"), '0', '9'},
      {LogLineAt("17 Jun 23", "Connected"), '2', '3'},
      {"> 17 Jun 2", '2', ' '},
      {"", ' ', ' '},
  };
  for (const Case& c : cases) {
    Read({kMailing, kDialling, c.connected_line, kClosed});
    EXPECT_EQ(state_.HourTens, c.tens) << c.connected_line;
    EXPECT_EQ(state_.HourUnits, c.units) << c.connected_line;
  }
}

}  // namespace
}  // namespace durvo
