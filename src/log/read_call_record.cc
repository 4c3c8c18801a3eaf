#include "log/read_call_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/destination_kind.h"
#include "base/digits.h"
#include "base/line_columns.h"
#include "base/month.h"
#include "log/log_columns.h"

// Index records are copies of log lines, and mailer logs get damaged (the
// rules below are listed with the other choices in docs/decisions.md). Lines
// without the expected texts still give every field a value, by two rules:
//
//  * A '-' or '(' that the number field lacks cuts nothing: the text runs
//    to the end of the field. A number without '-' is thus its own area
//    code (usually reported as missing from the table, with the number
//    shown), a foreign number without a second '-' has the rest of the
//    field as its country code, and one without '(' is shown whole. An
//    empty field gives an empty area code.
//  * A closing line without a "minutes:seconds" token (an empty or short
//    line) counts as 0 seconds, so the call is still listed and visibly
//    has no connection time. So does a token that is not one to five
//    digits, a ':' and two digits (more may follow the two): such a token
//    is damaged, and the scan names its line.
//
// A Connected line too short to hold the hour names no hour of the tariffs.

namespace durvo {
namespace {

// "00" and its '-'.
constexpr std::size_t kCountryCodePosition = 4;
// Minutes written with more digits than this mean the line is damaged;
// five digits already pass two months.
constexpr std::size_t kMaxMinutesLength = 5;

// The text in front of the first `mark`, or all of it when there is none.
std::string_view InFrontOf(std::string_view text, char mark) {
  return text.substr(0, text.find(mark));
}

void TakeDialledNumber(CallRecord& record, std::string_view dialling_line) {
  const std::string_view number =
      Columns(dialling_line, log_columns::kNumber, log_columns::kNumberWidth);
  record.number = number;
  record.country_code_text = number;
  record.area_code = InFrontOf(number, '-');
  record.destination_kind = kDomestic;
  if (record.area_code == "00") {
    record.destination_kind = kForeign;
    record.country_code_text =
        InFrontOf(ColumnsFrom(number, kCountryCodePosition), '-');
    // The number ends before the '(' of the name behind it and the blank
    // in front of that; the field starts "00", so the '(' is never first.
    const std::size_t bracket = number.find('(');
    record.area_code = bracket == std::string_view::npos
                           ? number
                           : Columns(number, 1, bracket - 1);
  }
}

// Seconds of a "minutes:seconds" token. Only the first two characters of
// the seconds count, so a unit or punctuation written straight behind them
// does no harm; every character of the minutes and of those two must be a
// digit. A letter's value made "--:--" 30,195 seconds and "x:00" a day.
Duration TokenDuration(std::string_view token) {
  const std::size_t colon = token.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string_view seconds = token.substr(colon + 1);
  const std::optional<std::uint64_t> minutes =
      ReadDigits(token.substr(0, colon), kMaxMinutesLength);
  const std::optional<unsigned> second_digits =
      seconds.size() < 2 ? std::nullopt : ReadTwoDigits(seconds[0], seconds[1]);
  if (!minutes || !second_digits) return {.seconds = 0, .damaged = true};
  return {.seconds = static_cast<double>(60 * *minutes + *second_digits),
          .damaged = false};
}

// The time of day "hh:mm:ss" writes, in seconds since midnight; nothing
// for one no clock shows (hour 24, a garbled line).
std::optional<std::uint32_t> TimeOfDay(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return {};
  const std::optional<unsigned> hours = ReadTwoDigits(text[0], text[1]);
  const std::optional<unsigned> minutes = ReadTwoDigits(text[3], text[4]);
  const std::optional<unsigned> seconds = ReadTwoDigits(text[6], text[7]);
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 ||
      *seconds > 59) {
    return {};
  }
  return *hours * 3600 + *minutes * 60 + *seconds;
}

}  // namespace

