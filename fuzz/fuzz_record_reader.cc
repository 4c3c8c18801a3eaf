// One index record, read and dated. The input's first four LF-separated
// pieces become the record's lines, each ended by CR LF as the scan writes
// them; bytes that end lines of their own (CR, 0x1A) stay in, and an
// independent line splitter says what the reader must then see.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/day_type_code.h"
#include "base/destination_kind.h"
#include "calendar/day_type.h"
#include "check.h"
#include "log/read_call_record.h"
#include "text_lines.h"

namespace {

using durvo::fuzz::Fail;
using durvo::fuzz::LineOrEmpty;
using durvo::fuzz::Visible;

constexpr std::size_t kFieldLength = 120;
constexpr std::size_t kRecordLines = 4;

constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
    "Samstag",  "Sonntag",  "Montag",
};

// Minutes of three to five characters count only as digits, so at most
// 99999; one or two characters, and the two seconds characters, count by
// their letter values (code modulo 48), so at most 47 * 10 + 47 each.
constexpr double kLongestCall = 99999.0 * 60 + 47 * 10 + 47;

std::string IndexText(std::string_view data) {
  std::string text;
  for (std::size_t k = 0; k < kRecordLines; ++k) {
    const std::size_t end = data.find('\n');
    text += data.substr(0, end);
    text += "\r\n";
    data = end == std::string_view::npos ? std::string_view()
                                         : data.substr(end + 1);
  }
  return text;
}

template <typename Field>
void CheckLength(const Field& field, std::string_view name) {
  if (field.size() > kFieldLength) Fail(std::string(name) + " too long");
}

void CheckNumber(const durvo::CallRecord& record, std::string_view dialling) {
  if (record.destination_kind != durvo::kDomestic &&
      record.destination_kind != durvo::kForeign) {
    Fail("DestinationKind " + std::to_string(record.destination_kind));
  }
  // Columns 33 to 62 hold the number; the area code is the text in front of
  // the first '-', and "00" there makes the call foreign.
  const std::string_view field =
      dialling.size() < 33 ? std::string_view() : dialling.substr(32, 30);
  const bool foreign = field.substr(0, field.find('-')) == "00";
  if (foreign != (record.destination_kind == durvo::kForeign)) {
    Fail("wrong destination kind", "number field " + Visible(field));
  }
  if (!field.starts_with(record.area_code.view())) {
    Fail("area code is not the start of the number field",
         Visible(record.area_code.view()) + " of " + Visible(field));
  }
}

void CheckDuration(const durvo::CallRecord& record,
                   std::string_view closing_line) {
  const double seconds = record.duration_seconds;
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestCall ||
      std::floor(seconds) != seconds) {
    Fail("duration out of range",
         std::to_string(seconds) + " s, line " + Visible(closing_line));
  }
}

// Day and month from columns 3-4 and 6-8, blanks where the line is shorter.
std::string DateColumns(std::string_view line) {
  const auto column = [&](std::size_t c) {
    return c <= line.size() ? line[c - 1] : ' ';
  };
  return {column(3), column(4), column(6), column(7), column(8)};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

unsigned LetterValue(char c) { return static_cast<unsigned char>(c) % 48u; }

// What columns 3-4 and 6-8 give each rule, read apart from the reader: the
// day for two digits, the month for a month written as the log writes it,
// and the weekday rule's letter values, the month by its letter sum.
void CheckDate(const durvo::LogDate& date, std::string_view line,
               std::string_view name) {
  constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun",
      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string columns = DateColumns(line);
  const std::string_view month_text = std::string_view(columns).substr(2);
  std::optional<unsigned> day;
  if (IsDigit(columns[0]) && IsDigit(columns[1])) {
    day = 10u * static_cast<unsigned>(columns[0] - '0') +
          static_cast<unsigned>(columns[1] - '0');
  }
  std::optional<unsigned> month;
  unsigned sum = 0;
  for (const char c : month_text) sum += LetterValue(c);
  unsigned weekday_month = sum;
  for (unsigned m = 1; m <= 12; ++m) {
    if (month_text == kMonths[m - 1]) month = m;
    unsigned month_sum = 0;
    for (const char c : kMonths[m - 1]) month_sum += LetterValue(c);
    if (month_sum == sum) weekday_month = m;
  }
  const unsigned weekday_day =
      LetterValue(columns[0]) * 10 + LetterValue(columns[1]);
  const auto same = [](const auto& read, const std::optional<unsigned>& want) {
    return read.has_value() == want.has_value() &&
           (!want || static_cast<unsigned>(*read) == *want);
  };
  if (!same(date.day, day) || !same(date.month, month) ||
      date.weekday_day != weekday_day || date.weekday_month != weekday_month) {
    Fail(std::string(name) + " is not what columns 3-4 and 6-8 give",
         Visible(columns) + " of " + Visible(line));
  }
}

void CheckDay(const durvo::Day& day) {
  if (day.weekday > durvo::kMonday) {
    Fail("weekday " + std::to_string(day.weekday));
  }
  if (day.weekday_name != kWeekdayNames[day.weekday]) {
    Fail("weekday name does not fit the weekday", Visible(day.weekday_name));
  }
  // A holiday turns the day type into Saturday but keeps the weekday.
  if (day.day_type != (day.holiday ? durvo::kSaturday : day.weekday)) {
    Fail("day type " + std::to_string(day.day_type));
  }
}

void CheckRecord(std::string_view data) {
  const std::string index = IndexText(data);
  const std::vector<std::string> lines =
      durvo::fuzz::SplitTextLines(index, kFieldLength);

  // The four lines as the index gives them, each at most 120 characters.
  const durvo::CallRecord record =
      durvo::ReadCallRecord({LineOrEmpty(lines, 0), LineOrEmpty(lines, 1),
                             LineOrEmpty(lines, 2), LineOrEmpty(lines, 3)});

  CheckLength(record.mailing_line, "mailing line");
  CheckLength(record.area_code, "area code");
  CheckLength(record.country_code_text, "country code");
  if (record.mailing_line != LineOrEmpty(lines, 0)) {
    Fail("the mailing line is not the first line",
         Visible(record.mailing_line.view()));
  }
  CheckDate(record.mailing_date, LineOrEmpty(lines, 0), "mailing date");
  // The hour: two digits in columns 10-11 of the Connected line, 00 to 24.
  const std::string_view connected = LineOrEmpty(lines, 2);
  std::optional<unsigned> hour;
  if (connected.size() >= 11 && IsDigit(connected[9]) &&
      IsDigit(connected[10])) {
    hour = 10u * static_cast<unsigned>(connected[9] - '0') +
           static_cast<unsigned>(connected[10] - '0');
    if (*hour > 24) hour.reset();
  }
  if (record.hour.has_value() != hour.has_value() ||
      (hour && *record.hour != *hour)) {
    Fail("hour not from columns 10-11 of the Connected line",
         Visible(connected));
  }
  CheckNumber(record, LineOrEmpty(lines, 1));
  CheckDuration(record, LineOrEmpty(lines, 3));
  CheckDate(record.closing_date, LineOrEmpty(lines, 3), "closing date");
  CheckDay(durvo::DetermineDayType(record.closing_date));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  try {
    CheckRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& error) {
    Fail("exception out of the reader", error.what());
  }
  return 0;
}
