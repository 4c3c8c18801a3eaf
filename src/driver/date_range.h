#ifndef DURVO_DRIVER_DATE_RANGE_H_
#define DURVO_DRIVER_DATE_RANGE_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "calendar/calendar_date.h"

namespace durvo {

// --von and --bis: the days whose calls a run looks at, both ends included.
// A call belongs to the day its Mailing line names.
struct DateRange {
  std::optional<CalendarDate> from;
  std::optional<CalendarDate> until;
  // Whether the bounds were given with a year (--jahr); without one every
  // date is one of 1996, and only day and month count.
  bool with_year = false;

  bool empty() const { return !from && !until; }
  bool Contains(const CalendarDate& date) const;
  // The listing's note on it: "Nur die Anrufe vom 01.03. bis zum 31.03.
  // (--von, --bis)."
  std::string Note() const;
  // As options: "--von 01.03. --bis 31.03.".
  std::string AsOptions() const;
};

// Reads a date as --von and --bis take it: "TT.MM." (days and months of
// one or two digits, "1.4."; the last point may be left out) in `year`, or
// with `with_year` also "TT.MM.JJJJ" ("2.1.1996") and ISO "JJJJ-MM-TT".
// Refused, with the German reason, when it cannot, or when the date does not
// exist. `option` names the option in the message. Without `year` a date must
// name its own.
Status ReadDateBound(std::string_view text, std::string_view option,
                     std::optional<int> year, bool with_year,
                     CalendarDate& date);

}  // namespace durvo

#endif  // DURVO_DRIVER_DATE_RANGE_H_
