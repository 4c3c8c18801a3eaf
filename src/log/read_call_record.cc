#include "log/read_call_record.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/destination_kind.h"
#include "base/line_columns.h"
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
//  * A duration token that cannot be taken apart (no ':', nothing or more
//    than five characters in front of it, three to five characters that are
//    not all digits, fewer than two behind it; an empty or short closing
//    line) counts as 0 seconds, so the call is still listed and visibly has
//    no connection time.
//
// A Connected line too short to hold the hour gives blanks, which name no
// hour of the tariffs.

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole number that the characters write, each by its letter value.
std::uint64_t LetterNumber(std::string_view text) {
  std::uint64_t number = 0;
  for (char c : text) number = number * 10 + LetterValue(c);
  return number;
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

// Seconds of a "minutes:seconds" token, or nothing for a damaged one. Only
// the first two characters of the seconds count, so a unit or punctuation
// written straight behind them does no harm.
std::optional<double> TokenSeconds(std::string_view token) {
  const std::size_t colon = token.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view minutes = token.substr(0, colon);
  const std::string_view seconds = token.substr(colon + 1);
  if (minutes.empty() || minutes.size() > kMaxMinutesLength ||
      seconds.size() < 2) {
    return std::nullopt;
  }
  // One or two characters follow the letter-value rule like every other
  // digit of the log. A longer minutes text is the mailer's way of writing
  // a long call, and must be digits: garbage read as a number would be
  // charged as days of connection.
  if (minutes.size() > 2 && !std::ranges::all_of(minutes, IsDigit)) {
    return std::nullopt;
  }
  return static_cast<double>(60 * LetterNumber(minutes) +
                             LetterNumber(Columns(seconds, 1, 2)));
}

double ConnectionSeconds(std::string_view closing_line) {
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
  return TokenSeconds(duration_text).value_or(0);
}

// A date column the line does not reach reads as a blank.
char DateColumn(std::string_view line, std::size_t column) {
  return Column(line, column).value_or(' ');
}

}  // namespace

DateText LineDate(std::string_view line) {
  using log_columns::kDay;
  using log_columns::kMonth;
  return {.day = {DateColumn(line, kDay), DateColumn(line, kDay + 1)},
          .month = {DateColumn(line, kMonth), DateColumn(line, kMonth + 1),
                    DateColumn(line, kMonth + 2)}};
}

CallRecord ReadCallRecord(const IndexRecord& lines) {
  // Each line counts with its first 120 characters, as the index keeps it.
  const auto cut = [](std::string_view line) { return line.substr(0, 120); };
  CallRecord record;
  record.mailing_line = cut(lines.mailing);
  record.mailing_date = LineDate(record.mailing_line);
  record.mailing_time = Columns(record.mailing_line, log_columns::kHour, 8);

  TakeDialledNumber(record, cut(lines.dialling));

  const std::string_view connected_line = cut(lines.connected);
  record.hour_tens = Column(connected_line, log_columns::kHour).value_or(' ');
  record.hour_units =
      Column(connected_line, log_columns::kHour + 1).value_or(' ');

  const std::string_view closing_line = cut(lines.closing);
  record.duration_seconds = ConnectionSeconds(closing_line);
  record.closing_date = LineDate(closing_line);
  return record;
}

}  // namespace durvo
