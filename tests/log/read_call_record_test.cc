#include "log/read_call_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/day_type_code.h"
#include "base/destination_kind.h"
#include "calendar/dates.h"
#include "calendar/day_type.h"
#include "calendar/log_date.h"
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

using testing::Date;

// A date as the reader gives it, for a failure's message.
std::string Text(const LogDate& date) {
  const auto number = [](const auto& value) {
    return value ? std::to_string(*value) : std::string("-");
  };
  return number(date.day) + "." + number(date.month) + ". (weekday rule " +
         std::to_string(date.weekday_day) + "." +
         std::to_string(date.weekday_month) + ".)";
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
  EXPECT_EQ(Text(foreign.mailing_date), Text(Date("17 Jun")));
  EXPECT_EQ(foreign.number.view(), "00-33-1-23456789.(.....)");
  EXPECT_EQ(foreign.destination_kind, kForeign);
  EXPECT_EQ(foreign.country_code_text.view(), "33");
  EXPECT_EQ(foreign.area_code.view(), "00-33-1-23456789");
  EXPECT_EQ(foreign.hour, 15);
  EXPECT_EQ(foreign.duration_seconds, 135);
  EXPECT_EQ(Text(foreign.closing_date), Text(Date("17 Jun")));

  const CallRecord domestic = Read({index.begin() + 4, index.end()});
  EXPECT_EQ(domestic.mailing_line.view(), index[4]);
  EXPECT_EQ(Text(domestic.mailing_date), Text(Date("17 Jun")));
  EXPECT_EQ(domestic.number.view(), "0221-1234567");
  EXPECT_EQ(domestic.destination_kind, kDomestic);
  EXPECT_EQ(domestic.country_code_text.view(), "0221-1234567");
  EXPECT_EQ(domestic.area_code.view(), "0221");
  EXPECT_EQ(domestic.hour, 23);
  EXPECT_EQ(domestic.duration_seconds, 727);
  // The call ended after midnight.
  EXPECT_EQ(Text(domestic.closing_date), Text(Date("18 Jun")));
}

TEST_F(ReadCallRecordTest, MailingLineGivesDateAndTime) {
  const std::vector<CallRecord> read =
      ReadAll({{LogLineAt("05 Jan 23", "Mailing to 2:240/5"), kDialling,
                kConnected, kClosed},
               {"> 17 Jun", kDialling, kConnected, kClosed},
               {"", kDialling, kConnected, kClosed}});
  EXPECT_EQ(read[0].mailing_line.view(),
            LogLineAt("05 Jan 23", "Mailing to 2:240/5"));
  EXPECT_EQ(Text(read[0].mailing_date), Text(Date("05 Jan")));
  EXPECT_EQ(read[0].mailing_time.view(), "23:05:12");
  EXPECT_EQ(read[0].mailing_time_of_day, 23 * 3600 + 5 * 60 + 12);
  // A line too short for the time.
  EXPECT_EQ(Text(read[1].mailing_date), Text(Date("17 Jun")));
  EXPECT_EQ(read[1].mailing_time.view(), "");
  EXPECT_EQ(read[1].mailing_time_of_day, std::nullopt);
  EXPECT_EQ(Text(read[2].mailing_date), Text(Date("      ")));
  EXPECT_EQ(read[2].mailing_time.view(), "");
}

// The Mailing time as a clock shows it, in seconds since midnight: none for
// an hour 24 or a time the log garbled, whose text stays as it is.
TEST_F(ReadCallRecordTest, MailingTimeOfDay) {
  const struct {
    std::string line;
    std::optional<std::uint32_t> seconds;
  } cases[] = {
      {"+ 05 Jan 00:00:00 XEN  Mailing", 0},
      {"+ 05 Jan 23:59:59 XEN  Mailing", 86'399},
      {"+ 05 Jan 24:00:00 XEN  Mailing", std::nullopt},
      {"+ 05 Jan 12:60:00 XEN  Mailing", std::nullopt},
      {"+ 05 Jan 12:00:60 XEN  Mailing", std::nullopt},
      {"+ 05 Jan 1x:00:00 XEN  Mailing", std::nullopt},
      {"+ 05 Jan 12-00:00 XEN  Mailing", std::nullopt},
      {"+ 05 Jan 12:00:0", std::nullopt},
  };
  for (const auto& c : cases) {
    const CallRecord read = Read({c.line, kDialling, kConnected, kClosed});
    EXPECT_EQ(read.mailing_time_of_day, c.seconds) << c.line;
    EXPECT_EQ(read.mailing_time.view(), c.line.substr(9, 8)) << c.line;
  }
}

// A call from 23:05 on 05 Jan to 00:20 on 06 Jan: the closing line carries
// the date that decides the day type, so the call counts as Saturday.
TEST_F(ReadCallRecordTest, CallAcrossMidnightTakesTheClosingDate) {
  const std::vector<CallRecord> read =
      ReadAll({{LogLineAt("05 Jan 23", "Mailing to 2:240/5"),
                LogLineAt("05 Jan 23", "Dialling 0221-1234567"),
                LogLineAt("05 Jan 23", "Connected"),
                "+ 06 Jan 00:20:31 XEN  Connection 00:30:12"}});
  EXPECT_EQ(Text(read[0].mailing_date), Text(Date("05 Jan")));
  EXPECT_EQ(Text(read[0].closing_date), Text(Date("06 Jan")));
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
    EXPECT_EQ(Text(read[i].closing_date), Text(Date(c.closing_date))) << c.name;
  }
}

