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
#include "console/plain_console.h"
#include "driver/call_state.h"
#include "driver/file_names.h"
#include "log/read_call_record.h"
#include "scratch_directory.h"
#include "support/temp_dir.h"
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

void CheckNumber(const durvo::CallState& state, std::string_view dialling) {
  if (state.DestinationKind != durvo::kDomestic &&
      state.DestinationKind != durvo::kForeign) {
    Fail("DestinationKind " + std::to_string(state.DestinationKind));
  }
  // Columns 33 to 62 hold the number; the area code is the text in front of
  // the first '-', and "00" there makes the call foreign.
  const std::string_view field =
      dialling.size() < 33 ? std::string_view() : dialling.substr(32, 30);
  const bool foreign = field.substr(0, field.find('-')) == "00";
  if (foreign != (state.DestinationKind == durvo::kForeign)) {
    Fail("wrong destination kind", "number field " + Visible(field));
  }
  if (!field.starts_with(state.AreaCode.view())) {
    Fail("area code is not the start of the number field",
         Visible(state.AreaCode.view()) + " of " + Visible(field));
  }
}

void CheckDuration(const durvo::CallState& state) {
  const double seconds = state.DurationSeconds;
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestCall ||
      std::floor(seconds) != seconds) {
    Fail("duration out of range",
         std::to_string(seconds) + " s, line " + Visible(state.LogLine.view()));
  }
  if (state.RemainingSeconds != seconds) {
    Fail("RemainingSeconds differs from DurationSeconds");
  }
}

void CheckDay(const durvo::CallState& state) {
  if (state.DayType > durvo::kMonday) {
    Fail("DayType " + std::to_string(state.DayType));
  }
  bool known_name = false;
  for (std::string_view name : kWeekdayNames) {
    known_name |= state.WeekdayName == name;
  }
  if (!known_name) Fail("unknown weekday", Visible(state.WeekdayName.view()));
  // A holiday turns the day type into Saturday but keeps the weekday's name.
  if (state.WeekdayName != kWeekdayNames[state.DayType] &&
      state.DayType != durvo::kSaturday) {
    Fail("weekday name does not fit the day type",
         Visible(state.WeekdayName.view()));
  }
  // "DD.Mon" from columns 3-4 and 6-8, blanks where the line is shorter.
  const std::string_view line = state.LogLine;
  const auto column = [&](std::size_t c) {
    return c <= line.size() ? line[c - 1] : ' ';
  };
  const std::string date_key = {column(3), column(4), '.',
                                column(6), column(7), column(8)};
  if (state.DateKey != date_key) {
    Fail("DateKey",
         Visible(state.DateKey.view()) + " instead of " + Visible(date_key));
  }
}

void CheckRecord(std::string_view data) {
  const std::string index = IndexText(data);
  durvo::testing::WriteFile(durvo::kIndexFileName, index);
  const std::vector<std::string> lines =
      durvo::fuzz::SplitTextLines(index, kFieldLength);

  std::ostringstream console_out;
  std::istringstream console_in;
  durvo::PlainConsole console(console_out, console_in);
  durvo::CallState state(console);
  state.IndexFileName = durvo::kIndexFileName;
  state.IndexFile.Bind(state.IndexFileName.str());
  state.IndexFile.OpenForReading();
  durvo::ReadCallRecord(state);
  state.IndexFile.Close();

  CheckLength(state.LogLine, "LogLine");
  CheckLength(state.MailingLine, "MailingLine");
  CheckLength(state.AreaCode, "AreaCode");
  CheckLength(state.CountryCodeText, "CountryCodeText");
  if (state.MailingLine != LineOrEmpty(lines, 0)) {
    Fail("MailingLine is not the first line",
         Visible(state.MailingLine.view()));
  }
  if (state.LogLine != LineOrEmpty(lines, 3)) {
    Fail("LogLine is not the closing line", Visible(state.LogLine.view()));
  }
  const std::string_view connected = LineOrEmpty(lines, 2);
  if (state.HourTens != (connected.size() >= 10 ? connected[9] : ' ') ||
      state.HourUnits != (connected.size() >= 11 ? connected[10] : ' ')) {
    Fail("hour not from columns 10-11 of the Connected line",
         Visible(connected));
  }
  CheckNumber(state, LineOrEmpty(lines, 1));
  CheckDuration(state);

  durvo::DetermineDayType(state);
  CheckDay(state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const durvo::fuzz::InScratchDirectory in_scratch;
  try {
    CheckRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& error) {
    Fail("exception out of the reader", error.what());
  }
  return 0;
}
