// One index record, read and dated. The input's first four LF-separated
// pieces become the record's lines, each ended by CR LF as the scan writes
// them; bytes that end lines of their own (CR, 0x1A) stay in, and an
// independent line splitter says what the reader must then see.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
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

void CheckDate(const durvo::DateText& date, std::string_view line,
               std::string_view name) {
  const std::string read =
      std::string(date.day_view()) + std::string(date.month_view());
  if (read != DateColumns(line)) {
    Fail(std::string(name) + " is not columns 3-4 and 6-8",
         Visible(read) + " of " + Visible(line));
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
  const std::string_view connected = LineOrEmpty(lines, 2);
  if (record.hour_tens != (connected.size() >= 10 ? connected[9] : ' ') ||
      record.hour_units != (connected.size() >= 11 ? connected[10] : ' ')) {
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
