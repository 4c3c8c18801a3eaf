#include "console/messages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace durvo {
namespace {

// Whatever a message quotes leaves the filter as text a terminal shows:
// valid UTF-8 stays valid, and a control character, in a byte or in a
// UTF-8 sequence, becomes one '?', never a lead byte with a '?' behind it.
TEST(MessagesTest, PrintableShowsEveryControlAsOneQuestionMark) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"DEL, U+007F", "a\x7Fz", "a?z"},
      {"U+0080, the first C1", "a\xC2\x80z", "a?z"},
      {"U+009B, a CSI in UTF-8", "\xC2\x9B[2J", "?[2J"},
      {"U+009F, the last C1", "a\xC2\x9Fz", "a?z"},
      {"U+00A0 is no control", "a\xC2\xA0z", "a\xC2\xA0z"},
      {"umlauts and an ellipsis", "M\xC3\xA4rz \xE2\x80\xA6",
       "M\xC3\xA4rz \xE2\x80\xA6"},
      {"C1 bytes of no sequence", "\x85\x9B", "??"},
      {"Latin-1 from 0xA0 on", "K\xF6ln", "K\xF6ln"},
      {"a lone lead byte at the end", "x\xC2", "x\xC2"},
      {"a lead byte before no continuation", "\xC2Z", "\xC2Z"},
      {"a lead byte before a C1 sequence", "\xC2\xC2\x85", "\xC2?"},
      {"a sequence cut short", "\xE2\x80", "\xE2?"},
      {"an overlong NUL", "\xC0\x80", "\xC0?"},
      {"C0 controls", "a\x1b]0;x\x07\r\n", "a?]0;x???"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Printable(c.text), c.shown);
  }
}

TEST(MessagesTest, AQuotedNameWithAC1CharacterStaysValidUtf8) {
  std::ostringstream out;
  Messages(out, /*utf8=*/true, TextForm::kUtf8)
      .Line("die Logdatei " + Quoted("a\xC2\x85z.log") + " fehlt.");
  EXPECT_EQ(out.str(), "die Logdatei a?z.log fehlt.\n");
}

}  // namespace
}  // namespace durvo