TEST_F(ReadCallRecordTest, StartHourFromConnectedLine) {
  struct Case {
    std::string connected_line;
    std::optional<std::uint8_t> hour;
  };
  const Case cases[] = {
      {LogLineAt("17 Jun 09", "Connected"), 9},
      {LogLineAt("17 Jun 23", "Connected"), 23},
      {LogLineAt("17 Jun 24", "Connected"), 24},
      {LogLineAt("17 Jun 25", "Connected"), std::nullopt},
      // Too short for both characters of the hour, or for either.
      {"> 17 Jun 2", std::nullopt},
      {"", std::nullopt},
  };
  std::vector<std::vector<std::string>> records;
  for (const Case& c : cases) {
    records.push_back({kMailing, kDialling, c.connected_line, kClosed});
  }

  const std::vector<CallRecord> read = ReadAll(records);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(read[i].hour, c.hour) << c.connected_line;
  }
}

TEST(LineHourTest, NamesHoursZeroToTwentyFourOnly) {
  struct Case {
    std::string pair;
    std::optional<std::uint8_t> hour;
  };
  const Case cases[] = {
      {"00", 0},
      {"09", 9},
      {"10", 10},
      {"19", 19},
      {"20", 20},
      {"24", 24},
      {"25", {}},
      {"29", {}},
      {"30", {}},
      {"99", {}},
      {" 9", {}},
      {"9 ", {}},
      {"1:", {}},
      {"/0", {}},
      {"0/", {}},
      {"ab", {}},
      {std::string("\0\0", 2), {}},
      {"\xb0"
       "0",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    EXPECT_EQ(LineHour(c.pair[0], c.pair[1]), c.hour);
  }
}

// What a date of columns 3 to 8 gives each rule: a day of the calendar only
// for two digits and a month as the log writes it, and to the weekday rule
// the letter values (code modulo 48) of every character, whatever it is.
// Columns a short line does not reach read as blanks (value 32), so that no
// cut of a holiday's line can pass for the holiday.
TEST(LineDateTest, GivesEachRuleWhatItReads) {
  struct Case {
    std::string line;
    std::optional<std::uint8_t> day;
    std::optional<std::uint8_t> month;
    std::uint16_t weekday_day;
    std::uint16_t weekday_month;
  };
  const std::string full = "+ 01 Jan 00:20:31 XEN  Connection 00:30:12";
  const Case cases[] = {
      {full, 1, 1, 1, 1},
      {"+ 31 Dec", 31, 12, 31, 12},
      {"+ 00 Jun", 0, 6, 0, 6},
      {"+ 99 Feb", 99, 2, 99, 2},
      // The month's letter sum names the month the weekday rule takes; a
      // sum that names none is taken as it is.
      {"+ 01 JAN", 1, std::nullopt, 1, 73},
      {"+ 01 jan", 1, std::nullopt, 1, 25},
      {"+ 17 J?n", 17, std::nullopt, 17, 5},  // the sum of "May"
      // A blank or a letter is no digit, but has a value.
      {"+  5 Jan", std::nullopt, 1, 325, 1},
      {"+ x1 Jan", std::nullopt, 1, 241, 1},
      {"", std::nullopt, std::nullopt, 352, 96},
      {full.substr(0, 1), std::nullopt, std::nullopt, 352, 96},
      {full.substr(0, 2), std::nullopt, std::nullopt, 352, 96},
      {full.substr(0, 3), std::nullopt, std::nullopt, 32, 96},
      {full.substr(0, 4), 1, std::nullopt, 1, 96},
      {full.substr(0, 5), 1, std::nullopt, 1, 96},
      {full.substr(0, 6), 1, std::nullopt, 1, 90},
      // "Ja" and a blank: the letter sum of July.
      {full.substr(0, 7), 1, std::nullopt, 1, 7},
      {full.substr(0, 8), 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE('"' + c.line + '"');
    const LogDate date = LineDate(c.line);
    EXPECT_EQ(date.day, c.day);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.weekday_day, c.weekday_day);
    EXPECT_EQ(date.weekday_month, c.weekday_month);
  }
}

}  // namespace
}  // namespace durvo
