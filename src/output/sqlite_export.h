#ifndef DURVO_OUTPUT_SQLITE_EXPORT_H_
#define DURVO_OUTPUT_SQLITE_EXPORT_H_

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "output/file_output.h"
#include "platform/database.h"

namespace durvo {

// --sqlite: the calls as an SQLite database, for queries, kept from run to
// run: a table of the calls with the CSV's columns by their names, typed
// (dates as ISO text, seconds, units and pfennigs as integers, amounts in
// DM and euro as numbers, numbers and area codes as text), the log each
// came from and the year it was counted into; a table of the logs, each
// known by its content's digest, and one of the tariffs that priced calls;
// views of the totals by zone, month, year, number and tariff and of the
// whole. Each amount is also kept exact, in tenths of a pfennig, and the
// views sum those, so that their totals are the report's.
//
// Given a database of its own, a run adds to it: the logs it holds already
// (by digest) are named and left out, the others' calls are added, and a
// run with nothing to add leaves it as it was, byte for byte.
class SqliteExport : public FileOutput {
 public:
  // The database's application_id ("durv"), and the layout's version in
  // its user_version: a later version knows a database of an earlier one.
  static constexpr std::int32_t kApplicationId = 0x64757276;
  static constexpr std::int32_t kLayoutVersion = 1;

  SqliteExport(FileSystem& file_system, std::string path);
  ~SqliteExport() override;

  // Whether `head`, the first bytes of a file, are those of a database of
  // this tool, of any layout: such a file may be added to, or told apart
  // as another layout's.
  static bool Recognises(const FileEnds& ends);

  // The temporary file beside the target, and the database in the
  // library's directory: new, or a copy of the one at the target.
  Status Create(const OutputTarget& target) override;
  void Begin(std::span<LogFacts> logs) override;
  Status Add(const CallOutcome& outcome) override;
  Status Finish(const RunFacts& run) override;

 private:
  // Reads what the earlier database holds; refuses another layout.
  Status ReadEarlier();
  Status Unreadable() const;

  Database database_;
  bool earlier_ = false;  // a database of an earlier run is added to
  std::set<std::string> known_digests_;
  // Per log of the run, its id in the table of logs; 0 for one whose
  // calls the database does not take.
  std::vector<std::int64_t> log_ids_;
  std::int64_t next_log_id_ = 1;
  std::int64_t next_call_id_ = 1;
  bool adds_logs_ = false;
  std::unique_ptr<Database::Statement> insert_call_;
  std::string utf8_;  // a field's text, the buffer kept for the next
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_SQLITE_EXPORT_H_
