#ifndef DURVO_TESTS_E2E_RUN_BINARY_H_
#define DURVO_TESTS_E2E_RUN_BINARY_H_

#include <filesystem>
#include <string>
#include <vector>

namespace durvo::testing {

struct RunResult {
  int exit_status = -1;  // -1: killed by a signal or by the time limit
  std::string out;
  std::string err;
};

// Runs the built durvo2 in `directory` with `arguments`, standard input
// closed and a time limit, the way a script would call it.
RunResult RunDurvo(const std::filesystem::path& directory,
                   const std::vector<std::string>& arguments);

}  // namespace durvo::testing

#endif  // DURVO_TESTS_E2E_RUN_BINARY_H_
