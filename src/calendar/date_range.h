#ifndef DURVO_CALENDAR_DATE_RANGE_H_
#define DURVO_CALENDAR_DATE_RANGE_H_

#include <optional>
#include <string>
#include <string_view>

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

// --month: the calls whose Mailing line is written in a month, and where
// a year is named only those of them counted into that year. A month
// alone takes it in every year of the run.
struct MonthChoice {
  unsigned month = 1;  // 1..12
  std::optional<int> year;

  bool Holds(const CountedDate& mailing_day) const {
    return mailing_day.written.month == month &&
           (!year || mailing_day.year == *year);
  }
  // As the tool's own texts name it (UTF-8): "Dez", or with its year
  // "Dezember 1995".
  std::string Shown() const;
  // As an option the user can type again, one word for a shell: "--month
  // Dez", or with its year "--month 1995-12".
  std::string AsOption() const;

  friend bool operator==(const MonthChoice&, const MonthChoice&) = default;
};

// "01.03." as --von and --bis show a day, or with `with_year`
// "01.03.1996".
std::string ShownDay(const CalendarDate& date, bool with_year);

// Whether a call whose Mailing line names `mailing_day` is one a run looks
// at: with a `month` (--month), only one it holds; with a `range`, only one
// whose date is a day of the calendar in it (a damaged date names none).
inline bool Selected(const CountedDate& mailing_day,
                     const std::optional<MonthChoice>& month,
                     const DateRange& range) {
  if (month && !month->Holds(mailing_day)) return false;
  if (range.empty()) return true;
  return mailing_day.date && range.Contains(*mailing_day.date);
}

}  // namespace durvo

#endif  // DURVO_CALENDAR_DATE_RANGE_H_
