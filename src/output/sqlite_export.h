#ifndef DURVO_OUTPUT_SQLITE_EXPORT_H_
#define DURVO_OUTPUT_SQLITE_EXPORT_H_

#include <cstdint>
#include <memory>
#include <string>

#include "output/file_output.h"
#include "platform/database.h"

namespace durvo {

// --sqlite: the run as an SQLite database, for queries: a table of the
// calls with the CSV's columns by their names, typed (dates as ISO text,
// seconds, units and pfennigs as integers, amounts in DM and euro as
// numbers, numbers and area codes as text), the log each came from and the
// year it was counted into; a table of the logs and one of the tariffs that
// priced calls; views of the totals by zone, month, year and number and
// of the whole. Each amount is also kept exact, in tenths of a pfennig, and
// the views sum those, so that their totals are the report's.
class SqliteExport : public FileOutput {
 public:
  // The database's application_id ("durv"), and the layout's version in
  // its user_version: a later version knows a database of an earlier one.
  static constexpr std::int32_t kApplicationId = 0x64757276;
  static constexpr std::int32_t kLayoutVersion = 1;

  SqliteExport(FileSystem& file_system, std::string path);
  ~SqliteExport() override;

  // Whether `head`, the first bytes of a file, are those of a database of
  // this tool, of any layout: such a file may be replaced.
  static bool Recognises(const FileEnds& ends);

  // The temporary file beside the target, and the database with its
  // tables in the library's directory.
  Status Create(const OutputTarget& target) override;
  Status Add(const CallOutcome& outcome) override;
  Status Finish(const RunFacts& run) override;

 private:
  Database database_;
  std::unique_ptr<Database::Statement> insert_call_;
  std::int64_t calls_ = 0;
  std::string utf8_;  // a field's text, the buffer kept for the next
};

}  // namespace durvo

#endif  // DURVO_OUTPUT_SQLITE_EXPORT_H_
