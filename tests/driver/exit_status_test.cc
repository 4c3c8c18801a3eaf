// The exit status follows from what failed and what the run was doing:
// the command line's failures are 2 whatever their kind, a lock not had is
// 1, and once the run has begun a refusal is 2, a failed call 216, a log
// that changed under the scan 216 and the user's files 1.
#include <gtest/gtest.h>

#include "driver/program.h"

namespace durvo {
namespace {

using Kind = Status::Kind;

TEST(ExitStatusTest, ByKindAndPhase) {
  struct Case {
    Kind kind;
    Phase phase;
    int exit_status;
  };
  const Case cases[] = {
      {Kind::kOk, Phase::kFinish, 0},
      // Nothing is touched yet: a tariff file that cannot be read is the
      // command line's.
      {Kind::kBadUsage, Phase::kCommandLine, 2},
      {Kind::kIo, Phase::kCommandLine, 2},
      {Kind::kBadData, Phase::kCommandLine, 2},
      {Kind::kRefused, Phase::kOwnFiles, 2},
      {Kind::kIo, Phase::kOwnFiles, 216},
      // No run without the lock, whatever kept it.
      {Kind::kBusy, Phase::kLock, 1},
      {Kind::kIo, Phase::kLock, 1},
      {Kind::kNotWritable, Phase::kStartUp, 1},
      {Kind::kNotFound, Phase::kStartUp, 1},
      {Kind::kBadUsage, Phase::kStartUp, 1},  // no log given
      {Kind::kBadData, Phase::kStartUp, 1},   // a damaged packed log
      {Kind::kRefused, Phase::kStartUp, 2},   // delme.txt of someone else's
      // A packed log that unpacked whole at start-up and not in its scan
      // has changed under the run: its reading failed.
      {Kind::kBadData, Phase::kScan, 216},
      {Kind::kIo, Phase::kScan, 216},
      {Kind::kBadData, Phase::kCharge, 1},  // durvo.cfg made incomplete
      {Kind::kIo, Phase::kFinish, 216},
      {Kind::kRefused, Phase::kFinish, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "kind " << static_cast<int>(c.kind) << ", phase "
                 << static_cast<int>(c.phase));
    EXPECT_EQ(ExitStatus(c.kind, c.phase), c.exit_status);
  }
}

}  // namespace
}  // namespace durvo
