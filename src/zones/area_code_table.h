#ifndef DURVO_ZONES_AREA_CODE_TABLE_H_
#define DURVO_ZONES_AREA_CODE_TABLE_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "console/file_identity.h"
#include "console/text_file.h"

namespace durvo {

// Line numbers of the five keyword lines of durvo.cfg, counted from the
// file's first line. 64 bits, so that no table is too long to count.
struct KeywordLines {
  std::int64_t CityLineNo = 0;
  std::int64_t R50LineNo = 0;
  std::int64_t R200LineNo = 0;
  std::int64_t FernLineNo = 0;
  std::int64_t EndeLineNo = 0;
};

// What the zone lookup needs of durvo.cfg: where its keyword lines stand and
// where each text first occurs up to "ENDE". Reading the file for every call
// gives the same answers; this copy is read again only when the file has
// changed. Whether it has is asked at most once per check interval of run
// time: a stat per call costs more than the rest of the lookup, and an edit
// during a run still counts within a millisecond.
class AreaCodeTable {
 public:
  static constexpr std::chrono::nanoseconds kDefaultCheckInterval =
      std::chrono::milliseconds(1);

  explicit AreaCodeTable(
      std::chrono::nanoseconds check_interval = kDefaultCheckInterval)
      : check_interval_(check_interval) {}

  // Brings the copy up to date with the file that `file` is bound to and
  // leaves `file` closed. Throws FileError when the file cannot be read, and
  // RunAbort when it lacks a keyword line or has them out of order.
  void Refresh(TextFile& file);

  const KeywordLines& keyword_lines() const { return keyword_lines_; }

  // The line at which the search for `area_code` stops: the first line up
  // to "ENDE" equal to it, otherwise the line after "ENDE".
  std::int64_t MatchLineNo(std::string_view area_code) const;

 private:
  // Reads the open file up to "ENDE". Returns the index of the first
  // keyword it could not find, or nothing when all five were there.
  std::optional<std::size_t> Load(TextFile& file);

  std::chrono::nanoseconds check_interval_;
  std::chrono::steady_clock::time_point last_check_;
  std::optional<FileIdentity> key_;  // empty until a load succeeded
  KeywordLines keyword_lines_;
  // Looked up by string_view, so that a lookup copies nothing.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>>
      first_line_of_;
};

}  // namespace durvo

#endif  // DURVO_ZONES_AREA_CODE_TABLE_H_
