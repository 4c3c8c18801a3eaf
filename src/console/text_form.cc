/*
 * Converts UTF-8 text to ASCII or code page 437 through one table of letters, and counts the
 * columns a text fills in a given form.
 */
#include "console/text_form.h"

namespace durvo {
namespace {

struct Letter {
  std::string_view utf8;
  std::string_view ascii;
  std::string_view cp437;
};

constexpr Letter kLetters[] = {
    {"\xC3\xA4", "ae", "\x84"}, {"\xC3\xB6", "oe", "\x94"},
    {"\xC3\xBC", "ue", "\x81"}, {"\xC3\x84", "Ae", "\x8E"},
    {"\xC3\x96", "Oe", "\x99"}, {"\xC3\x9C", "Ue", "\x9A"},
    {"\xC3\x9F", "ss", "\xE1"}, {"\xE2\x80\xA6", "...", "..."},
};

}  // namespace

std::string InForm(std::string_view text, TextForm form) {
  if (form == TextForm::kUtf8) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Letter* found = nullptr;
    for (const Letter& letter : kLetters) {
      // Near the end substr returns fewer bytes, so a sequence cut short matches nothing and is
      // copied byte by byte.
      if (text.substr(i, letter.utf8.size()) == letter.utf8) {
        found = &letter;
        break;
      }
    }
    // Characters missing from the table keep their UTF-8 bytes in either form.
    if (found == nullptr) {
      out += text[i++];
      continue;
    }
    out += form == TextForm::kAscii ? found->ascii : found->cp437;
    i += found->utf8.size();
  }
  return out;
}

std::size_t ShownWidth(std::string_view text, TextForm form) {
  // One byte is one column here; in UTF-8 the three bytes E2 80 A6 count as one.
  if (form != TextForm::kUtf8) return text.size();
  std::size_t width = 0;
  for (const char c : text) {
    // Every byte but a UTF-8 continuation byte begins a character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace durvo
