#ifndef DURVO_DRIVER_SCAN_LOGS_H_
#define DURVO_DRIVER_SCAN_LOGS_H_

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "base/status.h"
#include "driver/index_file.h"
#include "driver/log_source.h"
#include "driver/options.h"
#include "output/output.h"

namespace durvo {

// How many logs a run keeps one by one, each with its own facts. An archive
// may hold a million members; those beyond are taken together, one entry
// per archive (and per log format among them), so that memory does not
// grow with them.
inline constexpr std::size_t kLogsKeptOneByOne = 2000;

// The first pass: the index emptied, then each log given scanned on its
// own, in the order given, into it, by the format its first bytes tell; a
// packed log gives a log for each of its members, in its own order. A call
// never spans two logs. `scanned` gets every log the scan read, as the
// outputs know it, with what its scan saw and the row of its format; the
// calls follow each other in the index as these logs do, as many of each as
// its scan indexed. The index is then left ready to be read.
Status ScanLogs(std::span<const std::unique_ptr<LogSource>> logs,
                const Options& options, IndexFile& index,
                std::vector<LogFacts>& scanned);

}  // namespace durvo

#endif  // DURVO_DRIVER_SCAN_LOGS_H_
