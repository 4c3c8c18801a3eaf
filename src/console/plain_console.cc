#include "console/plain_console.h"

#include <istream>
#include <ostream>
#include <string>

#include "console/cp437.h"

namespace durvo {

PlainConsole::~PlainConsole() {
  // A run ended by a file error can leave a row unfinished.
  if (!row_.empty()) Emit();
  out_.flush();
}

// Straight to the stream's buffer: one row per call, for every call of a
// long log, needs none of the stream's formatting.
void PlainConsole::Emit() {
  if (display_ == Display::kBytes) {
    out_.rdbuf()->sputn(row_.data(), static_cast<std::streamsize>(row_.size()));
    return;
  }
  shown_.clear();
  if (display_ == Display::kUtf8Glyphs) {
    AppendCp437AsUtf8(row_, shown_);
  } else {
    AppendWithoutControlBytes(row_, shown_);
  }
  out_.rdbuf()->sputn(shown_.data(),
                      static_cast<std::streamsize>(shown_.size()));
}

void PlainConsole::ShowEnterHint() {
  // Without it the finished run looks hung. The row goes out without a line
  // end: the cursor waits behind it.
  Write("Ende mit der Eingabetaste.");
  Emit();
  row_.clear();
  cursor_ = 0;
}

void PlainConsole::MoveToColumn(int column) {
  cursor_ = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
  if (row_.size() < cursor_) row_.resize(cursor_, ' ');
}

void PlainConsole::Write(std::string_view text) {
  row_.replace(cursor_, std::min(text.size(), row_.size() - cursor_), text);
  cursor_ += text.size();
}

void PlainConsole::EndLine() {
  row_ += '\n';
  Emit();
  row_.clear();
  cursor_ = 0;
}

}  // namespace durvo
