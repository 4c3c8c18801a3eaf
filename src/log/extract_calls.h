#ifndef DURVO_LOG_EXTRACT_CALLS_H_
#define DURVO_LOG_EXTRACT_CALLS_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "base/bounded_string.h"
#include "base/line_columns.h"
#include "base/status.h"
#include "calendar/calendar_date.h"
#include "log/index_record.h"
#include "log/log_columns.h"
#include "log/read_call_record.h"
#include "log/scan_counts.h"

namespace durvo {

namespace extract_calls_detail {

constexpr std::string_view kMailingText = "Mailing";
constexpr std::string_view kDiallingText = "Dialling";
constexpr std::string_view kConnectedText = "Connected";
constexpr std::string_view kConnectionClosedText = "Connection ";
constexpr std::string_view kMailFailedText = "Mail failed";

// The events the scan tells apart; every other line is kOther.
enum class Event { kOther, kMailing, kDialling, kConnected, kClosing };

// One look at the event's first letter picks the only words it can be.
inline Event EventOf(std::string_view line) {
  const std::string_view event = ColumnsFrom(line, log_columns::kEvent);
  switch (Column(line, log_columns::kEvent).value_or('\0')) {
    case 'M':
      if (event.starts_with(kMailingText)) return Event::kMailing;
      if (event.starts_with(kMailFailedText)) return Event::kClosing;
      break;
    case 'D':
      if (event.starts_with(kDiallingText)) return Event::kDialling;
      break;
    case 'C':
      if (event.starts_with(kConnectedText)) return Event::kConnected;
      if (event.starts_with(kConnectionClosedText)) return Event::kClosing;
      break;
  }
  return Event::kOther;
}

// The first letters of the event words each state looks for: a line with
// none of them in the event column is one the state passes over.
using FirstLetters = std::array<bool, 256>;
constexpr FirstLetters Letters(std::string_view letters) {
  FirstLetters set{};
  for (const char c : letters) set[static_cast<unsigned char>(c)] = true;
  return set;
}
constexpr FirstLetters kMailingLetters = Letters("M");
constexpr FirstLetters kDiallingLetters = Letters("D");
// Mail failed, Connection.
constexpr FirstLetters kClosingLetters = Letters("MC");
constexpr FirstLetters kEventLetters = Letters("MDC");

// The four log lines of one mail attempt, as they go into the index.
struct Record {
  BoundedString<120> mailing;
  BoundedString<120> dialling;
  BoundedString<120> connected;
  BoundedString<120> closing;

