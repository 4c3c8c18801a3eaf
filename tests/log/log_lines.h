#ifndef DURVO_TESTS_LOG_LOG_LINES_H_
#define DURVO_TESTS_LOG_LOG_LINES_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "log/index_record.h"

namespace durvo::testing {

// A log's lines from memory, handed out as a reader hands them out: each
// at most 255 characters, an empty line past the end.
class MemoryLines {
 public:
  explicit MemoryLines(std::vector<std::string> lines)
      : lines_(std::move(lines)) {}

  std::string_view ReadLine() {
    if (next_ == lines_.size()) return {};
    return std::string_view(lines_[next_++]).substr(0, 255);
  }
  bool AtEnd() const { return next_ == lines_.size(); }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// The index as text, its records' lines ended by CR LF as the index file
// has them; or a failure for every record from the `fail_at`-th on.
struct MemoryIndex {
  Status Add(const IndexRecord& record) {
    if (++records == fail_at) return Status::Io("index", 28);
    for (std::string_view line :
         {record.mailing, record.dialling, record.connected, record.closing}) {
      text += std::string(line) + "\r\n";
    }
    return Status::Ok();
  }

  std::string text;
  int records = 0;
  int fail_at = 0;  // 0: none
};

// A mailer log line: day, month and hour in columns 3-11 (`stamp` is
// "DD Mon HH"), the event text from column 24 on.
inline std::string LogLineAt(std::string_view stamp, std::string_view event) {
  return "> " + std::string(stamp) + ":05:12 XEN  " + std::string(event);
}

// The same, on 17 June in hour 14.
inline std::string Event(std::string_view event) {
  return LogLineAt("17 Jun 14", event);
}

// Lines each ended by `end`.
inline std::string Joined(const std::vector<std::string>& lines,
                          std::string_view end = "\r\n") {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += end;
  }
  return out;
}

// A log excerpt in which a dot stands for text that nothing reads: the
// first attempt is dropped (no Connected line after its Dialling line),
// the second and third are calls, a foreign and a domestic one.
inline const std::array<std::string_view, 14> kExampleLog = {
    "..17.Jun.14.........................",
    "..17.Jun.14............Mailing......",
    "..17.Jun.14............Dialling.0221-1234567",
    "..17.Jun.14.........................",
    "..17.Jun.15............Mailing......",
    "..17.Jun.15......................",
    "..17.Jun.15............Dialling.00-33-1-23456789.(.....)",
    "..17.Jun.15............Connected....",
    "..17.Jun.15.........................",
    "..17.Jun.15............Connection ....r 2:15 ....",
    "..17.Jun.23............Mailing......",
    "..17.Jun.23............Dialling.0221-1234567",
    "..17.Jun.23............Connected....",
    "..18.Jun.00............Mail failed 12:07 ....",
};

// The index that excerpt gives: its lines 5, 7, 8, 10 and 11 to 14.
inline std::vector<std::string> ExampleIndexLines() {
  std::vector<std::string> lines;
  for (int number : {5, 7, 8, 10, 11, 12, 13, 14}) {
    lines.emplace_back(kExampleLog[static_cast<std::size_t>(number - 1)]);
  }
  return lines;
}

}  // namespace durvo::testing

#endif  // DURVO_TESTS_LOG_LOG_LINES_H_
