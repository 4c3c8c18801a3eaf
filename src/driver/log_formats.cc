#include "driver/log_formats.h"

#include <vector>

#include "log/mailer_log.h"

namespace durvo {
namespace {

const MailerLog<LineReader, IndexFile> kMailerLog;

std::vector<const RunLogFormat*>& Rows() {
  static std::vector<const RunLogFormat*> rows = {&kMailerLog};
  return rows;
}

}  // namespace

std::span<const RunLogFormat* const> LogFormats() { return Rows(); }

void AddLogFormat(const RunLogFormat& format) { Rows().push_back(&format); }

std::size_t LogFormatOf(std::string_view head) {
  const std::span<const RunLogFormat* const> rows = LogFormats();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row]->Recognises(head)) return row;
  }
  return 0;
}

}  // namespace durvo
