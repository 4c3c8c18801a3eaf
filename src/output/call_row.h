#ifndef DURVO_OUTPUT_CALL_ROW_H_
#define DURVO_OUTPUT_CALL_ROW_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/bounded_string.h"
#include "calendar/calendar_date.h"
#include "charging/tariff.h"
#include "charging/tariff_book.h"

namespace durvo {

struct CallOutcome;

// One call as a row of figures, the same in every output that lists calls
// one by one: so that every list says the same of a call. Texts are the
// log's bytes (code page 437) or the tool's own.
struct CallRow {
  // The Mailing line's day in its calendar year; nothing when the line
  // names no date plainly.
  std::optional<CalendarDate> date;
  std::string_view time;     // "hh:mm:ss", as the Mailing line has it
  // The same in seconds since midnight, where a clock shows it.
  std::optional<std::uint32_t> time_of_day;
  std::string_view weekday;  // the weekday the report names; empty unless
                             // charged
  std::string_view number;   // the dialled number, up to its first blank
  // The area code; a foreign call's country code with its "00" (0033), so
  // that it cannot be taken for a domestic one (033).
  BoundedString<122> code;
  std::string_view zone;    // empty unless charged
  std::string_view tariff;  // "Werktag", "Wochenende" or empty
  double seconds = 0;
  std::int64_t units = 0;  // 0 unless charged
  double cost_dm = 0;      // 0 unless charged
  double cost_eur = 0;     // at the fixed rate, rounded by whoever writes it
  // "berechnet", "vorwahl-fehlt" (the notice of a missing area code) or
  // "uebergangen" (passed over).
  std::string_view status;
  // The tariff sheet that priced a charged call, and whether, and why,
  // its price is an estimate.
  const Tariff* sheet = nullptr;
  Estimate estimate = Estimate::kNone;
};

CallRow RowOf(const CallOutcome& outcome);

}  // namespace durvo

#endif  // DURVO_OUTPUT_CALL_ROW_H_
