#include "console/text_form.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/messages.h"

namespace durvo {
namespace {

TEST(TextFormTest, OwnWordsInEachForm) {
  const struct {
    std::string text;
    std::string ascii;
    std::string cp437;
    std::size_t utf8_width;
    std::size_t cp437_width;
  } cases[] = {
      {"lässt", "laesst", "l\x84sst", 5, 5},
      {"Übersicht für Größe", "Uebersicht fuer Groesse",
       "\x9A"
       "bersicht f\x81r Gr\x94\xE1"
       "e",
       19, 19},
      // Code page 437 has no ellipsis.
      {"Zeilen 1, 2, 3, …", "Zeilen 1, 2, 3, ...", "Zeilen 1, 2, 3, ...", 17,
       19},
      {"plain", "plain", "plain", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(InForm(c.text, TextForm::kUtf8), c.text);
    EXPECT_EQ(InForm(c.text, TextForm::kAscii), c.ascii);
    EXPECT_EQ(InForm(c.text, TextForm::kCp437), c.cp437);
    EXPECT_EQ(ShownWidth(c.text, TextForm::kUtf8), c.utf8_width);
    EXPECT_EQ(ShownWidth(c.cp437, TextForm::kCp437), c.cp437_width);
  }
}

// Only the tool's own words change form: what a message quotes (a file
// name, an argument) keeps its bytes, and still cannot drive a terminal.
TEST(TextFormTest, QuotedDataKeepsItsBytes) {
  const std::string name = "M\xC3\xA4rz\x1b[2J.log";
  for (const TextForm form : {TextForm::kAscii, TextForm::kUtf8}) {
    std::ostringstream out;
    Messages(out, /*utf8=*/false, form)
        .Line("die Logdatei " + Quoted(name) + " lässt sich nicht lesen.");
    EXPECT_EQ(out.str(), "die Logdatei M\xC3\xA4rz?[2J.log " +
                             InForm("lässt", form) +
                             " sich nicht lesen.\n");
  }
}

}  // namespace
}  // namespace durvo
