#ifndef DURVO_DRIVER_CALL_STATE_H_
#define DURVO_DRIVER_CALL_STATE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/bounded_string.h"
#include "base/zone_code.h"
#include "console/console.h"
#include "platform/text_file.h"

namespace durvo {

class AreaCodeTable;

// Everything the run knows about itself and about the call in hand. One
// CallState lives from program start to end; every procedure reads the
// members it needs from it and writes its results back for the next one.
// Members named in PascalCase carry the names of the program's
// documentation, so that each can be followed from the procedure that sets
// it to those that read it; the others are this implementation's own.
struct CallState {
  explicit CallState(Console& console_in,
                     FileSystem& file_system_in = FileSystem::Default());
  ~CallState();
  CallState(const CallState&) = delete;
  CallState& operator=(const CallState&) = delete;

  Console& console;
  FileSystem& file_system;

  // Files and their names. All but the log lie in the current directory;
  // the log is bound to the first command-line argument.
  TextFile LogFile{file_system};
  TextFile ReportFile{file_system};
  TextFile ConfigFile{file_system};
  TextFile IndexFile{file_system};
  BoundedString<255> ReportFileName;
  BoundedString<255> ConfigFileName;
  BoundedString<255> IndexFileName;

  // Run totals, in DM.
  double TotalCost = 0;
  double CallCost = 0;

  // The current call, as read from its index record.
  BoundedString<120> LogLine;  // after reading: the record's closing line
  BoundedString<120> MailingLine;
  BoundedString<120> AreaCode;  // foreign calls: the dialled number
  std::uint16_t DestinationKind = 0;
  BoundedString<120> CountryCodeText;
  BoundedString<30> number_field;  // the Dialling line's, for the CSV export
  char HourTens = 0;
  char HourUnits = 0;
  double DurationSeconds = 0;
  double RemainingSeconds = 0;

  // Classification.
  ZoneCode Zone = kNoZone;  // not reset between calls
  BoundedString<255> ZoneName;
  std::uint16_t CountryCode = 0;
  // Parsed durvo.cfg, reused while the file is unchanged. Held by pointer
  // so that this header does not pull the zones folder in.
  std::unique_ptr<AreaCodeTable> area_codes;

  // Calendar.
  std::uint16_t DayType = 0;
  BoundedString<255> WeekdayName;
  BoundedString<6> DateKey;

  // Charging.
  double UnitLength = 0;  // never reset: an unknown hour keeps the last one
  BoundedString<255> DayTypeName;
  std::int64_t UnitCount = 0;
};

}  // namespace durvo

#endif  // DURVO_DRIVER_CALL_STATE_H_
