#ifndef DURVO_BASE_QUOTED_H_
#define DURVO_BASE_QUOTED_H_

#include <string>
#include <string_view>

namespace durvo {

// The marks around what a message quotes: control characters, which the
// lines on standard error never let through, so that data cannot forge
// them.
inline constexpr char kQuoteStart = '\x01';
inline constexpr char kQuoteEnd = '\x02';

// `data` (a path, an argument, bytes of a log) marked within a message
// line, so that the line shows it as it is and puts only the tool's own
// words in another form (console/messages.h). A stage that words a message
// marks what it quotes so too.
inline std::string Quoted(std::string_view data) {
  std::string quoted(1, kQuoteStart);
  for (const char c : data) {
    quoted += c == kQuoteStart || c == kQuoteEnd ? '?' : c;
  }
  quoted += kQuoteEnd;
  return quoted;
}

}  // namespace durvo

#endif  // DURVO_BASE_QUOTED_H_
