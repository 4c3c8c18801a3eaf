#ifndef DURVO_FUZZ_CHECK_H_
#define DURVO_FUZZ_CHECK_H_

#include <string>
#include <string_view>

namespace durvo::fuzz {

// Ends the process with a message on standard error, so that libFuzzer
// keeps the input as a finding: the sanitizers alone would pass a run that
// computes the wrong answer without touching bad memory.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

// `text` with line ends, control bytes and bytes outside ASCII written as
// escapes, so that a message shows exactly what was compared.
std::string Visible(std::string_view text);

}  // namespace durvo::fuzz

#endif  // DURVO_FUZZ_CHECK_H_
