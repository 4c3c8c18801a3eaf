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
    // A C1 control in UTF-8 goes whole: its lead byte alone would be no
    // text at all.
    if (const std::size_t length = Utf8Sequence(text, code); length > 1) {
      if (IsControlCharacter(code)) {
        shown += '?';
      } else {
        shown.append(text.substr(0, length));
      }
      text.remove_prefix(length);
      continue;
    }
    const auto byte = static_cast<unsigned char>(text.front());
    shown += byte < 0x20 || (byte >= 0x7F && byte < 0xA0) ? '?' : text.front();
    text.remove_prefix(1);
  }
  return shown;
}

// Control characters go first: code page 437's umlauts are bytes that
// Printable would take for C1 controls.
void Messages::Line(std::string_view text) {
  std::string line;
  while (!text.empty()) {
    const std::size_t start = text.find(kQuoteStart);
    line += InForm(Printable(text.substr(0, start)), own_form_);
    // Without a further marker, substr has already taken all that was left.
    if (start == std::string_view::npos) break;
    text.remove_prefix(start + 1);
    const std::size_t end = text.find(kQuoteEnd);
    line += Printable(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  out_ << line << '\n';
}

std::string Messages::LogText(std::string_view bytes) const {
  return Quoted(utf8_ ? Cp437ToUtf8(bytes) : WithoutControlBytes(bytes));
}

void Messages::Flush() { out_.flush(); }

}  // namespace durvo
