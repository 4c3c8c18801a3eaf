#include "log/mailer_log.h"

namespace durvo {

bool LooksLikeMailerLog(std::string_view head) {
  while (!head.empty()) {
    const std::size_t end = head.find_first_of("\r\n");
    if (extract_calls_detail::EventOf(head.substr(0, end)) !=
        extract_calls_detail::Event::kOther) {
      return true;
    }
    if (end == std::string_view::npos) break;
    head.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace durvo
