#ifndef DURVO_LOG_EXTRACT_CALLS_H_
#define DURVO_LOG_EXTRACT_CALLS_H_

#include "log/scan_counts.h"

namespace durvo {

class TextFile;

// Scans `log`, which is open for reading, to its end and closes it; writes
// one four-line index record per connected dial-out into `index`, which is
// open for reading and writing, and left open with every record written.
// The index is emptied first, unless `append` (the second log of a run and
// those after it). Each log is scanned on its own: a call never spans two.
// Returns what the scan saw of the log's dial-outs.
ScanCounts ExtractCalls(TextFile& log, TextFile& index, bool append = false);

}  // namespace durvo

#endif  // DURVO_LOG_EXTRACT_CALLS_H_
