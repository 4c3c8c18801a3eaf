#ifndef DURVO_FUZZ_AREA_CODE_REFERENCE_H_
#define DURVO_FUZZ_AREA_CODE_REFERENCE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace durvo::fuzz {

// The area-code table as its rules describe it, written from those rules
// alone: no hashing, no caching, a plain walk over the lines. It answers what
// the program's lookup must answer.
class AreaCodeReference {
 public:
  static constexpr std::array<std::string_view, 5> kKeywords = {
      "CITY", "R50", "R200", "FERN", "ENDE"};

  explicit AreaCodeReference(std::string_view file_bytes);

  // The first keyword not found in order, or nothing for a complete table.
  std::optional<std::size_t> missing_keyword() const { return missing_; }

  // The zone a domestic call to `area_code` gets, given the zone the call
  // before left: a match on a keyword line other than CITY keeps it. Only
  // for a complete table.
  std::uint16_t Zone(std::string_view area_code,
                     std::uint16_t previous_zone) const;

  // Every line of the file, cut as the program cuts them.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::array<std::int64_t, 5> keyword_line_{};  // 1-based
  std::optional<std::size_t> missing_;
};

}  // namespace durvo::fuzz

#endif  // DURVO_FUZZ_AREA_CODE_REFERENCE_H_
