#include "console/terminal_console.h"

#include <array>
#include <istream>
#include <ostream>
#include <string>

#include "console/cp437.h"

namespace durvo {
namespace {

// SGR foreground codes of the 16 PC palette colours, which order blue and
// red the other way round from ANSI.
constexpr std::array<int, 16> kAnsiForeground = {
    30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

}  // namespace

TerminalConsole::~TerminalConsole() {
  if (coloured_) out_ << "\x1b[39m";
  out_.flush();
}

void TerminalConsole::Clear() {
  if (clears_) out_ << "\x1b[2J\x1b[H";
}

void TerminalConsole::SetColour(int colour) {
  if (colour < 0 || colour >= static_cast<int>(kAnsiForeground.size())) return;
  out_ << "\x1b[" << kAnsiForeground[static_cast<std::size_t>(colour)] << 'm';
  coloured_ = true;
}

void TerminalConsole::MoveToColumn(int column) {
  out_ << "\x1b[" << (column > 1 ? column : 1) << 'G';
}

void TerminalConsole::Write(std::string_view text) {
  shown_.clear();
  if (utf8_) {
    AppendCp437AsUtf8(text, shown_);
  } else {
    AppendWithoutControlBytes(text, shown_);
  }
  out_ << shown_;
}

void TerminalConsole::ShowEnterHint() {
  // Without it the finished run looks hung.
  Write("Ende mit der Eingabetaste.");
}

void TerminalConsole::EndLine() {
  out_ << "\r\n";
  out_.flush();  // the listing appears as the run goes
}

}  // namespace durvo
