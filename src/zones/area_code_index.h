#ifndef DURVO_ZONES_AREA_CODE_INDEX_H_
#define DURVO_ZONES_AREA_CODE_INDEX_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/bounded_string.h"
#include "base/status.h"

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

// A line of durvo.cfg that holds more than the bare text a lookup compares
// it with: blanks or a tab around its first word, text after it, or a
// keyword written in another case. A lookup takes every line as it stands,
// so such a line matches no area code as the log writes it, and such a
// keyword is no keyword; the user is told, since they meant the word.
struct TableLineFault {
  std::int64_t line_no = 0;
  BoundedString<40> word;  // the line's first word, as written
  // Blanks and tabs in front of the word, and at the end of the line.
  int blanks_before = 0;
  int tabs_before = 0;
  bool text_after = false;  // another word after the first
  int blanks_after = 0;
  int tabs_after = 0;
  // The keyword that `word` spells in another case, or empty.
  std::string_view keyword;
};

// How `line` holds more than a bare text; nothing for a bare text, and for
// a line of blanks alone, which no one takes for an area code.
std::optional<TableLineFault> FaultOfLine(std::string_view line,
                                          std::int64_t line_no);

// The faulty lines among the area codes of a table (between CITY and
// ENDE): how many, and the first of them.
class TableLineFaults {
 public:
  static constexpr std::size_t kNamed = 5;

  void Add(const TableLineFault& fault) {
    if (named_ < kNamed) first_[named_++] = fault;
    ++count_;
  }
  std::int64_t count() const { return count_; }
  std::span<const TableLineFault> first() const {
    return std::span(first_).first(named_);
  }

 private:
  std::int64_t count_ = 0;
  std::array<TableLineFault, kNamed> first_{};
  std::size_t named_ = 0;
};

// What the zone lookup needs of durvo.cfg, as a value: where its keyword
// lines stand, and where each text first occurs up to "ENDE" (every line
// counts, keywords and free text in front of CITY included, each cut to 120
// characters). A lookup in it answers as a reading of the file would.
//
// A table whose copy would pass a memory bound keeps only its keyword
// lines; the one area code a lookup needs is then taken into an index of
// its own (a builder with `only`), read from the file for that lookup.
class AreaCodeIndex {
 public:
  // What one copied line costs besides its text: the hash node, its string
  // and the bucket, as the standard library lays them out.
  static constexpr std::size_t kBytesPerCopiedLine = 96;
  static constexpr std::size_t kDefaultMemoryBound = 4 << 20;

  struct Match {
    KeywordLines lines;
    // The line at which the search for the area code stopped: the first
    // line up to "ENDE" equal to it, otherwise the line after "ENDE".
    std::int64_t MatchLineNo = 0;
  };

  Match LookUp(std::string_view area_code) const;
  // Whether every text up to "ENDE" was copied; otherwise only what the
  // Builder was told to keep.
  bool complete() const { return complete_; }
  // A digest of the lines up to "ENDE", to tell whether the file still
  // holds them.
  std::uint64_t digest() const { return digest_; }
  const KeywordLines& keyword_lines() const { return keyword_lines_; }
  // The lines among the area codes that match nothing as they stand.
  const TableLineFaults& faults() const { return faults_; }
  // The area codes under CITY, as written, the first kCityCodesKept of
  // them: the caller's own network and its neighbours. Kept whether or not
  // the rest is copied, so that a run can tell where its calls come from.
  static constexpr std::size_t kCityCodesKept = 64;
  std::span<const BoundedString<8>> city_codes() const {
    return std::span(city_codes_).first(city_codes_named_);
  }

 private:
  // Looked up by string_view, so that a lookup copies nothing.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  KeywordLines keyword_lines_;
  TableLineFaults faults_;
  std::array<BoundedString<8>, kCityCodesKept> city_codes_{};
  std::size_t city_codes_named_ = 0;
  friend class AreaCodeIndexBuilder;

  std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>>
      first_line_of_;
  bool complete_ = true;
  std::uint64_t digest_ = 0;
};

// Takes the lines of a table one after another into an index.
class AreaCodeIndexBuilder {
 public:
  // `memory_bound`: beyond it, nothing more is copied. `only`: copy that
  // one text alone (a lookup in a table too large to copy).
  explicit AreaCodeIndexBuilder(
      std::size_t memory_bound = AreaCodeIndex::kDefaultMemoryBound,
      std::optional<std::string_view> only = std::nullopt);

  // The next line of the table; true once "ENDE" has come, when the rest
  // of the file need not be read.
  bool Add(std::string_view line);
  // The index of the lines added, or bad data with the message that names
  // the first keyword the table lacks (`path` as the message names the
  // table).
  Status Finish(const std::string& path, AreaCodeIndex& index);
  // For a table that lacks a keyword: the first line after the keyword
  // before that is the missing one with more around it or in another case
  // ("city", "ENDE " ), which tells the user why it was not found.
  const std::optional<TableLineFault>& near_miss() const { return near_miss_; }

 private:
  std::size_t memory_bound_;
  std::optional<std::string> only_;
  AreaCodeIndex index_;
  std::size_t copied_bytes_ = 0;
  std::int64_t line_no_ = 0;
  std::size_t next_keyword_ = 0;
  std::int64_t keyword_line_[5] = {};
  std::optional<TableLineFault> near_miss_;
};

}  // namespace durvo

#endif  // DURVO_ZONES_AREA_CODE_INDEX_H_
