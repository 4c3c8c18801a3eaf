#include "log/extract_calls.h"

#include <cstdint>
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

ScanCounts ExtractCalls(TextFile& log, TextFile& index, bool append) {
  // Scratch between the two passes, which nobody reads before the scan
  // ends: written in large blocks. Emptied first, so that nothing of an
  // earlier run remains.
  if (!append) index.Empty();

  // Reads the next log line, cut to 120 characters, into the given record
  // line. The log was opened by the start-up check and is read from that
  // same descriptor: a pipe or a FIFO cannot be opened a second time.
  std::int64_t line_number = 0;
  auto read_into = [&](BoundedString<120>& record_line) -> std::string_view {
    record_line = log.ReadLine();
    ++line_number;
    return record_line.view();
  };

  // The account of the dial-outs, which the scan keeps beside its states
  // without changing them. A dial-out whose next line is no Connected line
  // got no connection, unless a Connected line shows up before the next
  // attempt begins or ends: then a line stood in between, and a connected
  // call is lost from the index.
  ScanCounts counts;
  std::int64_t dialling_line = 0;        // of the dial-out in hand
  std::int64_t unanswered_dial_out = 0;  // line of one that may yet connect
  const auto drop = [&](std::int64_t line) {
    ++counts.dropped;
    if (!counts.first_dropped_line) counts.first_dropped_line = line;
  };
  const auto watch_for_late_connection = [&](std::string_view line) {
    if (unanswered_dial_out == 0) return;
    if (IsEvent(line, kConnected)) {
      drop(unanswered_dial_out);
      unanswered_dial_out = 0;
    } else if (IsEvent(line, kMailing) || IsEvent(line, kDialling) ||
               IsClosingLine(line)) {
      unanswered_dial_out = 0;  // the attempt is over: no connection
    }
  };

  // The end-of-file test comes after a read and only for a line that did
  // not match: a matching last line still moves the scan on, and the empty
  // lines read past the end carry it through to Attempt end.
  Record record;
  ScanState scan = ScanState::kSeekingMailing;
  for (;;) {
    switch (scan) {
      case ScanState::kSeekingMailing: {
        const std::string_view line = read_into(record.mailing);
        watch_for_late_connection(line);
        if (IsEvent(line, kMailing) || log.AtEnd()) {
          scan = ScanState::kSeekingDialling;
        }
        break;
      }
      case ScanState::kSeekingDialling: {
        const std::string_view line = read_into(record.dialling);
        watch_for_late_connection(line);
        if (IsEvent(line, kDialling)) {
          ++counts.dial_outs;
          dialling_line = line_number;
          scan = ScanState::kExpectingConnected;
        } else if (log.AtEnd()) {
          dialling_line = 0;  // the log ran out before any dial-out
          scan = ScanState::kExpectingConnected;
        }
        break;
      }
      case ScanState::kExpectingConnected: {
        // Whatever follows the Dialling line is used up here.
        const bool log_ended = dialling_line != 0 && log.AtEnd();
        if (IsEvent(read_into(record.connected), kConnected)) {
          scan = ScanState::kSeekingClosingLine;
          break;
        }
        if (log_ended) {
          drop(dialling_line);  // the log ends in the middle of the attempt
        } else if (dialling_line != 0) {
          unanswered_dial_out = dialling_line;
        }
        scan = ScanState::kAttemptEnd;
        break;
      }
      case ScanState::kSeekingClosingLine:
        // A log that ends before the closing line still yields the call,
        // with the last line read (possibly empty) in its place.
        if (IsClosingLine(read_into(record.closing)) || log.AtEnd()) {
          AppendRecord(index, record);
          ++counts.indexed;
          scan = ScanState::kAttemptEnd;
        }
        break;
      case ScanState::kAttemptEnd:
        if (log.AtEnd()) {
          log.Close();
          index.Commit();
          return counts;
        }
        scan = ScanState::kSeekingMailing;
        break;
    }
  }
}

}  // namespace durvo
