#include "console/terminal_console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace durvo {
namespace {

TEST(TerminalConsoleTest, AnsiSequencesForColoursAndMoves) {
  std::ostringstream out;
  std::istringstream in;
  {
    TerminalConsole console(out, in, /*utf8=*/true, /*waits_for_enter=*/true);
    console.Clear();
    console.SetColour(kGreen);
    console.SetColour(kMagenta);
    console.SetColour(kLightGrey);
    console.SetColour(kLightRed);
    console.SetColour(kWhite);
    console.MoveToColumn(9);
    console.EndLine();
  }
  EXPECT_EQ(out.str(),
            "\x1b[2J\x1b[H\x1b[32m\x1b[35m\x1b[37m\x1b[91m\x1b[97m\x1b[9G\r\n"
            "\x1b[39m");
}

TEST(TerminalConsoleTest, InputBytesNeverActAsControls) {
  const std::string hostile("a\x1b[2J\x84\x9b" "b\x07", 9);
  {
    std::ostringstream out;
    std::istringstream in;
    TerminalConsole console(out, in, /*utf8=*/true, /*waits_for_enter=*/true);
    console.Write(hostile);
    // ESC shows as the PC's left arrow, 0x84 as a-umlaut, 0x9B as the cent
    // sign, BEL as a bullet.
    EXPECT_EQ(out.str(), "a\u2190[2J\u00e4\u00a2b\u2022");
  }
  {
    std::ostringstream out;
    std::istringstream in;
    TerminalConsole console(out, in, /*utf8=*/false, /*waits_for_enter=*/true);
    console.Write(hostile);
    // 0x84 is a C1 control outside code page 437 terminals.
    EXPECT_EQ(out.str(), "a?[2J??b?");
  }
}

TEST(TerminalConsoleTest, WaitsForEnterOnlyWhenSomeoneCanPressIt) {
  {
    std::ostringstream out;
    std::istringstream in("first\nsecond\n");
    TerminalConsole console(out, in, /*utf8=*/true, /*waits_for_enter=*/true);
    console.WaitForEnter();
    EXPECT_EQ(out.str(), "Ende mit der Eingabetaste.");
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "second");  // one line consumed
    console.WaitForEnter();     // at the end of input: returns at once
    EXPECT_TRUE(in.eof());
  }
  {
    std::ostringstream out;
    std::istringstream in("first\n");
    TerminalConsole console(out, in, /*utf8=*/true, /*waits_for_enter=*/false);
    console.WaitForEnter();
    EXPECT_EQ(out.str(), "");
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "first");
  }
}

}  // namespace
}  // namespace durvo
