#include "calendar/day_type.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "base/day_type_code.h"
#include "base/line_columns.h"
#include "driver/call_state.h"
#include "log/log_columns.h"

namespace durvo {
namespace {

// Indexed by DayType, which counts from Tuesday.
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
    "Samstag",  "Sonntag",  "Montag",
};

struct MonthSum {
  unsigned sum;  // of the letter values of the three month characters
  unsigned month;
};

constexpr std::array<MonthSum, 12> kMonthSums = {{
    {41, 1}, {29, 2}, {48, 3}, {51, 4}, {55, 5}, {61, 6},
    {59, 7}, {45, 8}, {56, 9}, {54, 10}, {67, 11}, {28, 12},
}};

// The public holidays of 1996 that the tariffs know. Whit Monday (27 May)
// is a nationwide holiday like Easter Monday and must not be charged at
// working-day rates.
constexpr std::array<std::string_view, 11> kHolidays = {
    "01.Jan", "05.Apr", "07.Apr", "08.Apr", "01.May", "16.May",
    "26.May", "27.May", "03.Oct", "25.Dec", "26.Dec",
};

constexpr unsigned kCallYear = 1996;

// The date columns of the log line. A line too short to hold them (an
// index that ran out in mid-record leaves an empty one) reads as if blanks
// filled the missing columns: the rules below then still give a day type,
// and its date key matches no holiday.
char DateColumn(std::string_view line, std::size_t column) {
  return Column(line, column).value_or(' ');
}

// 0 Sunday ... 6 Saturday. Months are counted from March, so that the leap
// day falls at the end of the year it belongs to.
unsigned WeekdayFromSunday(unsigned d, unsigned m, unsigned y) {
  std::int64_t month = m;
  std::int64_t year = y;
  if (m < 3) {
    month += 10;
    year -= 1;
  } else {
    month -= 2;
  }
  const std::int64_t c = year / 100;
  const std::int64_t r = year % 100;
  const std::int64_t s =
      (26 * month - 2) / 10 + d + r + r / 4 + c / 4 - 2 * c;
  return static_cast<unsigned>(((s % 7) + 7) % 7);
}

}  // namespace

void DetermineWeekday(CallState& state) {
  const std::string_view line = state.LogLine;

  using log_columns::kDay;
  using log_columns::kMonth;
  const unsigned DayUnitsValue = LetterValue(DateColumn(line, kDay + 1));
  const unsigned CallDay =
      LetterValue(DateColumn(line, kDay)) * 10 + DayUnitsValue;
  const unsigned CallYear = kCallYear;

  const unsigned MonthLetterValue1 = LetterValue(DateColumn(line, kMonth));
  const unsigned MonthLetterValue2 = LetterValue(DateColumn(line, kMonth + 1));
  const unsigned MonthLetterValue3 = LetterValue(DateColumn(line, kMonth + 2));
  // A sum that names no month is used as it is: garbage in, but still a
  // day type in range.
  unsigned CallMonth =
      MonthLetterValue1 + MonthLetterValue2 + MonthLetterValue3;
  for (const MonthSum& entry : kMonthSums) {
    if (entry.sum == CallMonth) {
      CallMonth = entry.month;
      break;
    }
  }

  const unsigned weekday = WeekdayFromSunday(CallDay, CallMonth, CallYear);
  state.DayType = static_cast<std::uint16_t>((weekday + 5) % 7);
  state.WeekdayName = kWeekdayNames[state.DayType];
}

void DetermineDayType(CallState& state) {
  DetermineWeekday(state);
  const std::string_view line = state.LogLine;
  using log_columns::kDay;
  using log_columns::kMonth;
  // "DD.Mon", as the holiday list writes its dates.
  const char date_key[] = {
      DateColumn(line, kDay),       DateColumn(line, kDay + 1), '.',
      DateColumn(line, kMonth),     DateColumn(line, kMonth + 1),
      DateColumn(line, kMonth + 2),
  };
  state.DateKey = std::string_view(date_key, sizeof date_key);
  for (std::string_view holiday : kHolidays) {
    if (state.DateKey == holiday) state.DayType = kSaturday;
  }
}

}  // namespace durvo
