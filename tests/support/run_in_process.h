#ifndef DURVO_TESTS_SUPPORT_RUN_IN_PROCESS_H_
#define DURVO_TESTS_SUPPORT_RUN_IN_PROCESS_H_

#include <string>
#include <vector>

namespace durvo {
class FileSystem;
}

namespace durvo::testing {

struct InProcessRun {
  int status = -1;
  std::string listing;  // the plain console output; empty when it went to
                        // a descriptor
  std::string errors;   // what went to standard error
};

// Runs the tool with `arguments` in the current directory of
// `file_system` (the process's, or a MemoryFileSystem's own), the way
// main() does after the options, with a plain console and no tune. The
// listing is collected in memory, or, with a `listing_fd`, written to that
// descriptor through `file_system`, as standard output is.
InProcessRun RunInProcess(FileSystem& file_system,
                          const std::vector<std::string>& arguments,
                          int listing_fd = -1);

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_RUN_IN_PROCESS_H_
