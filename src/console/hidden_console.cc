/*
 * Builds a console setup that discards its output yet reports each write as successful, so the
 * stream never turns bad.
 */
#include <iostream>
#include <streambuf>

#include "console/open_console.h"
#include "console/plain_console.h"

namespace durvo {
namespace {

// Takes whatever is written, and keeps nothing.
class Nowhere : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  std::streamsize xsputn(const char*, std::streamsize count) override {
    return count;
  }
};

}  // namespace

ConsoleSetup HiddenConsole() {
  // Static, because the returned stream keeps a pointer to this buffer after the function has
  // ended.
  static Nowhere nowhere;
  ConsoleSetup setup;
  setup.output_stream = std::make_unique<std::ostream>(&nowhere);
  setup.console =
      std::make_unique<PlainConsole>(*setup.output_stream, std::cin);
  setup.tone_player = std::make_unique<SilentTonePlayer>();
  return setup;
}

}  // namespace durvo
