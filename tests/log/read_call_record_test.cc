#include "log/read_call_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/day_type_code.h"
#include "base/destination_kind.h"
#include "calendar/date_text.h"
#include "calendar/day_type.h"
#include "log/call_record.h"
#include "log/index_record.h"
#include "log/log_lines.h"

namespace durvo {
namespace {

using testing::Event;
using testing::LogLineAt;

const std::string kMailing = Event("Mailing to 2:240/5");
const std::string kDialling = Event("Dialling 0221-1234567");
const std::string kConnected = Event("Connected at 28800");
const std::string kClosed = Event("Connection ended r 2:15 min");

// A date as "DD Mon", blanks included, for comparing and printing.
std::string Text(const DateText& date) {
  return std::string(date.day_view()) + " " + std::string(date.month_view());
}

CallRecord Read(const std::vector<std::string>& lines) {
  return ReadCallRecord({lines.at(0), lines.at(1), lines.at(2), lines.at(3)});
}

class ReadCallRecordTest : public ::testing::Test {
 protected:
  std::vector<CallRecord> ReadAll(
      const std::vector<std::vector<std::string>>& records) {
    std::vector<CallRecord> read;
    for (const auto& record : records) read.push_back(Read(record));
    return read;
  }

  static std::vector<std::string> WithNumber(const std::string& number_field) {
    return {kMailing, Event("Dialling " + number_field), kConnected, kClosed};
  }

