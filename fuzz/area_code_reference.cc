#include "area_code_reference.h"

#include "text_lines.h"

namespace durvo::fuzz {
namespace {

constexpr std::size_t kLineLength = 120;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A byte order mark at the file's start is no part of its text.
std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
  }
  return bytes;
}

}  // namespace

AreaCodeReference::AreaCodeReference(std::string_view file_bytes)
    : lines_(SplitTextLines(WithoutByteOrderMark(file_bytes), kLineLength)) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines_.size() && next < kKeywords.size(); ++i) {
    if (lines_[i] == kKeywords[next]) {
      keyword_line_[next++] = static_cast<std::int64_t>(i) + 1;
    }
  }
  if (next < kKeywords.size()) missing_ = next;
}

std::uint16_t AreaCodeReference::Zone(std::string_view area_code,
                                      std::uint16_t previous_zone) const {
  const std::string_view code = area_code.substr(0, kLineLength);
  const std::int64_t ende = keyword_line_[4];
  std::int64_t match = ende + 1;  // nothing up to ENDE matched
  for (std::int64_t line_no = 1; line_no <= ende; ++line_no) {
    if (lines_[static_cast<std::size_t>(line_no - 1)] == code) {
      match = line_no;
      break;
    }
  }
  if (match > ende) return 5;
  if (match < keyword_line_[1]) return 1;  // CITY itself and all above it
  for (std::size_t zone = 2; zone <= 4; ++zone) {
    if (keyword_line_[zone - 1] < match && match < keyword_line_[zone]) {
      return static_cast<std::uint16_t>(zone);
    }
  }
  return previous_zone;  // the line of R50, R200, FERN or ENDE
}

}  // namespace durvo::fuzz
