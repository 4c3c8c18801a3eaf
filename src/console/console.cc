/*
 * Flushes output, looks up its first error and waits for Enter, alike for every back end.
 */
#include "console/console.h"

#include <cerrno>
#include <istream>
#include <ostream>
#include <string>

#include "platform/file_stream_buffer.h"

namespace durvo {

void Console::Flush() { out_.flush(); }

int Console::OutputError() {
  // Buffered text may fail only when it is sent, so it goes out before the error is read.
  Flush();
  if (const int error = DirectOutputError(); error != 0) return error;
  if (const auto* file = dynamic_cast<const FileStreamBuffer*>(out_.rdbuf())) {
    return file->error();
  }
  return out_.bad() ? EIO : 0;
}

void Console::WaitForEnter() {
  if (!waits_for_enter_) {
    Flush();
    return;
  }
  ShowEnterHint();
  Flush();  // the user must see what the run has shown
  std::string ignored;
  std::getline(in_, ignored);
}

}  // namespace durvo
