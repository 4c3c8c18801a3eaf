#include "console/messages.h"

#include <ostream>

#include "console/cp437.h"

namespace durvo {
namespace {

// The length of the UTF-8 sequence of two to four bytes that starts `text`
// and encodes no control character, or 0.
std::size_t PrintableUtf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  unsigned smallest = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2;
    smallest = 0xA0;  // U+0080 to U+009F are the C1 controls
  } else if ((first & 0xF0) == 0xE0) {
    length = 3;
    smallest = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4;
    smallest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  unsigned code = first & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) ||
      code > 0x10FFFF) {
    return 0;
  }
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    if (const std::size_t length = PrintableUtf8Length(text); length > 0) {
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
