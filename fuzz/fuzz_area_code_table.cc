// The zone lookup against an independent reading of the area-code table.
//
// Input: one control byte, then the area code up to the first LF, then the
// table text. A control byte with its top bit set puts free-text lines in
// front of the table, so that the program's 64 KiB read block ends the
// given number (0-127) of bytes into the table: line ends split across two
// blocks are where a block reader goes wrong.
//
// Every input is looked up twice: with the table copied into memory, and
// with a memory bound (from the control byte's low six bits) so small that
// the table goes over to being read from the file after a few lines, or at
// once.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "area_code_reference.h"
#include "base/destination_kind.h"
#include "base/zone_code.h"
#include "check.h"
#include "driver/area_code_file.h"
#include "driver/file_names.h"
#include "platform/file_system.h"
#include "scratch_directory.h"
#include "support/temp_dir.h"
#include "zones/look_up_zone.h"

namespace {

using durvo::fuzz::AreaCodeReference;
using durvo::fuzz::Fail;
using durvo::fuzz::Visible;

constexpr std::size_t kReadBlock = 1 << 16;
// Characters of a filler line, its LF included.
constexpr std::size_t kFillerLine = 100;
// No zone the lookup can give: a lookup that must leave the zone alone
// leaves this.
constexpr auto kSentinel = static_cast<durvo::ZoneCode>(0x5A5A);
// Lookups per table beyond the given area code: one per distinct line. A
// table read from the file costs a pass over it for each, and a padded one
// is 64 KiB long.
constexpr std::size_t kMaxCopiedLookups = 256;
constexpr std::size_t kMaxStreamedLookups = 24;
constexpr std::size_t kMaxStreamedPaddedLookups = 4;

// Lines of '-' ending in LF, `size` bytes in all.
std::string Filler(std::size_t size) {
  std::string filler;
  filler.reserve(size);
  while (filler.size() < size) {
    const std::size_t line = std::min(kFillerLine, size - filler.size());
    filler.append(line - 1, '-');
    filler += '\n';
  }
  return filler;
}

struct Input {
  std::string area_code;
  std::string table;
  std::size_t small_memory_bound = 0;
  bool padded = false;
};

Input Parse(std::string_view data) {
  Input input;
  if (data.empty()) return input;
  const auto control = static_cast<unsigned char>(data[0]);
  data.remove_prefix(1);
  const std::size_t code_end = data.find('\n');
  input.area_code = data.substr(0, code_end);
  const std::string_view table = code_end == std::string_view::npos
                                     ? std::string_view()
                                     : data.substr(code_end + 1);
  input.padded = (control & 0x80) != 0;
  if (input.padded) input.table = Filler(kReadBlock - (control & 0x7f));
  input.small_memory_bound = (control & 0x3fu) * 64;
  input.table += table;
  return input;
}

void CheckStopMessage(const durvo::Status& stopped,
                      const AreaCodeReference& reference) {
  if (stopped.kind() != durvo::Status::Kind::kBadData) {
    Fail("the table failed otherwise than by its keywords", stopped.file());
  }
  const std::size_t missing = *reference.missing_keyword();
  const std::string keyword =
      "\"" + std::string(AreaCodeReference::kKeywords[missing]) + "\"";
  const std::string_view message = stopped.message();
  const std::string expected_start =
      "Fehler in der Datei " + std::string(durvo::kConfigFileName) + ": " +
      (missing == 0
           ? "die Zeile " + keyword
           : "nach der Zeile \"" +
                 std::string(AreaCodeReference::kKeywords[missing - 1]) +
                 "\" fehlt die Zeile " + keyword);
  if (!message.starts_with(expected_start)) {
    Fail("message does not name the first missing keyword",
         Visible(message) + " expected to begin " + Visible(expected_start));
  }
}

// Looks `area_code` up as a domestic call; true when the table was refused.
bool LookUpDomestic(durvo::AreaCodeFile& table, std::string_view area_code,
                    const AreaCodeReference& reference) {
  const durvo::AreaCodeIndex* index = nullptr;
  if (const durvo::Status read = table.IndexFor(area_code, index); !read.ok()) {
    if (!reference.missing_keyword())
      Fail("complete table refused", read.message());
    CheckStopMessage(read, reference);
    return true;
  }
  const std::optional<durvo::ZoneCode> zone =
      durvo::LookUpZone(durvo::kDomestic, area_code, *index);
  if (reference.missing_keyword()) Fail("incomplete table accepted");
  // No zone assigned: the call keeps the one before, here the sentinel.
  const std::uint16_t found = zone.value_or(kSentinel);
  const std::uint16_t expected = reference.Zone(area_code, kSentinel);
  if (found != expected) {
    Fail("zone " + std::to_string(found) + " instead of " +
             std::to_string(expected),
         "area code " + Visible(area_code));
  }
  return false;
}

void CheckTable(const Input& input, const AreaCodeReference& reference,
                std::size_t memory_bound) {
  durvo::AreaCodeFile table(
      durvo::FileSystem::Default(), std::string(durvo::kConfigFileName),
      durvo::AreaCodeFile::kDefaultCheckInterval, memory_bound);
  const durvo::Status checked = table.Refresh();
  const bool refused = !checked.ok();
  if (refused && reference.missing_keyword()) {
    CheckStopMessage(checked, reference);
  }
  if (refused != reference.missing_keyword().has_value()) {
    Fail(refused ? "start-up check refused a complete table"
                 : "start-up check passed an incomplete table");
  }

  // A foreign number never consults the table, whole or not.
  if (durvo::LookUpZone(durvo::kForeign, input.area_code, table.index()) !=
      durvo::kAusland) {
    Fail("foreign call not given zone 6");
  }

  if (LookUpDomestic(table, input.area_code, reference)) return;
  std::size_t max_lookups = kMaxCopiedLookups;
  if (table.streaming()) {
    max_lookups =
        input.padded ? kMaxStreamedPaddedLookups : kMaxStreamedLookups;
  }
  // Every text of the table as an area code: keywords, repeats, free text
  // and the lines behind ENDE, which must all count as missing.
  std::set<std::string_view> looked_up;
  for (const std::string& line : reference.lines()) {
    if (looked_up.size() >= max_lookups) break;
    if (!looked_up.insert(line).second) continue;
    LookUpDomestic(table, line, reference);
  }
}

void CheckInput(const Input& input) {
  durvo::testing::WriteFile(durvo::kConfigFileName, input.table);
  // A table modified moments ago is compared line by line at every check,
  // in case a rewrite hid within one tick of the file clock. That is worth
  // fuzzing on small tables; a padded one is dated back, as an old table
  // would be, or each lookup would read 64 KiB twice.
  if (input.padded) {
    std::filesystem::last_write_time(
        durvo::kConfigFileName,
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  const AreaCodeReference reference(input.table);
  CheckTable(input, reference, durvo::AreaCodeIndex::kDefaultMemoryBound);
  CheckTable(input, reference, input.small_memory_bound);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const durvo::fuzz::InScratchDirectory in_scratch;
  try {
    CheckInput(
        Parse(std::string_view(reinterpret_cast<const char*>(data), size)));
  } catch (const std::exception& error) {
    Fail("exception out of the lookup", error.what());
  }
  return 0;
}
