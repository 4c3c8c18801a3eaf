#ifndef DURVO_OUTPUT_JSON_EXPORT_H_
#define DURVO_OUTPUT_JSON_EXPORT_H_

#include <string>
#include <string_view>

#include "output/file_output.h"

namespace durvo {

// --json: the whole run as one JSON document, for a script: the run's facts
// (logs, dates, calendar years, selection), every call the CSV lists with
// the same figures and the CSV's names, the totals by zone, month and
// number, the calls not charged, and the total. UTF-8, numbers as JSON
// numbers (amounts with two decimals, in DM and in euro), and the keys in
// one fixed order, so that two runs on one log give the same bytes. The
// calls are written as they come, the totals at the end.
class JsonExport : public FileOutput {
 public:
  JsonExport(FileSystem& file_system, std::string path);

  // Whether `head`, the first bytes of a file, are those of a document
  // this tool wrote, which it may replace.
  static bool Recognises(std::string_view head);

  Status Add(const CallOutcome& outcome) override;
  Status Finish(const RunFacts& run) override;

 private:
  void WriteHeadOnce();

  bool head_written_ = false;
  bool any_call_ = false;
  std::string text_;  // a row, the buffer kept for the next
};

// `text` as a JSON string, quotes included: UTF-8 stays, any byte that is
// not UTF-8 becomes U+FFFD, and what JSON must escape is escaped.
std::string JsonString(std::string_view text);

}  // namespace durvo

#endif  // DURVO_OUTPUT_JSON_EXPORT_H_
