#ifndef DURVO_TESTS_CHARGING_CHARGING_FIXTURE_H_
#define DURVO_TESTS_CHARGING_CHARGING_FIXTURE_H_

#include <string>

#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace durvo::testing {

// A call state whose report already holds the header line, as the driver
// leaves it before the first call.
struct ChargingFixture : StateFixture {
  static constexpr std::string_view kHeader = "Kopfzeile\r\n";

  ChargingFixture() {
    WriteFile("kosten.txt", kHeader);
    state.ReportFile.Bind("kosten.txt");
    state.ReportFile.OpenForAppending();  // the driver keeps it open
  }

  // The call entries written after the header.
  std::string ReportEntries() const {
    return ReadFile("kosten.txt").substr(kHeader.size());
  }
};

}  // namespace durvo::testing

#endif  // DURVO_TESTS_CHARGING_CHARGING_FIXTURE_H_
