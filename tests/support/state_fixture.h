#ifndef DURVO_TESTS_SUPPORT_STATE_FIXTURE_H_
#define DURVO_TESTS_SUPPORT_STATE_FIXTURE_H_

#include <sstream>

#include "console/plain_console.h"
#include "driver/call_state.h"
#include "driver/file_names.h"
#include "support/temp_dir.h"

namespace durvo::testing {

// A CallState in a temporary current directory, with the file names a run
// sets and a plain console whose output the test can read.
struct StateFixture {
  StateFixture() {
    state.ReportFileName = kReportFileName;
    state.IndexFileName = kIndexFileName;
    state.ConfigFileName = kConfigFileName;
  }

  std::string ConsoleText() const { return console_out.str(); }

  TempDir dir;
  std::ostringstream console_out;
  std::istringstream console_in;
  PlainConsole console{console_out, console_in};
  CallState state{console};
};

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_STATE_FIXTURE_H_
