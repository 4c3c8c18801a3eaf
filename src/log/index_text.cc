#include "log/index_text.h"

#include <array>

#include "base/line_columns.h"
#include "log/log_columns.h"

namespace durvo {
namespace {

// The event each of a record's first three lines begins with; the fourth
// may be any line, the last of a log that ended early.
constexpr std::array<std::string_view, 3> kRecordEvents = {
    "Mailing", "Dialling", "Connected"};

// Whether `line`, the `slot`-th of its record, is what that slot holds; a
// `cut` line need only begin so.
bool FitsSlot(std::string_view line, std::size_t slot, bool cut) {
  if (slot >= kRecordEvents.size()) return true;
  const std::string_view event = kRecordEvents[slot];
  const std::string_view shown =
      Columns(line, log_columns::kEvent, event.size());
  return cut ? event.starts_with(shown) : shown == event;
}

}  // namespace

bool LooksLikeIndex(std::string_view head, bool whole) {
  for (std::size_t slot = 0; !head.empty(); slot = (slot + 1) % 4) {
    const std::size_t end = head.find('\n');
    if (end == std::string_view::npos) {
      return !whole && FitsSlot(head, slot, /*cut=*/true);
    }
    std::string_view line = head.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!FitsSlot(line, slot, /*cut=*/false)) return false;
    head.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace durvo