  IndexRecord Lines() const {
    return {mailing.view(), dialling.view(), connected.view(), closing.view()};
  }
};

enum class ScanState {
  kSeekingMailing,
  kSeekingDialling,
  kExpectingConnected,
  kSeekingClosingLine,
  kAttemptEnd,
};

}  // namespace extract_calls_detail

// The scan of one log: reads `log` to its end and hands `index` one record
// of four lines per connected dial-out. Each log is scanned on its own: a
// call never spans two. Returns what the scan saw of the log's dial-outs,
// or the failure `index` reported (a failed read of `log` ends its lines
// as its end does; the caller asks the reader).
//
// `log` gives `std::string_view ReadLine()` (a line, empty past the end)
// and `bool AtEnd()`; `index` takes `Status Add(const IndexRecord&)`. A
// template over both, so that the scan of a gigabyte log pays for no call
// it need not make, and a test hands in lines from memory.
template <typename Lines, typename Index>
Status ExtractCalls(Lines& log, Index& index, ScanCounts& counts) {
  using extract_calls_detail::Event;
  using extract_calls_detail::EventOf;
  using extract_calls_detail::Record;
  using extract_calls_detail::ScanState;

  // The next log line and its event. The line stays valid until the next
  // read; only a line the record keeps is copied, cut to 120 characters.
  std::int64_t line_number = 0;
  std::string_view line;
  auto read = [&]() -> Event {
    line = log.ReadLine();
    ++line_number;
    return EventOf(line);
  };
  // A state that lets every line go but those of some events reads on to
  // the next that may be one: a reader that can pass over lines in its
  // block does so for the lines whose event column holds none of
  // `letters`, counting them. Those lines would change nothing.
  const auto read_one_of = [&](const extract_calls_detail::FirstLetters&
                                   letters) -> Event {
    if constexpr (requires(std::size_t skipped) {
                    log.ReadLineSkipping(log_columns::kEvent, letters, skipped);
                  }) {
      std::size_t skipped = 0;
      line = log.ReadLineSkipping(log_columns::kEvent, letters, skipped);
      line_number += static_cast<std::int64_t>(skipped) + 1;
      return EventOf(line);
    } else {
      return read();
    }
  };

  // The account of the dial-outs, which the scan keeps beside its states
  // without changing them. A dial-out whose next line is no Connected line
  // got no connection, unless a Connected line shows up before the next
  // attempt begins or ends: then a line stood in between, and a connected
  // call is lost from the index.
  counts = ScanCounts{};
  std::int64_t dialling_line = 0;        // of the dial-out in hand
  std::int64_t unanswered_dial_out = 0;  // line of one that may yet connect
  const auto drop = [&](std::int64_t at_line) {
    ++counts.dropped;
    if (!counts.first_dropped_line) counts.first_dropped_line = at_line;
  };
  const auto watch_for_late_connection = [&](Event event) {
    if (unanswered_dial_out == 0) return;
    if (event == Event::kConnected) {
      drop(unanswered_dial_out);
      unanswered_dial_out = 0;
    } else if (event != Event::kOther) {
      unanswered_dial_out = 0;  // the attempt is over: no connection
    }
  };

  // A log runs forward in time: a call's day before the one of the call
  // before, by less than the half year that turns a year, is a log out of
  // order, which the year count cannot see. Counted on the Mailing lines.
  std::int64_t mailing_line = 0;
  std::optional<CalendarDate> last_day;
  const auto look_at_day = [&](std::string_view mailing) {
    // A year with a 29 February: the day and the month are what counts.
    const std::optional<CalendarDate> day = ReadDate(LineDate(mailing), 1996);
    if (!day) return;
    if (last_day &&
        (day->month < last_day->month ||
         (day->month == last_day->month && day->day < last_day->day)) &&
        last_day->month < day->month + 6) {
      counts.backward_dates.Add(mailing_line);
    }
    last_day = day;
  };

  // The end-of-file test comes after a read and only for a line that did
  // not match: a matching last line still moves the scan on, and the empty
  // lines read past the end carry it through to Attempt end.
  Record record;
  ScanState scan = ScanState::kSeekingMailing;
  for (;;) {
    switch (scan) {
      case ScanState::kSeekingMailing: {
        // While a dial-out may yet turn out connected, every event counts.
        const Event event =
            read_one_of(unanswered_dial_out != 0
                            ? extract_calls_detail::kEventLetters
                            : extract_calls_detail::kMailingLetters);
        watch_for_late_connection(event);
        if (event == Event::kMailing || log.AtEnd()) {
          record.mailing = line;
          mailing_line = line_number;
          scan = ScanState::kSeekingDialling;
        }
        break;
      }
      case ScanState::kSeekingDialling: {
        const Event event =
            read_one_of(unanswered_dial_out != 0
                            ? extract_calls_detail::kEventLetters
                            : extract_calls_detail::kDiallingLetters);
        watch_for_late_connection(event);
        if (event == Event::kDialling) {
          record.dialling = line;
          ++counts.dial_outs;
          dialling_line = line_number;
          scan = ScanState::kExpectingConnected;
        } else if (log.AtEnd()) {
          record.dialling = line;
          dialling_line = 0;  // the log ran out before any dial-out
          scan = ScanState::kExpectingConnected;
        }
        break;
      }
      case ScanState::kExpectingConnected: {
        // Whatever follows the Dialling line is used up here.
        const bool log_ended = dialling_line != 0 && log.AtEnd();
        if (read() == Event::kConnected) {
          record.connected = line;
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
        if (read_one_of(extract_calls_detail::kClosingLetters) ==
                Event::kClosing ||
            log.AtEnd()) {
          record.closing = line;
          DURVO_RETURN_IF_ERROR(index.Add(record.Lines()));
          ++counts.indexed;
          if (ConnectionDuration(record.closing.view()).damaged) {
            counts.damaged_durations.Add(line_number);
          }
          look_at_day(record.mailing.view());
          scan = ScanState::kAttemptEnd;
        }
        break;
      case ScanState::kAttemptEnd:
        if (log.AtEnd()) return Status::Ok();
        scan = ScanState::kSeekingMailing;
        break;
    }
  }
}

}  // namespace durvo

#endif  // DURVO_LOG_EXTRACT_CALLS_H_
