#include "log/extract_calls.h"

#include <string_view>

#include "base/bounded_string.h"
#include "base/line_columns.h"
#include "log/log_columns.h"
#include "platform/text_file.h"

namespace durvo {
namespace {

constexpr std::string_view kMailing = "Mailing";
constexpr std::string_view kDialling = "Dialling";
constexpr std::string_view kConnected = "Connected";
constexpr std::string_view kConnectionClosed = "Connection ";
constexpr std::string_view kMailFailed = "Mail failed";

bool IsEvent(std::string_view line, std::string_view word) {
  return ColumnsEqual(line, log_columns::kEvent, word);
}

bool IsClosingLine(std::string_view line) {
  return IsEvent(line, kConnectionClosed) || IsEvent(line, kMailFailed);
}

// The four log lines of one mail attempt, as they go into the index.
struct Record {
  BoundedString<120> mailing;
  BoundedString<120> dialling;
  BoundedString<120> connected;
  BoundedString<120> closing;
};

enum class ScanState {
  kSeekingMailing,
  kSeekingDialling,
  kExpectingConnected,
  kSeekingClosingLine,
  kAttemptEnd,
};

void AppendRecord(TextFile& index, const Record& record) {
  for (std::string_view line :
       {record.mailing.view(), record.dialling.view(), record.connected.view(),
        record.closing.view()}) {
    index.Write(line);
    index.EndLine();
  }
}

}  // namespace

void ExtractCalls(TextFile& log, TextFile& index) {
  // Scratch between the two passes, which nobody reads before the scan
  // ends: written in large blocks. Emptied first, so that nothing of an
  // earlier run remains.
  index.Empty();

  // Reads the next log line, cut to 120 characters, into the given record
  // line. The log was opened by the start-up check and is read from that
  // same descriptor: a pipe or a FIFO cannot be opened a second time.
  auto read_into = [&](BoundedString<120>& record_line) -> std::string_view {
    record_line = log.ReadLine();
    return record_line.view();
  };

  // The end-of-file test comes after a read and only for a line that did
  // not match: a matching last line still moves the scan on, and the empty
  // lines read past the end carry it through to Attempt end.
  Record record;
  ScanState scan = ScanState::kSeekingMailing;
  for (;;) {
    switch (scan) {
      case ScanState::kSeekingMailing:
        if (IsEvent(read_into(record.mailing), kMailing) || log.AtEnd()) {
          scan = ScanState::kSeekingDialling;
        }
        break;
      case ScanState::kSeekingDialling:
        if (IsEvent(read_into(record.dialling), kDialling) || log.AtEnd()) {
          scan = ScanState::kExpectingConnected;
        }
        break;
      case ScanState::kExpectingConnected:
        // Whatever follows the Dialling line is used up here.
        scan = IsEvent(read_into(record.connected), kConnected)
                   ? ScanState::kSeekingClosingLine
                   : ScanState::kAttemptEnd;
        break;
      case ScanState::kSeekingClosingLine:
        // A log that ends before the closing line still yields the call,
        // with the last line read (possibly empty) in its place.
        if (IsClosingLine(read_into(record.closing)) || log.AtEnd()) {
          AppendRecord(index, record);
          scan = ScanState::kAttemptEnd;
        }
        break;
      case ScanState::kAttemptEnd:
        if (log.AtEnd()) {
          log.Close();
          index.Commit();
          return;
        }
        scan = ScanState::kSeekingMailing;
        break;
    }
  }
}

}  // namespace durvo
