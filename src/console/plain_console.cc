#include "console/plain_console.h"

#include <istream>
#include <ostream>
#include <string>

namespace durvo {

PlainConsole::~PlainConsole() {
  // A run ended by a file error can leave a row unfinished.
  if (!row_.empty()) out_ << row_;
  out_.flush();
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
  out_ << row_;
  row_.clear();
  cursor_ = 0;
}

}  // namespace durvo
