#ifndef DURVO_LOG_CALL_RECORD_H_
#define DURVO_LOG_CALL_RECORD_H_

#include <string_view>

#include "base/bounded_string.h"
#include "base/destination_kind.h"
#include "calendar/date_text.h"

namespace durvo {

// What the four lines of one index record say about a call: the Mailing
// line (which heads the call's entry), the dialled number, the hour the
// connection began and how long it lasted, and the date it ended on.
struct CallRecord {
  BoundedString<120> mailing_line;
  DateText mailing_date;
  BoundedString<8> mailing_time;  // "hh:mm:ss", as the Mailing line has it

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

  // The hour the connection began, as the Connected line writes it: two
  // characters, not checked.
  char hour_tens = ' ';
  char hour_units = ' ';
  double duration_seconds = 0;
  // The closing line's duration is damaged, and counts as 0 seconds.
  bool duration_damaged = false;
  // The closing line's date, which decides the call's day type.
  DateText closing_date;
};

}  // namespace durvo

#endif  // DURVO_LOG_CALL_RECORD_H_
