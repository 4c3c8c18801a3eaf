#ifndef DURVO_CONSOLE_WINDOWS_CONSOLE_H_
#define DURVO_CONSOLE_WINDOWS_CONSOLE_H_

#include <iosfwd>
#include <string>
#include <string_view>

#include "console/console.h"

namespace durvo {

// The console on a Windows console window. Text goes out as UTF-16 through
// WriteConsoleW, so the window's code page does not matter and every code
// page 437 byte shows as its glyph, never as a control; colours and moves
// are console calls. The stream of the base class is left unused.
class WindowsConsole : public Console {
 public:
  // `screen`: the console screen buffer of standard output (a HANDLE);
  // `start_attribute`: its attributes at start, whose background stays and
  // which the destructor puts back. `waits_for_enter`: standard input is a
  // console as well.
  // `colours`: whether colours are shown and the screen cleared
  // (--color, NO_COLOR).
  WindowsConsole(std::ostream& out, std::istream& in, void* screen,
                 unsigned short start_attribute, bool waits_for_enter,
                 bool colours = true)
      : Console(out, in, waits_for_enter),
        screen_(screen),
        start_attribute_(start_attribute),
        colours_(colours) {}
  ~WindowsConsole() override;

  void Clear() override;
  void SetColour(int colour) override;
  void MoveToColumn(int column) override;
  void Write(std::string_view text) override;
  void EndLine() override;

 private:
  void ShowEnterHint() override;
  int DirectOutputError() const override { return error_; }
  void WriteWide(std::u16string_view text);

  void* screen_;
  unsigned short start_attribute_;
  bool colours_;
  int error_ = 0;  // errno-style, of the first failed write
  std::u16string shown_;  // the text as shown, kept for the next one
};

}  // namespace durvo

#endif  // DURVO_CONSOLE_WINDOWS_CONSOLE_H_
