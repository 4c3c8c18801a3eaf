#include "output/html_text.h"

#include "base/number_text.h"
#include "console/cp437.h"

namespace durvo {
namespace {

// The length of the UTF-8 sequence that starts `text`, or 0 when it is no
// valid one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  unsigned smallest = 0;
  if (first < 0x80) return 1;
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
  unsigned code = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points beyond Unicode are not text.
  if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) ||
      code > 0x10FFFF) {
    return 0;
  }
  return length;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, two bytes in
// UTF-8): none of them is text a reader should get.
bool IsControl(std::string_view sequence) {
  const auto first = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return first < 0x20 || first == 0x7F;
  return sequence.size() == 2 && first == 0xC2 &&
         static_cast<unsigned char>(sequence[1]) < 0xA0;
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string LogText(std::string_view bytes) {
  return Escaped(Cp437ToUtf8(bytes));
}

std::string ForeignText(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    const std::size_t length = Utf8Length(bytes);
    if (length == 0 || IsControl(bytes.substr(0, length))) {
      text += "\xEF\xBF\xBD";  // U+FFFD; control characters too
    } else {
      text.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length == 0 ? 1 : length);
  }
  return Escaped(text);
}

std::string GermanAmount(double value) {
  std::string text(NumberText(value, 0, 2).view());
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text[point] = ',';
  }
  return text;
}

}  // namespace durvo
