#include "console/plain_console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace durvo {
namespace {

TEST(PlainConsoleTest, ShowsWhatTheScreenShows) {
  std::ostringstream out;
  std::istringstream in;
  {
    PlainConsole console(out, in);
    console.Clear();
    console.SetColour(kMagenta);
    console.Write("Donnerstag");
    console.MoveToColumn(9);  // overwrites the tenth and eleventh characters
    console.Write(" Dauer");
    console.EndLine();
    console.Write("ab");
    console.MoveToColumn(5);  // pads a shorter row
    console.Write("c");
    console.EndLine();
    console.MoveToColumn(1);
    console.Write("x");
    console.MoveToColumn(1);
    console.Write("y");
    console.EndLine();
    console.Write(std::string("\x1b[2J\x84", 5));  // bytes go out unchanged
    console.EndLine();
    console.Write("unfinished");
  }
  EXPECT_EQ(out.str(), std::string("Donnerst Dauer\nab  c\ny\n\x1b[2J\x84\nunfinished", 39));
}

// On a terminal every byte of a text is shown as a character, so that none
// can drive it; the end of a row is no byte of the text and still ends the
// line there.
TEST(PlainConsoleTest, TextBytesAreShownButRowsEndInLineEnds) {
  const struct {
    PlainConsole::Display display;
    std::string shown;
  } cases[] = {
      {PlainConsole::Display::kBytes, "K\x94ln\n\x1b  x\nzwei\nEnde"},
      // o umlaut, then the glyphs of LF and ESC.
      {PlainConsole::Display::kUtf8Glyphs,
       "K\xc3\xb6ln\xe2\x97\x99\xe2\x86\x90  x\nzwei\nEnde"},
      {PlainConsole::Display::kPrintable, "K?ln??  x\nzwei\nEnde"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.display));
    std::ostringstream out;
    std::istringstream in;
    {
      PlainConsole console(out, in, c.display);
      console.Write("K\x94ln\n\x1b");
      console.MoveToColumn(9);
      console.Write("x");
      console.EndLine();
      console.Write("zwei");
      console.EndLine();
      console.Write("Ende");  // unfinished: no line end of its own
    }
    EXPECT_EQ(out.str(), c.shown);
  }
}

// A file's name is no log bytes: to a file or a pipe its control
// characters go as '?', a UTF-8 name keeping its letters; on a screen it
// is shown as every text is.
TEST(PlainConsoleTest, ANameShowsNoControlCharacter) {
  const std::string name = "M\xC3\xA4rz\x1b]0;x\x07\r\n\xC2\x9B.log";
  const struct {
    PlainConsole::Display display;
    std::string shown;
  } cases[] = {
      {PlainConsole::Display::kBytes, "M\xC3\xA4rz?]0;x????.log: 1\n"},
      // A terminal that is not UTF-8 shows bytes, each control byte as '?'.
      {PlainConsole::Display::kPrintable, "M\xC3\xA4rz?]0;x???\xC2?.log: 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.display));
    std::ostringstream out;
    std::istringstream in;
    {
      PlainConsole console(out, in, c.display);
      console.WriteName(name);
      console.Write(": 1");
      console.EndLine();
    }
    EXPECT_EQ(out.str(), c.shown);
  }
}

// Output to a file or a pipe means nobody may be there to press Enter.
TEST(PlainConsoleTest, NeverWaitsForEnter) {
  std::ostringstream out;
  std::istringstream in("first\n");
  PlainConsole console(out, in);
  console.Write("shown");
  console.WaitForEnter();
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "first");  // nothing read
  EXPECT_EQ(out.str(), "");  // and no hint: the row is still unfinished
}

}  // namespace
}  // namespace durvo
