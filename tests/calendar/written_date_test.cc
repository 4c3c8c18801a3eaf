#include "calendar/written_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace durvo {
namespace {

// "dotted D/d M/d [Y/d] [.]" or "iso Y/d M/d D/d": each part as value and
// digits, for comparing and printing.
std::string Parts(const std::optional<WrittenDate>& date) {
  if (!date) return "none";
  const auto part = [](const WrittenDate::Part& p) {
    return std::to_string(p.value) + "/" + std::to_string(p.digits);
  };
  // Appended piece by piece: a literal put before a temporary string makes
  // GCC 12 at -O3 warn of an overlap that is not there.
  std::string text;
  if (date->form == WrittenDate::Form::kIso) {
    text.append("iso ").append(part(*date->year));
    text.append(" ").append(part(date->month));
    text.append(" ").append(part(date->day));
    return text;
  }
  text.append("dotted ").append(part(date->day));
  text.append(" ").append(part(date->month));
  if (date->year) text.append(" ").append(part(*date->year));
  if (date->last_point) text += " .";
  return text;
}

// The forms dates are written in, taken apart; what a reader of dates then
// takes of them (widths, a year, the last point, a day of the calendar) is
// the reader's.
TEST(ParseWrittenDateTest, TakesEveryFormApart) {
  const struct {
    const char* text;
    const char* parts;
  } cases[] = {
      {"1.7.1996", "dotted 1/1 7/1 1996/4"},
      {"01.07.1996", "dotted 1/2 7/2 1996/4"},
      {"24.12.", "dotted 24/2 12/2 ."},
      {"1.4", "dotted 1/1 4/1"},
      {"0001.0012.", "dotted 1/4 12/4 ."},
      {"31.02.", "dotted 31/2 2/2 ."},  // no day of any year: the reader's
      {"1.7.96", "dotted 1/1 7/1 96/2"},
      {"1996-07-01", "iso 1996/4 7/2 1/2"},
      {"1996-7-1", "iso 1996/4 7/1 1/1"},
      {"01-07-1996", "iso 1/2 7/2 1996/4"},
      // Nothing else: a point behind the year, an empty or long part, a
      // part too many or too few, a mix of points and dashes, blanks.
      {"1.7.1996.", "none"},
      {"1..1996", "none"},
      {".7.", "none"},
      {"1.", "none"},
      {"17", "none"},
      {"", "none"},
      {"1.7.19960", "none"},
      {"00001.7.", "none"},
      {"1.2.3.4", "none"},
      {"1996-07", "none"},
      {"1996-07-01-01", "none"},
      {"1996-07.01", "none"},
      {"1.7.-1996", "none"},
      {" 1.7.", "none"},
      {"1.7. ", "none"},
      {"1996-07-0x", "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parts(ParseWrittenDate(c.text)), c.parts) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace durvo
