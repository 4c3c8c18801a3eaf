#ifndef DURVO_DRIVER_SCAN_LOGS_H_
#define DURVO_DRIVER_SCAN_LOGS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/status.h"
#include "driver/index_file.h"
#include "driver/log_source.h"
#include "driver/options.h"
#include "output/output.h"
#include "platform/file_identity.h"

namespace durvo {

// How many logs a run keeps one by one, each with its own facts. An archive
// may hold a million members; those beyond are taken together, one entry
// per archive (and per log format among them), so that memory does not
// grow with them.
inline constexpr std::size_t kLogsKeptOneByOne = 2000;

// What the scan learnt of a log's content beside its facts, by which a log
// given twice is found (same_logs.h): its size, and where it can be read
// once more should another log have that size.
struct LogContent {
  // Bytes as read: a packed log's unpacked, a plain log's up to its end
  // (past a 0x1A too).
  std::uint64_t size = 0;
  // Whether its file can be read again from its start: a regular file
  // given by name, or the run's own copy of a packed log read once only.
  // A plain log from a pipe or standard input cannot, and is digested as
  // it is scanned instead where another log may share its content.
  bool read_again = false;
  // A member's place among the files of its archive, from 0 (as
  // PackedFile::NextMember finds them); nothing for a plain log.
  std::optional<std::size_t> member;
  // The file it was read from (its archive), as opened for the scan.
  FileKey file;
};

// The first pass: the index emptied, then each log given scanned on its
// own, in the order given, into it, by the format its first bytes tell; a
// packed log gives a log for each of its members, in its own order. A call
// never spans two logs. `scanned` gets every log the scan read, as the
// outputs know it, with what its scan saw and the row of its format; the
// calls follow each other in the index as these logs do, as many of each as
// its scan indexed. `contents` gets what the scan learnt of each one's
// content, in the same order, and every log's digest is taken as it is read
// where an output of `options` records logs by their digests. The index is
// then left ready to be read; a packed log's copy stays for a second
// reading.
Status ScanLogs(std::span<const std::unique_ptr<LogSource>> logs,
                const Options& options, IndexFile& index,
                std::vector<LogFacts>& scanned,
                std::vector<LogContent>& contents);

}  // namespace durvo

#endif  // DURVO_DRIVER_SCAN_LOGS_H_
