#include "console/messages.h"

#include <ostream>

#include "base/utf8.h"
#include "console/cp437.h"

namespace durvo {

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    std::uint32_t code = 0;
    if (const std::size_t length = Utf8Sequence(text, code);
        length > 1 && !IsControlCharacter(code)) {
      shown.append(text.substr(0, length));
      text.remove_prefix(length);
      continue;
    }
    const auto byte = static_cast<unsigned char>(text.front());
    shown += byte < 0x20 || (byte >= 0x7F && byte < 0xA0) ? '?' : text.front();
    text.remove_prefix(1);
  }
  return shown;
}

void Messages::Line(std::string_view text) { out_ << Printable(text) << '\n'; }

std::string Messages::LogText(std::string_view bytes) const {
  return utf8_ ? Cp437ToUtf8(bytes) : WithoutControlBytes(bytes);
}

void Messages::Flush() { out_.flush(); }

}  // namespace durvo
