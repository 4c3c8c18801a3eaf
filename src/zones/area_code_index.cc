#include "zones/area_code_index.h"

#include <algorithm>
#include <array>

#include "base/bounded_string.h"
#include "base/digits.h"

namespace durvo {
namespace {

constexpr std::array<std::string_view, 5> kKeywords = {"CITY", "R50", "R200",
                                                       "FERN", "ENDE"};

// A UTF-8 byte order mark, which some editors put at a file's start; it is
// no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The keyword `word` spells in letters of either case, or empty.
std::string_view KeywordSpelt(std::string_view word) {
  for (const std::string_view keyword : kKeywords) {
    if (word.size() != keyword.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      const char c = word[i];
      same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) ==
             keyword[i];
    }
    if (same) return keyword;
  }
  return {};
}

// FNV-1a over the lines, each ended by a byte no line holds.
constexpr std::uint64_t kDigestStart = 0xcbf29ce484222325;
std::uint64_t AddToDigest(std::uint64_t digest, std::string_view line) {
  const auto mix = [&](unsigned char byte) {
    digest = (digest ^ byte) * 0x100000001b3;
  };
  for (char c : line) mix(static_cast<unsigned char>(c));
  mix('\n');
  return digest;
}

// Names the first keyword that the table lacks, and the one after which it
// was looked for: a keyword above its predecessor is as good as missing.
std::string MissingKeywordMessage(const std::string& path,
                                  std::size_t missing) {
  std::string message = "Fehler in der Datei " + path + ": ";
  if (missing == 0) {
    message += "die Zeile \"";
  } else {
    message += "nach der Zeile \"";
    message += kKeywords[missing - 1];
    message += "\" fehlt die Zeile \"";
  }
  message += kKeywords[missing];
  message += missing == 0 ? "\" fehlt." : "\".";
  message +=
      " Noetig sind die Zeilen CITY, R50, R200, FERN und ENDE in dieser "
      "Reihenfolge, jede allein in ihrer Zeile.";
  return message;
}

}  // namespace

std::optional<TableLineFault> FaultOfLine(std::string_view line,
                                          std::int64_t line_no) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size()) return std::nullopt;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string_view before = line.substr(0, start);
  const std::string_view word = line.substr(start, end - start);
  const std::string_view after = line.substr(end);
  TableLineFault fault;
  fault.line_no = line_no;
  fault.word = word;
  const auto count = [](std::string_view text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
  };
  fault.blanks_before = count(before, ' ');
  fault.tabs_before = count(before, '\t');
  if (after.find_first_not_of(" \t") != std::string_view::npos) {
    fault.text_after = true;
  } else {
    fault.blanks_after = count(after, ' ');
    fault.tabs_after = count(after, '\t');
  }
  const std::string_view keyword = KeywordSpelt(word);
  if (keyword != word) fault.keyword = keyword;
  if (before.empty() && after.empty() && fault.keyword.empty()) {
    return std::nullopt;
  }
  return fault;
}

AreaCodeIndexBuilder::AreaCodeIndexBuilder(std::size_t memory_bound,
                                           std::optional<std::string_view> only)
    : memory_bound_(memory_bound) {
  if (only) only_ = std::string(BoundedString<120>(*only).view());
  index_.digest_ = kDigestStart;
}

bool AreaCodeIndexBuilder::Add(std::string_view whole_line) {
  if (next_keyword_ == kKeywords.size()) return true;
  if (line_no_ == 0 && whole_line.starts_with(kByteOrderMark)) {
    whole_line.remove_prefix(kByteOrderMark.size());
  }
  const std::string_view ConfigLine = whole_line.substr(0, 120);
  ++line_no_;
  index_.digest_ = AddToDigest(index_.digest_, ConfigLine);
  // The first occurrence of a text is the one that counts.
  if (only_ ? ConfigLine == *only_ : index_.complete_) {
    if (index_.first_line_of_.try_emplace(std::string(ConfigLine), line_no_)
            .second &&
        !only_) {
      copied_bytes_ += ConfigLine.size() + AreaCodeIndex::kBytesPerCopiedLine;
      if (copied_bytes_ > memory_bound_) {
        index_.complete_ = false;
        index_.first_line_of_ = {};  // gives the memory back
      }
    }
  }
  // Each keyword is looked for from the line after the one before, so a
  // keyword above its turn is an ordinary line.
  if (ConfigLine == kKeywords[next_keyword_]) {
    keyword_line_[next_keyword_++] = line_no_;
    near_miss_.reset();
    return next_keyword_ == kKeywords.size();
  }
  // Free text in front of CITY is the user's to write as they like; from
  // there on every line is an area code, or the keyword looked for.
  const std::optional<TableLineFault> fault = FaultOfLine(ConfigLine, line_no_);
  if (!fault) {
    // A line under CITY of digits alone is one of the caller's own codes.
    if (next_keyword_ == 1 && !ConfigLine.empty() && ConfigLine.size() <= 8 &&
        IsDigits(ConfigLine) &&
        index_.city_codes_named_ < AreaCodeIndex::kCityCodesKept) {
      index_.city_codes_[index_.city_codes_named_++] = ConfigLine;
    }
    return false;
  }
  if (next_keyword_ > 0) index_.faults_.Add(*fault);
  if (!near_miss_ &&
      (fault->keyword.empty() ? fault->word.view() : fault->keyword) ==
          kKeywords[next_keyword_]) {
    near_miss_ = fault;
  }
  return false;
}

Status AreaCodeIndexBuilder::Finish(const std::string& path,
                                    AreaCodeIndex& index) {
  if (next_keyword_ < kKeywords.size()) {
    return Status::BadData(MissingKeywordMessage(path, next_keyword_));
  }
  index_.keyword_lines_ = {keyword_line_[0], keyword_line_[1], keyword_line_[2],
                           keyword_line_[3], keyword_line_[4]};
  if (only_) index_.complete_ = false;
  index = std::move(index_);
  return Status::Ok();
}

AreaCodeIndex::Match AreaCodeIndex::LookUp(std::string_view area_code) const {
  // Compared as a call record holds it, and as the table's lines are read:
  // at most 120 characters.
  const std::string_view wanted = area_code.substr(0, 120);
  const auto found = first_line_of_.find(wanted);
  return {keyword_lines_, found == first_line_of_.end()
                              ? keyword_lines_.EndeLineNo + 1
                              : found->second};
}

}  // namespace durvo
