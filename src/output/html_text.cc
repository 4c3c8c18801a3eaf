/*
 * Makes text fit to be joined to markup: LogText and ForeignText first produce UTF-8 and then pass
 * it to Escaped. Escaping comes last and once, since a second pass would show the references
 * themselves to the reader.
 */
#include "output/html_text.h"

#include "base/number_text.h"
#include "base/utf8.h"
#include "console/cp437.h"

namespace durvo {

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
    std::uint32_t code = 0;
    const std::size_t length = Utf8Sequence(bytes, code);
    // Length 0 means no valid sequence starts here. One byte is replaced and skipped, so the loop
    // ends for any input and decoding resumes at the next byte.
    if (length == 0 || IsControlCharacter(code)) {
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
