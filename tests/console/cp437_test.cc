/*
 * Checks the conversion of code page 437 bytes to UTF-16, first on chosen characters and then over
 * all 256 byte values. AllBytes puts each byte at the index equal to its value, so a position in
 * the result names the byte it came from. Utf8Of encodes that result independently, to compare it
 * with Cp437ToUtf8.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace durvo {
namespace {

std::string AllBytes() {
  std::string bytes;
  // The counter is an int because a char cannot reach 256 to end the loop.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// UTF-8 of one UTF-16 code unit outside the surrogate range, written out
// here so that the two conversions are compared, not one with itself.
std::string Utf8Of(char16_t unit) {
  const auto u = static_cast<unsigned>(unit);
  std::string out;
  // One byte holds 7 bits, two hold 11 and three hold 16. U+00E4 takes two: 0xC3 from its upper
  // bits and 0xA4 from the lower six.
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

TEST(Cp437Test, Utf16ShowsControlBytesAsThePcGlyphs) {
  // The length is given because the text begins with a zero byte, which would otherwise end it at
  // once.
  const std::string hostile("\0\x01\x07\x0a\x0d\x1b\x7f", 7);
  EXPECT_EQ(Cp437ToUtf16(hostile),
            u" \u263A\u2022\u25D9\u266A\u2190\u2302");
}

TEST(Cp437Test, Utf16ShowsUmlautsAndUpperHalf) {
  EXPECT_EQ(Cp437ToUtf16("Gew\x84hlte \x8e\x94\x81\xe1 \x9b\xb3\xfe\xff"),
            u"Gew\u00E4hlte \u00C4\u00F6\u00FC\u00DF \u00A2\u2502\u25A0\u00A0");
}

TEST(Cp437Test, Utf16KeepsPrintableAsciiAndOneUnitPerByte) {
  std::string ascii;
  std::u16string expected;
  for (char c = ' '; c <= '~'; ++c) {
    ascii += c;
    expected += static_cast<char16_t>(c);
  }
  EXPECT_EQ(Cp437ToUtf16(ascii), expected);
  EXPECT_EQ(Cp437ToUtf16(AllBytes()).size(), 256u);
  EXPECT_EQ(Cp437ToUtf16(""), u"");
}

TEST(Cp437Test, Utf16HasNoControlsAndADistinctGlyphForEveryByte) {
  const std::u16string wide = Cp437ToUtf16(AllBytes());
  std::set<char16_t> seen;
  // Starts at 1 because byte 0 and byte 0x20 both give a blank. Byte 0xFF is no repeat, as it
  // gives the no-break space U+00A0.
  for (std::size_t b = 1; b < wide.size(); ++b) {
    const char16_t unit = wide[b];
    EXPECT_FALSE(unit < 0x20 || (unit >= 0x7F && unit < 0xA0))
        << "byte " << b << " reaches the console as a control";
    EXPECT_FALSE(unit >= 0xD800 && unit < 0xE000) << "byte " << b;
    EXPECT_TRUE(seen.insert(unit).second) << "byte " << b << " repeats a glyph";
  }
  EXPECT_EQ(wide[0], u' ');  // byte 0 as a blank, like the PC showed it
}

TEST(Cp437Test, Utf16AndUtf8ShowTheSameGlyphs) {
  const std::string bytes = AllBytes();
  const std::u16string wide = Cp437ToUtf16(bytes);
  // Must hold before the loop, which uses one index for both strings.
  ASSERT_EQ(wide.size(), bytes.size());
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    EXPECT_EQ(Utf8Of(wide[b]), Cp437ToUtf8(bytes.substr(b, 1))) << "byte " << b;
  }
}

}  // namespace
}  // namespace durvo
