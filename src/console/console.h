#ifndef DURVO_CONSOLE_CONSOLE_H_
#define DURVO_CONSOLE_CONSOLE_H_

#include <iosfwd>
#include <string_view>

#include "base/number_text.h"
#include "console/text_form.h"

namespace durvo {

// Colours of the standard 16-colour text palette that the program uses.
enum Colour : int {
  kGreen = 2,
  kMagenta = 5,
  kLightGrey = 7,
  kLightRed = 12,
  kWhite = 15,
};

// The text console as the program uses it. Three back ends: an ANSI
// terminal, the Windows console, and plain text for files and pipes.
class Console {
 public:
  // `waits_for_enter`: whether a user sits at both ends, so that waiting
  // for Enter makes sense; otherwise the run ends without waiting.
  Console(std::ostream& out, std::istream& in, bool waits_for_enter)
      : out_(out), in_(in), waits_for_enter_(waits_for_enter) {}
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  virtual void Clear() = 0;
  virtual void SetColour(int colour) = 0;
  // Moves the cursor to `column` (1-based) of the current row.
  virtual void MoveToColumn(int column) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void EndLine() = 0;
  // Reads one typed line and ignores it; the end of input counts as Enter.
  // Does not wait where nobody could answer.
  void WaitForEnter();
  // Sends what was written on its way: before the user is asked for
  // anything, and before a message on standard error.
  void Flush();
  // The system's error number of the first output that failed, or 0.
  int OutputError();

  void WriteNumber(double value, int width, int decimals) {
    Write(NumberText(value, width, decimals).view());
  }

  // A file's name (a log, an archive's member), which is no log bytes: as
  // Write shows text, but where that keeps bytes as they are (a file or a
  // pipe), with its control characters as a terminal shows them, '?', so
  // that the name can neither drive the terminal that shows the file later
  // nor forge a line of the listing.
  virtual void WriteName(std::string_view name) { Write(name); }

  // The tool's own German text (UTF-8), with umlauts where this console
  // shows them; the listing's texts keep their bytes and go through Write.
  void WriteOwn(std::string_view text) { Write(InForm(text, own_form_)); }
  TextForm own_form() const { return own_form_; }
  void set_own_form(TextForm form) { own_form_ = form; }

 protected:
  // Tells the user that the run waits for Enter.
  virtual void ShowEnterHint() {}
  // The error of output that bypasses the stream (a console written
  // through the system's own calls), or 0.
  virtual int DirectOutputError() const { return 0; }

  std::ostream& out_;
  std::istream& in_;

 private:
  bool waits_for_enter_;
  TextForm own_form_ = TextForm::kAscii;
};

}  // namespace durvo

#endif  // DURVO_CONSOLE_CONSOLE_H_
