#ifndef DURVO_CONSOLE_MESSAGES_H_
#define DURVO_CONSOLE_MESSAGES_H_

#include <iosfwd>
#include <string>
#include <string_view>

#include "base/quoted.h"
#include "console/text_form.h"

namespace durvo {

// The lines the tool writes to standard error. What they quote (a path,
// an argument, bytes of a log) can hold anything, and none of it may drive
// a terminal (an ESC that sets its title) or forge a line of its own (a
// line end in a file name): every control character is shown as '?', or as
// the console shows it.
class Messages {
 public:
  // `utf8`: standard error is a terminal whose character set is UTF-8.
  // `own_form`: how the tool's own texts are written there.
  Messages(std::ostream& out, bool utf8, TextForm own_form = TextForm::kAscii)
      : out_(out), utf8_(utf8), own_form_(own_form) {}

  // One line: `text` as Printable shows it, the tool's own words in the
  // form of standard error, then a line end. What `text` quotes through
  // Quoted keeps its letters: a file named "März.log" stays so.
  void Line(std::string_view text);
  // Bytes of a log (code page 437) as the console shows them: their glyphs
  // on a UTF-8 terminal, elsewhere the bytes with each control byte as '?'.
  std::string LogText(std::string_view bytes) const;
  void Flush();

 private:
  std::ostream& out_;
  bool utf8_;
  TextForm own_form_;
};

// Text of unknown encoding (a path, an argument) fit for a terminal: valid
// UTF-8 and bytes from 0xA0 on stay as they are, every control character
// (C0, DEL, C1, as a byte or in UTF-8) becomes one '?'.
std::string Printable(std::string_view text);

}  // namespace durvo

#endif  // DURVO_CONSOLE_MESSAGES_H_
