#ifndef DURVO_BASE_UTF8_H_
#define DURVO_BASE_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace durvo {

// The length of the UTF-8 sequence that starts `text`, with its code point
// in `code`, or 0 when it is no valid one: overlong forms, surrogates and
// code points beyond Unicode are not text. Paths and arguments are bytes of
// no known encoding; where they are UTF-8, they are shown as such.
inline std::size_t Utf8Sequence(std::string_view text, std::uint32_t& code) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  std::uint32_t smallest = 0;
  if (first < 0x80) {
    code = first;
    return 1;
  }
  if ((first & 0xE0) == 0xC0) {
    length = 2;
    smallest = 0x80;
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
  code = first & (0x7Fu >> length);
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

// Whether `code` is a control character: C0, DEL or C1.
inline bool IsControlCharacter(std::uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace durvo

#endif  // DURVO_BASE_UTF8_H_
