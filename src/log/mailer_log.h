#ifndef DURVO_LOG_MAILER_LOG_H_
#define DURVO_LOG_MAILER_LOG_H_

#include <string_view>

#include "base/status.h"
#include "log/call_record.h"
#include "log/extract_calls.h"
#include "log/index_record.h"
#include "log/log_format.h"
#include "log/read_call_record.h"
#include "log/scan_counts.h"

namespace durvo {

// Whether a line of `head` holds one of the mailer's events in its event
// column (Mailing, Dialling, Connected, a closing line).
bool LooksLikeMailerLog(std::string_view head);

// The mailer's own log: an event per line, at fixed columns, a call as the
// four lines of its attempt (log/extract_calls.h, log/read_call_record.h).
template <typename Lines, typename Index>
class MailerLog final : public LogFormat<Lines, Index> {
 public:
  std::string_view name() const override { return "Mailer-Log"; }
  bool Recognises(std::string_view head) const override {
    return LooksLikeMailerLog(head);
  }
  Status Scan(Lines& log, Index& index, ScanCounts& counts) const override {
    return ExtractCalls(log, index, counts);
  }
  CallRecord Read(const IndexRecord& record) const override {
    return ReadCallRecord(record);
  }
};

}  // namespace durvo

#endif  // DURVO_LOG_MAILER_LOG_H_
