#ifndef DURVO_FUZZ_TEXT_LINES_H_
#define DURVO_FUZZ_TEXT_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace durvo::fuzz {

// The lines a reader of the program's text files must see in `bytes`,
// worked out independently of the program's own reader (which finds line
// ends eight bytes at a time across 64 KiB blocks): CR LF, LF and CR end a
// line, the first 0x1A ends the file, and a last line without an end still
// counts. Each line is cut to `keep` characters.
std::vector<std::string> SplitTextLines(std::string_view bytes,
                                        std::size_t keep);

// The line at `index`, or an empty one past the end: what a read after the
// end of the file gives.
std::string_view LineOrEmpty(const std::vector<std::string>& lines,
                             std::size_t index);

}  // namespace durvo::fuzz

#endif  // DURVO_FUZZ_TEXT_LINES_H_
