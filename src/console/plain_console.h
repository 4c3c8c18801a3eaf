#ifndef DURVO_CONSOLE_PLAIN_CONSOLE_H_
#define DURVO_CONSOLE_PLAIN_CONSOLE_H_

#include <iosfwd>
#include <string>
#include <string_view>

#include "console/console.h"

namespace durvo {

// The console without escape sequences: for files and pipes (bytes
// unchanged, LF line ends, no waiting for Enter, since nobody may be there
// to press it), and for a terminal that is to show no colours (each byte
// shown as a character, as on a coloured one). The current row is kept
// until its line end, so that a move to a column overwrites it the way the
// screen would: piped output shows what the screen shows.
class PlainConsole : public Console {
 public:
  enum class Display {
    kBytes,       // as they are: a file or a pipe
    kUtf8Glyphs,  // code page 437 glyphs on a UTF-8 terminal
    kPrintable,   // any other terminal: control bytes as '?'
  };

  PlainConsole(std::ostream& out, std::istream& in,
               Display display = Display::kBytes, bool waits_for_enter = false)
      : Console(out, in, waits_for_enter), display_(display) {}
  ~PlainConsole() override;

  void Clear() override {}
  void SetColour(int) override {}
  void MoveToColumn(int column) override;
  void Write(std::string_view text) override;
  void WriteName(std::string_view name) override;
  void EndLine() override;

 private:
  // Sends the row as it stands, then `line_end`, and starts the next row.
  void EmitRow(std::string_view line_end);
  void ShowEnterHint() override;

  Display display_;
  std::string row_;
  std::size_t cursor_ = 0;  // 0-based column of the next character
  std::string shown_;       // the row as shown, kept for the next row
};

}  // namespace durvo

#endif  // DURVO_CONSOLE_PLAIN_CONSOLE_H_
