#include "console/plain_console.h"

#include <istream>
#include <ostream>
#include <string>

#include "console/cp437.h"
#include "console/messages.h"

namespace durvo {

PlainConsole::~PlainConsole() {
  // A run ended by a file error can leave a row unfinished.
  if (!row_.empty()) EmitRow("");
  out_.flush();
}

// Straight to the stream's buffer: one row per call, for every call of a
// long log, needs none of the stream's formatting.
void PlainConsole::EmitRow(std::string_view line_end) {
  std::string* shown = &row_;
  if (display_ != Display::kBytes) {
    shown_.clear();
    if (display_ == Display::kUtf8Glyphs) {
      AppendCp437AsUtf8(row_, shown_);
    } else {
      AppendWithoutControlBytes(row_, shown_);
    }
    shown = &shown_;
  }
  // The line end is the console's, not a byte of the text: it must reach a
  // terminal as itself, not as the glyph of its byte.
  shown->append(line_end);
  out_.rdbuf()->sputn(shown->data(),
                      static_cast<std::streamsize>(shown->size()));
  row_.clear();
  cursor_ = 0;
}

void PlainConsole::ShowEnterHint() {
  // Without it the finished run looks hung. The row goes out without a line
  // end: the cursor waits behind it.
  Write("Ende mit der Eingabetaste.");
  EmitRow("");
}

void PlainConsole::MoveToColumn(int column) {
  cursor_ = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
  if (row_.size() < cursor_) row_.resize(cursor_, ' ');
}

void PlainConsole::Write(std::string_view text) {
  // Mostly the row goes on at its end; a move to a column before it writes
  // over what stands there.
  if (cursor_ == row_.size()) {
    row_.append(text);
  } else {
    row_.replace(cursor_, std::min(text.size(), row_.size() - cursor_), text);
  }
  cursor_ += text.size();
}

void PlainConsole::WriteName(std::string_view name) {
  // A screen shows every byte as a character already.
  Write(display_ == Display::kBytes ? Printable(name) : std::string(name));
}

void PlainConsole::EndLine() { EmitRow("\n"); }

}  // namespace durvo
