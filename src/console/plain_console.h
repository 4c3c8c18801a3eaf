#ifndef DURVO_CONSOLE_PLAIN_CONSOLE_H_
#define DURVO_CONSOLE_PLAIN_CONSOLE_H_

#include <iosfwd>
#include <string>
#include <string_view>

#include "console/console.h"

namespace durvo {

// The console for files and pipes: no escape sequences, bytes unchanged,
// LF line ends, and no waiting for Enter (nobody may be there to press it). The current row is kept until its line end, so that a move
// to a column overwrites it the way the screen would: piped output shows
// what the screen shows.
class PlainConsole : public Console {
 public:
  PlainConsole(std::ostream& out, std::istream& in)
      : Console(out, in, /*waits_for_enter=*/false) {}
  ~PlainConsole() override;

  void Clear() override {}
  void SetColour(int) override {}
  void MoveToColumn(int column) override;
  void Write(std::string_view text) override;
  void EndLine() override;

 private:
  void Emit();  // the row as it stands

  std::string row_;
  std::size_t cursor_ = 0;  // 0-based column of the next character
};

}  // namespace durvo

#endif  // DURVO_CONSOLE_PLAIN_CONSOLE_H_