Duration ConnectionDuration(std::string_view closing_line) {
  // The mailer puts the duration behind "d " in a failed-mail line and
  // behind "r " otherwise. The search keeps to the event text: a date such
  // as "Mar 14" holds an "r " of its own.
  const std::string_view marker =
      ColumnsEqual(closing_line, log_columns::kFailed, "failed") ? "d " : "r ";
  const std::size_t found =
      ColumnsFrom(closing_line, log_columns::kEvent).find(marker);
  const std::size_t marker_column =
      found == std::string_view::npos ? 0 : log_columns::kEvent + found;
  const std::string_view duration_text =
      InFrontOf(ColumnsFrom(closing_line, marker_column + 2), ' ');
  return TokenDuration(duration_text);
}

namespace {

// A date column the line does not reach reads as a blank.
char DateColumn(std::string_view line, std::size_t column) {
  return Column(line, column).value_or(' ');
}

// The largest letter sum of three characters: 3 * 47.
constexpr unsigned kLargestLetterSum = 141;

// The month whose name, as the log writes it, has each letter sum; 0 for a
// sum no name has.
constexpr std::array<std::uint8_t, kLargestLetterSum + 1> kMonthOfLetterSum =
    [] {
      std::array<std::uint8_t, kLargestLetterSum + 1> months{};
      for (std::size_t i = 0; i < kMonthAbbreviations.size(); ++i) {
        unsigned sum = 0;
        for (const char c : kMonthAbbreviations[i]) sum += LetterValue(c);
        months[sum] = static_cast<std::uint8_t>(i + 1);
      }
      return months;
    }();

}  // namespace

LogDate LineDate(std::string_view line) {
  using log_columns::kDay;
  using log_columns::kMonth;
  const std::array<char, 2> day = {DateColumn(line, kDay),
                                   DateColumn(line, kDay + 1)};
  const std::array<char, 3> month_text = {DateColumn(line, kMonth),
                                          DateColumn(line, kMonth + 1),
                                          DateColumn(line, kMonth + 2)};
  LogDate date;
  // Every character counts by its letter value, so that a damaged date
  // still gives a weekday: a digit's is the digit, a month's name has the
  // letter sum the weekday rule takes for that month. A letter sum that
  // names no month is used as it is: garbage in, but still a day type in
  // range.
  date.weekday_day = static_cast<std::uint16_t>(LetterValue(day[0]) * 10 +
                                                LetterValue(day[1]));
  // Two digits: their letter values are the digits.
  if (IsDigit(day[0]) && IsDigit(day[1])) {
    date.day = static_cast<std::uint8_t>(date.weekday_day);
  }
  if (const std::optional<unsigned> month =
          MonthNumber(std::string_view(month_text.data(), month_text.size()))) {
    date.month = static_cast<std::uint8_t>(*month);
    date.weekday_month = *date.month;
  } else {
    unsigned sum = 0;
    for (const char c : month_text) sum += LetterValue(c);
    const std::uint8_t named = kMonthOfLetterSum[sum];
    date.weekday_month = static_cast<std::uint16_t>(named != 0 ? named : sum);
  }
  return date;
}

CallRecord ReadCallRecord(const IndexRecord& lines) {
  // Each line counts with its first 120 characters, as the index keeps it.
  const auto cut = [](std::string_view line) { return line.substr(0, 120); };
  CallRecord record;
  record.mailing_line = cut(lines.mailing);
  record.mailing_date = LineDate(record.mailing_line);
  record.mailing_time = Columns(record.mailing_line, log_columns::kHour, 8);
  record.mailing_time_of_day = TimeOfDay(record.mailing_time);

  TakeDialledNumber(record, cut(lines.dialling));

  // A Connected line too short to hold the hour names none.
  const std::string_view connected_line = cut(lines.connected);
  record.hour =
      LineHour(Column(connected_line, log_columns::kHour).value_or(' '),
               Column(connected_line, log_columns::kHour + 1).value_or(' '));

  const std::string_view closing_line = cut(lines.closing);
  const Duration duration = ConnectionDuration(closing_line);
  record.duration_seconds = duration.seconds;
  record.duration_damaged = duration.damaged;
  record.closing_date = LineDate(closing_line);
  return record;
}

}  // namespace durvo
