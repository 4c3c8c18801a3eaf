#ifndef DURVO_CALENDAR_WRITTEN_DATE_H_
#define DURVO_CALENDAR_WRITTEN_DATE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace durvo {

// A date as a person writes it on the command line or in a tariff file,
// taken apart and not yet checked: "T.M.JJJJ" and "TT.MM.JJJJ", ISO
// "JJJJ-MM-TT", "TT.MM." without a year, with or without its last point.
// What each reader of dates takes of these differs (the options want two
// digits at most for a day, a tariff file's "feiertag" its last point), so
// the parts keep how many digits they were written with.
struct WrittenDate {
  struct Part {
    unsigned value = 0;
    std::size_t digits = 0;
  };
  enum class Form : std::uint8_t {
    kDotted,  // day, month and maybe a year, each behind a point
    kIso,     // year, month, day, between dashes
  };

  Form form = Form::kDotted;
  Part day;
  Part month;
  std::optional<Part> year;
  // Dotted without a year: whether a point follows the month ("1.4.").
  bool last_point = false;
};

// Takes `text` apart: parts of one to four digits, nothing else in it.
// Nothing for any other text: a date with a point behind its year, a part
// left empty, a fourth part.
std::optional<WrittenDate> ParseWrittenDate(std::string_view text);

}  // namespace durvo

#endif  // DURVO_CALENDAR_WRITTEN_DATE_H_
