#ifndef DURVO_OUTPUT_OUTPUT_H_
#define DURVO_OUTPUT_OUTPUT_H_

#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "log/scan_counts.h"

namespace durvo {

class Tally;
struct CallOutcome;

// A log of the run, as the outputs name it, and what its scan saw.
struct LogFacts {
  std::string name;  // the path as given, or "die Standardeingabe"
  ScanCounts scan;
};

// What every output is told of the whole run once every call is in.
struct RunFacts {
  std::vector<LogFacts> logs;  // in the order given
  ScanCounts scan;             // all logs together
  // With --jahr: the calendar years of the calls looked at.
  std::optional<int> first_year;
  std::optional<int> last_year;
  // --month, --von, --bis as the listing notes them; empty without.
  std::string selection;
  // Every call looked at, by zone, month and number, and the total: the
  // one sum of the run.
  const Tally* tally = nullptr;
};

// One of the run's outputs: the report, the console listing, the CSV, the
// page, the JSON document, the summary. Made at start-up, told of every
// call the run looks at, in index order, and finished with the run's facts
// and totals. An output
// that is never finished is discarded: a file under a temporary name goes, an
// earlier file of its name stays.
class Output {
 public:
  virtual ~Output() = default;
  virtual Status Add(const CallOutcome& outcome) = 0;
  virtual Status Finish(const RunFacts& run) = 0;
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_OUTPUT_H_
