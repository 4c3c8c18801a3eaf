#include "zones/area_code_table.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// What one copied line costs besides its text: the hash node, its string
// and the bucket, as the standard library lays them out.
constexpr std::size_t kBytesPerCopiedLine = 96;

std::int64_t FileClockNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::filesystem::file_time_type::clock::now().time_since_epoch())
      .count();
}

// FNV-1a over the lines, each ended by a byte no line holds.
class LineDigest {
 public:
  void Add(std::string_view line) {
    for (char c : line) Mix(static_cast<unsigned char>(c));
    Mix('\n');
  }
  std::uint64_t value() const { return value_; }

 private:
  void Mix(unsigned char byte) { value_ = (value_ ^ byte) * 0x100000001b3; }
  std::uint64_t value_ = 0xcbf29ce484222325;
};

struct KeywordScan {
  KeywordLines lines;
  std::optional<std::size_t> missing;  // the first keyword the file lacks
};

// Reads the open `file` line by line up to "ENDE", each line cut to 120
// characters and handed to `visit` with its number, and finds the keyword
// lines on the way. Each keyword is looked for from the line after the one
// before, so a keyword above its turn is an ordinary line.
template <typename Visit>
KeywordScan ScanToEnde(TextFile& file, Visit visit) {
  std::array<std::int64_t, kKeywords.size()> keyword_line{};
  std::int64_t line_no = 0;
  std::size_t next = 0;
  while (next < kKeywords.size()) {
    // Without this test a table short of a keyword would be read for ever.
    if (file.AtEnd()) return {{}, next};
    const BoundedString<120> ConfigLine = file.ReadLine();
    ++line_no;
    visit(ConfigLine.view(), line_no);
    if (ConfigLine == kKeywords[next]) keyword_line[next++] = line_no;
  }
  return {{keyword_line[0], keyword_line[1], keyword_line[2], keyword_line[3],
           keyword_line[4]},
          std::nullopt};
}

}  // namespace

void AreaCodeTable::Refresh() {
  if (key_ &&
      std::chrono::steady_clock::now() - last_check_end_ < check_interval_) {
    return;
  }
  Check();
  last_check_end_ = std::chrono::steady_clock::now();
}

void AreaCodeTable::Check() {
  // The key is taken before the file is read: should the file change in
  // between, the stored key is the older one and the next check reads again.
  const FileIdentity key = IdentifyFile(file_.file_system(), file_.path());
  if (key_ == key) {
    // Unchanged, down to its permissions: the copy still answers as the
    // file would, unless a rewrite hid in the tick of its last write.
    if (!content_check_due_ ||
        FileClockNow() < key.modified_nanoseconds + racy_window_.count()) {
      return;
    }
    content_check_due_ = false;
    if (ContentUnchanged()) return;
  }
  key_.reset();
  const std::int64_t loaded_at = FileClockNow();
  file_.OpenForReading();  // an unreadable file ends the run
  const std::optional<std::size_t> missing = Load();
  file_.Close();
  if (missing) throw RunAbort(MissingKeywordMessage(file_.path(), *missing));
  key_ = key;
  content_check_due_ =
      key.modified_nanoseconds + racy_window_.count() > loaded_at;
}

bool AreaCodeTable::ContentUnchanged() {
  file_.OpenForReading();
  LineDigest digest;
  const KeywordScan scan = ScanToEnde(
      file_, [&](std::string_view line, std::int64_t) { digest.Add(line); });
  file_.Close();
  return !scan.missing && digest.value() == digest_;
}

std::optional<std::size_t> AreaCodeTable::Load() {
  first_line_of_.clear();
  streaming_ = false;
  LineDigest digest;
  std::size_t copied_bytes = 0;
  const KeywordScan scan =
      ScanToEnde(file_, [&](std::string_view line, std::int64_t line_no) {
        digest.Add(line);
        // Every line up to "ENDE" is searched, keywords and free text
        // included; the first occurrence of a text is the one that counts.
        if (streaming_ ||
            !first_line_of_.try_emplace(std::string(line), line_no).second) {
          return;
        }
        copied_bytes += line.size() + kBytesPerCopiedLine;
        if (copied_bytes > memory_bound_) {
          streaming_ = true;
          first_line_of_ = {};  // gives the memory back
        }
      });
  if (scan.missing) return scan.missing;
  keyword_lines_ = scan.lines;
  digest_ = digest.value();
  return std::nullopt;
}

AreaCodeTable::Match AreaCodeTable::LookUp(std::string_view area_code) {
  // Compared as a call record holds it, and as the table's lines are read:
  // at most 120 characters.
  const BoundedString<120> wanted = area_code;
  if (streaming_) return LookUpInFile(wanted);
  const auto found = first_line_of_.find(wanted.view());
  return {keyword_lines_, found == first_line_of_.end()
                              ? keyword_lines_.EndeLineNo + 1
                              : found->second};
}

AreaCodeTable::Match AreaCodeTable::LookUpInFile(
    const BoundedString<120>& wanted) {
  std::optional<std::int64_t> match;
  file_.OpenForReading();
  const KeywordScan scan =
      ScanToEnde(file_, [&](std::string_view line, std::int64_t line_no) {
        if (!match && line == wanted.view()) match = line_no;
      });
  file_.Close();
  if (scan.missing) {
    throw RunAbort(MissingKeywordMessage(file_.path(), *scan.missing));
  }
  return {scan.lines, match.value_or(scan.lines.EndeLineNo + 1)};
}

}  // namespace durvo
