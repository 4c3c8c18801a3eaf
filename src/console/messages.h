#ifndef DURVO_CONSOLE_MESSAGES_H_
#define DURVO_CONSOLE_MESSAGES_H_

#include <iosfwd>
#include <string>
#include <string_view>

namespace durvo {

// The lines the tool writes to standard error. What they quote (a path,
// an argument, bytes of a log) can hold anything, and none of it may drive
// a terminal (an ESC that sets its title) or forge a line of its own (a
// line end in a file name): every control character is shown as '?', or as
// the console shows it.
class Messages {
 public:
  // `utf8`: standard error is a terminal whose character set is UTF-8.
  Messages(std::ostream& out, bool utf8) : out_(out), utf8_(utf8) {}

  // One line: `text` as Printable shows it, then a line end.
  void Line(std::string_view text);
  // Bytes of a log (code page 437) as the console shows them: their glyphs
  // on a UTF-8 terminal, elsewhere the bytes with each control byte as '?'.
  std::string LogText(std::string_view bytes) const;
  void Flush();

 private:
  std::ostream& out_;
  bool utf8_;
};

// Text of unknown encoding (a path, an argument) fit for a terminal: valid
// UTF-8 and bytes from 0xA0 on stay as they are, every control character
// (C0, DEL, C1, as a byte or in UTF-8) becomes '?'.
std::string Printable(std::string_view text);

}  // namespace durvo

#endif  // DURVO_CONSOLE_MESSAGES_H_
