#ifndef DURVO_CONSOLE_CP437_H_
#define DURVO_CONSOLE_CP437_H_

#include <string>
#include <string_view>

namespace durvo {

// The program's texts are bytes of the PC code page 437. For a terminal
// every byte becomes a visible character, so that no control byte in a log
// line can drive the terminal.

// UTF-8 for a terminal whose character set is UTF-8: each byte as its
// code page 437 glyph (control bytes as the PC showed them: a smiley, a
// note, an arrow).
std::string Cp437ToUtf8(std::string_view bytes);
// The same, appended to `out`: a caller that converts a text for every
// call keeps one buffer for it instead of a new string each time.
void AppendCp437AsUtf8(std::string_view bytes, std::string& out);

// The same glyphs as UTF-16, for consoles that take wide text (Windows):
// one code unit per byte, since every glyph lies in the Basic Multilingual
// Plane.
std::u16string Cp437ToUtf16(std::string_view bytes);
void AppendCp437AsUtf16(std::string_view bytes, std::u16string& out);

// For any other terminal: bytes unchanged, except that C0 and C1 control
// bytes and DEL become '?'.
std::string WithoutControlBytes(std::string_view bytes);
void AppendWithoutControlBytes(std::string_view bytes, std::string& out);

}  // namespace durvo

#endif  // DURVO_CONSOLE_CP437_H_
