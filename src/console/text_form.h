#ifndef DURVO_CONSOLE_TEXT_FORM_H_
#define DURVO_CONSOLE_TEXT_FORM_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace durvo {

// How the tool's own German texts reach a screen or a file: with real
// umlauts where the other end shows them (UTF-8 where the locale's
// character set is UTF-8; code page 437 where each byte is shown as its
// PC glyph, as on the console), and in their ASCII forms elsewhere ("ä"
// as "ae"), which every terminal shows.
enum class TextForm { kAscii, kUtf8, kCp437 };

// `text`, the tool's own and written in UTF-8, in `form`. Only the letters
// German needs beyond ASCII, and the ellipsis, are changed.
std::string InForm(std::string_view text, TextForm form);

// The characters `text` takes on a screen, `text` being in `form`.
std::size_t ShownWidth(std::string_view text, TextForm form);

}  // namespace durvo

#endif  // DURVO_CONSOLE_TEXT_FORM_H_
