#ifndef DURVO_LOG_CALL_RECORD_H_
#define DURVO_LOG_CALL_RECORD_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/bounded_string.h"
#include "base/destination_kind.h"
#include "calendar/log_date.h"

namespace durvo {

// What a log says about one call, read once: its dates and its hour as
// numbers, how long it lasted, the number dialled. No stage after the
// reader reads a date or an hour from text. The texts it keeps are the
// log's own words that the outputs print as they stand: the Mailing line
// (which heads the call's entry), the time it shows and the number's parts.
struct CallRecord {
  BoundedString<120> mailing_line;
  BoundedString<8> mailing_time;  // "hh:mm:ss", as the Mailing line has it
  // The same in seconds since midnight; nothing for a time no clock shows
  // (hour 24, a garbled line).
  std::optional<std::uint32_t> mailing_time_of_day;
  // The date the attempt began on, as the Mailing line writes it.
  LogDate mailing_date;

  // The Dialling line's number field, columns 33 to 62.
  BoundedString<30> number;
  // The dialled number as a reader knows it: the field up to its first
  // blank, without the name the mailer writes behind it.
  std::string_view dialled_number() const {
    return number.view().substr(0, number.view().find(' '));
  }
  DestinationKindCode destination_kind = kDomestic;
  // Domestic: the number in front of its first '-'. Foreign: the dialled
  // number without the name behind it, as the report shows it.
  BoundedString<120> area_code;
  // Foreign: the country code, between the first and the second '-'.
  // Domestic: the whole number field, which nothing reads.
  BoundedString<120> country_code_text;

  // The hour the connection began, 0 to 24, as the Connected line writes
  // it in two digits; nothing where they name no hour of the tariffs.
  std::optional<std::uint8_t> hour;
  double duration_seconds = 0;
  // The closing line's duration is damaged, and counts as 0 seconds.
  bool duration_damaged = false;
  // The closing line's date, which decides the call's day type.
  LogDate closing_date;
};

}  // namespace durvo

#endif  // DURVO_LOG_CALL_RECORD_H_
