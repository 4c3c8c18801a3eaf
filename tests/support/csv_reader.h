#ifndef DURVO_TESTS_SUPPORT_CSV_READER_H_
#define DURVO_TESTS_SUPPORT_CSV_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace durvo::testing {

using CsvRow = std::vector<std::string>;

// The columns of the tool's CSV file, by place.
enum CsvColumn : std::size_t {
  kDatum,
  kUhrzeit,
  kWochentag,
  kNummer,
  kVorwahl,
  kZone,
  kTarif,
  kSekunden,
  kEinheiten,
  kKostenDm,
  kStatus,
  kKostenEur,
  kTarifAb,
  kSchaetzung,
  kColumnCount
};

struct CsvTable {
  std::vector<CsvRow> rows;
  // Empty when the text is well-formed; otherwise what is wrong and at
  // which byte, and `rows` holds only the records before the fault.
  std::string error;
};

// Reads a whole CSV text as RFC 4180 has it: records end at CR LF (the last
// one may lack it), fields are separated by commas, and a field in double
// quotes may hold commas, CR, LF and quotes written twice. The reader is
// strict rather than forgiving, since it checks a writer: a quote inside an
// unquoted field, text after a closing quote, an unclosed quote and a CR or
// LF that is not part of a CR LF outside quotes are errors, not guesses.
// An empty text has no records; an empty line is a record of one empty
// field.
CsvTable ParseCsv(std::string_view text);

}  // namespace durvo::testing

#endif  // DURVO_TESTS_SUPPORT_CSV_READER_H_