  static std::vector<std::string> WithClosingLine(
      const std::string& closing_line) {
    return {kMailing, kDialling, kConnected, closing_line};
  }
};

TEST_F(ReadCallRecordTest, ExampleRecords) {
  const std::vector<std::string> index = testing::ExampleIndexLines();

  const CallRecord foreign = Read({index.begin(), index.begin() + 4});
  EXPECT_EQ(foreign.mailing_line.view(), index[0]);
  EXPECT_EQ(Text(foreign.mailing_date), "17 Jun");
  EXPECT_EQ(foreign.number.view(), "00-33-1-23456789.(.....)");
  EXPECT_EQ(foreign.destination_kind, kForeign);
  EXPECT_EQ(foreign.country_code_text.view(), "33");
  EXPECT_EQ(foreign.area_code.view(), "00-33-1-23456789");
  EXPECT_EQ(foreign.hour_tens, '1');
  EXPECT_EQ(foreign.hour_units, '5');
  EXPECT_EQ(foreign.duration_seconds, 135);
  EXPECT_EQ(Text(foreign.closing_date), "17 Jun");

  const CallRecord domestic = Read({index.begin() + 4, index.end()});
  EXPECT_EQ(domestic.mailing_line.view(), index[4]);
  EXPECT_EQ(Text(domestic.mailing_date), "17 Jun");
  EXPECT_EQ(domestic.number.view(), "0221-1234567");
  EXPECT_EQ(domestic.destination_kind, kDomestic);
  EXPECT_EQ(domestic.country_code_text.view(), "0221-1234567");
  EXPECT_EQ(domestic.area_code.view(), "0221");
  EXPECT_EQ(domestic.hour_tens, '2');
  EXPECT_EQ(domestic.hour_units, '3');
  EXPECT_EQ(domestic.duration_seconds, 727);
  // The call ended after midnight.
  EXPECT_EQ(Text(domestic.closing_date), "18 Jun");
}

TEST_F(ReadCallRecordTest, MailingLineGivesDateAndTime) {
  const std::vector<CallRecord> read =
      ReadAll({{LogLineAt("05 Jan 23", "Mailing to 2:240/5"), kDialling,
                kConnected, kClosed},
               {"> 17 Jun", kDialling, kConnected, kClosed},
               {"", kDialling, kConnected, kClosed}});
  EXPECT_EQ(read[0].mailing_line.view(),
            LogLineAt("05 Jan 23", "Mailing to 2:240/5"));
  EXPECT_EQ(Text(read[0].mailing_date), "05 Jan");
  EXPECT_EQ(read[0].mailing_time.view(), "23:05:12");
  // A line too short for the time.
  EXPECT_EQ(Text(read[1].mailing_date), "17 Jun");
  EXPECT_EQ(read[1].mailing_time.view(), "");
  EXPECT_EQ(Text(read[2].mailing_date), "      ");
  EXPECT_EQ(read[2].mailing_time.view(), "");
}

// A call from 23:05 on 05 Jan to 00:20 on 06 Jan: the closing line carries
// the date that decides the day type, so the call counts as Saturday.
TEST_F(ReadCallRecordTest, CallAcrossMidnightTakesTheClosingDate) {
  const std::vector<CallRecord> read =
      ReadAll({{LogLineAt("05 Jan 23", "Mailing to 2:240/5"),
                LogLineAt("05 Jan 23", "Dialling 0221-1234567"),
                LogLineAt("05 Jan 23", "Connected"),
                "+ 06 Jan 00:20:31 XEN  Connection 00:30:12"}});
  EXPECT_EQ(Text(read[0].mailing_date), "05 Jan");
  EXPECT_EQ(Text(read[0].closing_date), "06 Jan");
  const Day day = DetermineDayType(read[0].closing_date);
  EXPECT_EQ(day.day_type, kSaturday);
  EXPECT_EQ(day.weekday_name, "Samstag");
}

TEST_F(ReadCallRecordTest, DialledNumbers) {
  struct Case {
    const char* name;
    std::string field;  // from column 33 on
    std::string area_code;
    DestinationKindCode kind;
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
      {"foreign without '('", "00-33-1-23456789", "00-33-1-23456789", kForeign,
       "33"},
      {"foreign without second '-'", "00-33 (Paris)", "00-33", kForeign,
       "33 (Paris)"},
      {"no '-'", "02211234567", "02211234567", kDomestic, "02211234567"},
      {"bare 00", "00", "00", kForeign, ""},
  };
  std::vector<std::vector<std::string>> records;
  for (const Case& c : cases) records.push_back(WithNumber(c.field));
  // A Dialling line that stops before the number.
  records.push_back({kMailing, Event("Dialling"), kConnected, kClosed});

  const std::vector<CallRecord> read = ReadAll(records);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The number field is columns 33 to 62 of the Dialling line.
    EXPECT_EQ(read[i].number.view(), c.field.substr(0, 30)) << c.name;
    EXPECT_EQ(read[i].area_code.view(), c.area_code) << c.name;
    EXPECT_EQ(read[i].destination_kind, c.kind) << c.name;
    EXPECT_EQ(read[i].country_code_text.view(), c.country_code_text) << c.name;
  }
  const CallRecord& no_number = read.back();
  EXPECT_EQ(no_number.number.view(), "");
  EXPECT_EQ(no_number.area_code.view(), "");
  EXPECT_EQ(no_number.destination_kind, kDomestic);
  EXPECT_EQ(no_number.country_code_text.view(), "");
}

TEST_F(ReadCallRecordTest, ConnectionTimes) {
  struct Case {
    const char* name;
    std::string closing_line;
    double seconds;
    bool damaged;
    const char* closing_date;  // "DD Mon"
  };
  // "r " in columns 9-10 only; the token then starts at column 2.
  const std::string no_marker_in_event_text =
      "#1:05 Mar 14:05:12 XEN Connection 7:00";
  const Case cases[] = {
      {"0:00", Event("Connection ended r 0:00 min"), 0, false, "17 Jun"},
      {"2:15", Event("Connection ended r 2:15 min"), 135, false, "17 Jun"},
      {"9:05", Event("Connection ended r 9:05 min"), 545, false, "17 Jun"},
      {"12:07", Event("Connection ended r 12:07 min"), 727, false, "17 Jun"},
      {"99:59", Event("Connection ended r 99:59 min"), 5999, false, "17 Jun"},
      {"three-digit minutes", Event("Connection ended r 123:45 min"), 7425,
       false, "17 Jun"},
      {"five-digit minutes", Event("Connection ended r 12345:01"), 740701,
       false, "17 Jun"},
      {"Mail failed reads behind \"d \"", Event("Mail failed 12:07 min"), 727,
       false, "17 Jun"},
      {"Connection line reads behind \"r \"", Event("Connection closed r 3:00"),
       180, false, "17 Jun"},
      {"characters behind the seconds", Event("Connection ended r 2:15,0 min"),
       135, false, "17 Jun"},
      {"unit without a blank", Event("Connection ended r 2:15min"), 135, false,
       "17 Jun"},
      {"dated Mar", LogLineAt("17 Mar 14", "Connection ended r 2:15"), 135,
       false, "17 Mar"},
      {"dated Apr", LogLineAt("02 Apr 23", "Mail failed 2:15"), 135, false,
       "02 Apr"},
      {"no marker in the event text", no_marker_in_event_text, 65, false,
       ":0  Ma"},
      // No "minutes:seconds" token: no time, and nothing to name.
      {"no ':'", Event("Connection ended r 215"), 0, false, "17 Jun"},
      {"empty line", "", 0, false, "      "},
      {"short line", "> 17 Jun", 0, false, "17 Jun"},
      // A token that cannot be read gives no figure, whatever its length;
      // a letter's value once made "--:--" 30,195 seconds.
      {"dashes", Event("Connection closed after --:-- min"), 0, true, "17 Jun"},
      {"question marks", Event("Connection ended r ??:??"), 0, true, "17 Jun"},
      {"a letter for a minute", Event("Connection ended r x:00"), 0, true,
       "17 Jun"},
      {"a letter in the seconds", Event("Connection ended r 1:a5"), 0, true,
       "17 Jun"},
      {"two letters", Event("Connection ended r ab:00"), 0, true, "17 Jun"},
      {"three characters, one not a digit", Event("Connection ended r 1a3:00"),
       0, true, "17 Jun"},
      {"five characters, not digits", Event("Connection ended r _____:__"), 0,
       true, "17 Jun"},
      {"nothing in front of ':'", Event("Connection ended r :15"), 0, true,
       "17 Jun"},
      {"one character behind ':'", Event("Connection ended r 2:1"), 0, true,
       "17 Jun"},
      {"nothing behind ':'", Event("Connection ended r 2:"), 0, true, "17 Jun"},
      {"six-digit minutes", Event("Connection ended r 123456:00"), 0, true,
       "17 Jun"},
  };
  std::vector<std::vector<std::string>> records;
  for (const Case& c : cases)
    records.push_back(WithClosingLine(c.closing_line));

  const std::vector<CallRecord> read = ReadAll(records);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(read[i].duration_seconds, c.seconds) << c.name;
    EXPECT_EQ(read[i].duration_damaged, c.damaged) << c.name;
    EXPECT_EQ(Text(read[i].closing_date), c.closing_date) << c.name;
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
  std::vector<std::vector<std::string>> records;
  for (const Case& c : cases) {
    records.push_back({kMailing, kDialling, c.connected_line, kClosed});
  }

  const std::vector<CallRecord> read = ReadAll(records);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(read[i].hour_tens, c.tens) << c.connected_line;
    EXPECT_EQ(read[i].hour_units, c.units) << c.connected_line;
  }
}

// Columns a short line does not reach read as blanks, so that no cut of a
// holiday's line can pass for the holiday.
TEST(LineDateTest, ShortLinesReadAsBlankPadded) {
  const std::string full = "+ 01 Jan 00:20:31 XEN  Connection 00:30:12";
  EXPECT_EQ(Text(LineDate(full)), "01 Jan");
  EXPECT_EQ(Text(LineDate("")), "      ");
  const struct {
    std::size_t length;
    const char* date;
  } cases[] = {
      {1, "      "}, {2, "      "}, {3, "0     "}, {4, "01    "},
      {5, "01    "}, {6, "01 J  "}, {7, "01 Ja "}, {8, "01 Jan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(LineDate(full.substr(0, c.length))), c.date) << c.length;
  }
}

}  // namespace
}  // namespace durvo
