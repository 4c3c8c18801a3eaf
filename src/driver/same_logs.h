#ifndef DURVO_DRIVER_SAME_LOGS_H_
#define DURVO_DRIVER_SAME_LOGS_H_

#include <memory>
#include <span>

#include "base/status.h"
#include "driver/log_source.h"
#include "driver/scan_logs.h"
#include "output/output.h"

namespace durvo {

// Between the scan and the charge: every log whose content is, byte for
// byte, that of a log before it in the run (in the order given, an
// archive's members in their order) is marked Skipped::kSameAsEarlier, with
// the first such log's place in `scanned`. A log is the same as another
// when the SHA-256 of its content is; only logs whose size another log
// shares need a digest, and those the scan has not digested are read once
// more for it (`logs` as given, `contents` as their scans found them, in
// the order of `scanned`). Members taken together, empty logs and logs
// skipped already are not compared. The copies of packed logs read once
// only go afterwards.
Status FindSameLogs(std::span<const std::unique_ptr<LogSource>> logs,
                    std::span<const LogContent> contents,
                    std::span<LogFacts> scanned);

}  // namespace durvo

#endif  // DURVO_DRIVER_SAME_LOGS_H_
