#include "zones/area_code_table.h"

#include <array>
#include <chrono>

#include "base/bounded_string.h"
#include "base/run_abort.h"

namespace durvo {
namespace {

constexpr std::array<std::string_view, 5> kKeywords = {"CITY", "R50", "R200",
                                                       "FERN", "ENDE"};

// Names the first keyword that the table lacks, and the one after which it
// was looked for: a keyword above its predecessor is as good as missing.
std::string MissingKeywordMessage(const std::string& path,
                                  std::size_t missing) {
  std::string message = "Fehler in der Datei ";
  message += path;
  message += ": ";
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

void AreaCodeTable::Refresh(TextFile& file) {
  // The key is taken before the file is read: should the file change in
  // between, the stored key is the older one and the next call reads again.
  const auto now = std::chrono::steady_clock::now();
  if (key_ && now - last_check_ < check_interval_) return;
  last_check_ = now;
  const FileIdentity key = IdentifyFile(file.path());
  // Unchanged, down to its permissions: the copy still answers as the file
  // would.
  if (key_ == key) return;
  key_.reset();
  file.OpenForReading();  // an unreadable file ends the run
  const std::optional<std::size_t> missing = Load(file);
  file.Close();
  if (missing) throw RunAbort(MissingKeywordMessage(file.path(), *missing));
  key_ = key;
}

std::optional<std::size_t> AreaCodeTable::Load(TextFile& file) {
  std::array<std::int64_t, kKeywords.size()> keyword_line{};
  first_line_of_.clear();
  std::int64_t line_no = 0;
  std::size_t next = 0;
  while (next < kKeywords.size()) {
    // Without this test a table short of a keyword would be read for ever.
    if (file.AtEnd()) return next;
    const BoundedString<120> ConfigLine = file.ReadLine();
    ++line_no;
    // Every line up to "ENDE" is searched, keywords and free text included;
    // the first occurrence of a text is the one that counts.
    first_line_of_.try_emplace(ConfigLine.str(), line_no);
    if (ConfigLine == kKeywords[next]) keyword_line[next++] = line_no;
  }
  keyword_lines_ = {keyword_line[0], keyword_line[1], keyword_line[2],
                    keyword_line[3], keyword_line[4]};
  return std::nullopt;
}

std::int64_t AreaCodeTable::MatchLineNo(std::string_view area_code) const {
  auto found = first_line_of_.find(area_code);
  if (found == first_line_of_.end()) return keyword_lines_.EndeLineNo + 1;
  return found->second;
}

}  // namespace durvo
