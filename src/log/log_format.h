#ifndef DURVO_LOG_LOG_FORMAT_H_
#define DURVO_LOG_LOG_FORMAT_H_

#include <string_view>

#include "base/status.h"
#include "log/call_record.h"
#include "log/index_record.h"
#include "log/scan_counts.h"

namespace durvo {

// One kind of log the tool reads: how it is told from its first bytes, how
// its scan puts a record of each connected call into the index, and how a
// record of the index becomes a call. Each log of a run is read by one
// format from its scan to its last call.
//
// The scan of a log is one call through this interface, so that the loop
// over its lines stays a template over the run's own line source and index
// (`Lines`, `Index`, as ExtractCalls takes them), with nothing virtual per
// line.
template <typename Lines, typename Index>
class LogFormat {
 public:
  virtual ~LogFormat() = default;

  // What the format is called, for whoever adds one.
  virtual std::string_view name() const = 0;
  // Whether `head`, the first bytes of a log (as many as its first read
  // gave), is a log of this format.
  virtual bool Recognises(std::string_view head) const = 0;
  // Reads `log` to its end and hands `index` one record of four lines per
  // connected call; `counts` says what the scan saw, its `indexed` how many
  // records it handed over. Returns the failure `index` reported; a failed
  // read of `log` ends its lines as its end does, and the caller asks the
  // reader.
  virtual Status Scan(Lines& log, Index& index, ScanCounts& counts) const = 0;
  // The call a record of this format's scan describes.
  virtual CallRecord Read(const IndexRecord& record) const = 0;
};

}  // namespace durvo

#endif  // DURVO_LOG_LOG_FORMAT_H_
