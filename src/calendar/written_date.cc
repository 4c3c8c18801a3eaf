#include "calendar/written_date.h"

#include "base/digits.h"

namespace durvo {
namespace {

// The most digits a part of a date is written with: a year's four.
constexpr std::size_t kPartDigits = 4;

std::optional<WrittenDate::Part> ReadPart(std::string_view text) {
  const std::optional<std::uint64_t> value = ReadDigits(text, kPartDigits);
  if (!value) return std::nullopt;
  return WrittenDate::Part{static_cast<unsigned>(*value), text.size()};
}

// `text` up to its next `separator`, taken off its front with it; `ended`:
// there was none, the part runs to the end.
std::string_view NextPart(std::string_view& text, char separator, bool& ended) {
  const std::size_t end = text.find(separator);
  const std::string_view part = text.substr(0, end);
  ended = end == std::string_view::npos;
  text = ended ? std::string_view() : text.substr(end + 1);
  return part;
}

}  // namespace

std::optional<WrittenDate> ParseWrittenDate(std::string_view text) {
  WrittenDate date;
  bool ended = false;
  if (text.find('-') != std::string_view::npos) {
    date.form = WrittenDate::Form::kIso;
    date.year = ReadPart(NextPart(text, '-', ended));
    if (!date.year || ended) return std::nullopt;
    const std::optional<WrittenDate::Part> month =
        ReadPart(NextPart(text, '-', ended));
    if (!month || ended) return std::nullopt;
    const std::optional<WrittenDate::Part> day = ReadPart(text);
    if (!day) return std::nullopt;
    date.month = *month;
    date.day = *day;
    return date;
  }
  date.form = WrittenDate::Form::kDotted;
  const std::optional<WrittenDate::Part> day =
      ReadPart(NextPart(text, '.', ended));
  if (!day || ended) return std::nullopt;
  const std::optional<WrittenDate::Part> month =
      ReadPart(NextPart(text, '.', ended));
  if (!month) return std::nullopt;
  date.day = *day;
  date.month = *month;
  if (ended) return date;  // "1.4"
  date.last_point = true;
  if (text.empty()) return date;  // "1.4."
  date.last_point = false;
  date.year = ReadPart(text);  // "1.4.1996", and no point behind it
  if (!date.year) return std::nullopt;
  return date;
}

}  // namespace durvo
