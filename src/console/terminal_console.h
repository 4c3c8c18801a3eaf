#ifndef DURVO_CONSOLE_TERMINAL_CONSOLE_H_
#define DURVO_CONSOLE_TERMINAL_CONSOLE_H_

#include <iosfwd>
#include <string>
#include <string_view>

#include "console/console.h"

namespace durvo {

// The console on a terminal: ANSI sequences for clearing, colours and
// cursor moves. Every text byte is shown as its code page 437 character,
// never as a control.
class TerminalConsole : public Console {
 public:
  // `waits_for_enter`: standard input is a terminal as well.
  // `clears`: whether Clear empties the screen; not where the coloured
  // listing goes to a pager (--color=always into a pipe).
  TerminalConsole(std::ostream& out, std::istream& in, bool utf8,
                  bool waits_for_enter, bool clears = true)
      : Console(out, in, waits_for_enter), utf8_(utf8), clears_(clears) {}
  ~TerminalConsole() override;  // gives the terminal its own colours back

  void Clear() override;
  void SetColour(int colour) override;
  void MoveToColumn(int column) override;
  void Write(std::string_view text) override;
  void EndLine() override;

 private:
  void ShowEnterHint() override;

  bool utf8_;
  bool clears_;
  std::string shown_;  // the text as shown, kept for the next one
  bool coloured_ = false;
};

}  // namespace durvo

#endif  // DURVO_CONSOLE_TERMINAL_CONSOLE_H_
