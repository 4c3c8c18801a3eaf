#ifndef DURVO_OUTPUT_TALLY_H_
#define DURVO_OUTPUT_TALLY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bounded_string.h"
#include "base/capped_text_map.h"
#include "base/money.h"
#include "calendar/calendar_date.h"
#include "charging/tariff.h"
#include "charging/tariff_book.h"
#include "zones/zone_table.h"

namespace durvo {

struct CallOutcome;
struct LogFacts;

// The fixed rate at which the mark became the euro.
inline constexpr double kDmPerEuro = 1.95583;
inline double ToEuro(double dm) { return dm / kDmPerEuro; }
// From the exact amount, not the one shown to the pfennig.
inline double ToEuro(Money dm) {
  return static_cast<double>(dm.tenth_pfennigs()) / 1000 / kDmPerEuro;
}

// Running totals of a run's calls, for the summary and the warnings: the
// charged calls by zone, by month, by year and by number, and the calls not
// charged by reason, with the area codes durvo.cfg lacks.
class Tally {
 public:
  struct Totals {
    std::int64_t calls = 0;
    std::int64_t units = 0;
    double seconds = 0;
    Money cost;
  };
  struct Keyed {
    std::string key;  // a dialled number, or an area code
    Totals totals;
  };

  // Tables by number and by missing area code grow with every new one; a
  // damaged log, or an invented one, can hold millions. Beyond these sizes
  // no new key is taken, and the tally says its table is incomplete.
  static constexpr std::size_t kMaxNumbers = 100'000;
  static constexpr std::size_t kMaxMissingCodes = 10'000;

  struct MonthTotals {
    std::optional<int> year;  // with calendar years (--jahr) only
    unsigned month = 0;       // 1..12, or 0 for a month the log garbled
    Totals totals;
  };

  // A log whose months keep turning back would count a new year each time:
  // beyond this many years, the calls of further years count together in
  // one row of the years, and their months as garbled.
  static constexpr std::size_t kMaxYears = 256;

  // The charged calls of a calendar year, the year a call was counted into
  // (1996 for every call of a run without calendar years).
  struct YearTotals {
    std::optional<int> year;  // none: the years beyond kMaxYears, together
    Totals totals;
    std::int64_t estimated_calls = 0;
    // A call of the run was counted into the year, or a log's first to
    // last day touch it. A year no log covers has no cost the run knows.
    bool covered = true;
    // Against the year before in the table, in DM as shown (this year's
    // minus that one's); none for the first year, and none where either
    // of the two is a year no log covers: a cost not known is not 0 DM.
    std::optional<Money> change;
    // The change in per cent of the year before's DM as shown; none where
    // there is no change, or the year before cost 0 DM.
    std::optional<double> change_percent;
  };

  // `detailed`: keep what only the summary and the page show, the totals
  // by dialled number and the span of the call dates; a run without them
  // need not read every call's date for it. `by_year`: tell the months of
  // different years apart, for a run that knows its calendar years.
  explicit Tally(bool detailed, bool by_year = false)
      : detailed_(detailed),
        by_year_(by_year),
        by_number_table_(kMaxNumbers),
        by_missing_code_(kMaxMissingCodes) {}

  void Add(const CallOutcome& outcome);

  const Totals& zone(const TariffZone& zone) const {
    return by_zone_[TariffZoneIndex(zone)];
  }
  // The charged calls by the tariff that priced them, with how many of
  // them are estimates and why.
  struct TariffTotals {
    const Tariff* tariff = nullptr;
    Totals totals;
    std::int64_t estimated_calls = 0;
    // By Estimate, as its number; kNone stays 0.
    std::array<std::int64_t, 5> estimates_by_reason{};
    // For the calls after the last tariff: the last day the sources vouch
    // for this one.
    std::optional<CalendarDate> vouched_until;
  };
  // In order of the tariffs' first days.
  std::vector<TariffTotals> Tariffs() const;
  std::int64_t estimated_calls() const { return estimated_calls_; }

  // Every month with a charged call, in calendar order, a garbled one last.
  std::vector<MonthTotals> Months() const;

  // Every year from the first to the last a call looked at was counted
  // into, in order, those between without a call included, and last the
  // years beyond kMaxYears together where a run had more. They sum to
  // charged(). `logs` tell which of the years without a call a log covers.
  std::vector<YearTotals> Years(const std::vector<LogFacts>& logs) const;

  // Charged calls by the weekday of their date (Monday first) and the hour
  // their connection began in (a call at hour 24 counts at 0; one whose
  // hour names none, nowhere).
  using WeekHours = std::array<std::array<std::int64_t, 24>, 7>;
  const WeekHours& week_hours() const { return week_hours_; }

  // The earliest and the latest date of the calls the run looked at, as
  // their Mailing lines name them (dates that cannot be read aside); kept
  // when detailed.
  const std::optional<CalendarDate>& first_date() const { return first_date_; }
  const std::optional<CalendarDate>& last_date() const { return last_date_; }
  std::int64_t calls() const { return calls_; }
  const Totals& charged() const { return charged_; }
  std::int64_t missing_area_code_calls() const {
    return missing_area_code_calls_;
  }
  std::int64_t unknown_country_code_calls() const {
    return unknown_country_code_calls_;
  }
  std::int64_t passed_over_otherwise() const { return passed_over_otherwise_; }

  // The area codes durvo.cfg lacks, most calls first; complete unless more
  // than kMaxMissingCodes came up.
  std::vector<Keyed> MissingCodes() const;
  bool missing_codes_complete() const { return missing_codes_complete_; }
  // The `count` numbers that cost most, dearest first; nothing unless
  // kept by number, and nothing once more than kMaxNumbers came up, since
  // a number never counted could then be among them.
  std::vector<Keyed> DearestNumbers(std::size_t count) const;
  bool numbers_complete() const { return numbers_complete_; }

  // A charged call among the dearest, as the summary and the page list it.
  struct DearCall {
    std::optional<CalendarDate> date;  // the Mailing line's, in its year
    BoundedString<8> time;             // the Mailing line's
    BoundedString<30> number;          // as dialled
    double seconds = 0;
    Money cost;
  };
  static constexpr std::size_t kDearestCalls = 10;
  // The dearest charged calls, dearest first, of equal cost the earlier;
  // kept when detailed. One call of a hundred hours stands out here.
  std::span<const DearCall> DearestCalls() const {
    return std::span(dearest_calls_).first(dearest_count_);
  }

 private:
  // What the tally keeps of a calendar year.
  struct YearTable {
    std::array<Totals, 12> months{};
    Totals totals;
    std::int64_t estimated_calls = 0;
  };

  // Widens the span of the call dates by the call's date.
  void AddDate(const CallOutcome& outcome);
  // The year the call counts in, or the years beyond kMaxYears.
  YearTable& YearOf(const CallOutcome& outcome);
  void AddDearCall(const CallOutcome& outcome);

  bool detailed_;
  bool by_year_;
  void AddTariff(const CallOutcome& outcome);

  std::array<Totals, kTariffZones.size()> by_zone_{};
  // A run prices with a handful of tariffs: a list, the last one first.
  std::vector<TariffTotals> by_tariff_;
  std::int64_t estimated_calls_ = 0;
  // By the year a call was counted into (kCalendarYear when the run has no
  // calendar years), and in it by month; a year is kept from its first
  // call looked at, charged or not.
  std::map<int, YearTable> years_;
  YearTable further_years_;
  bool further_years_seen_ = false;
  Totals garbled_month_;
  WeekHours week_hours_{};
  std::optional<CalendarDate> first_date_;
  std::optional<CalendarDate> last_date_;
  std::int64_t calls_ = 0;  // every call looked at
  Totals charged_;
  std::int64_t missing_area_code_calls_ = 0;
  std::int64_t unknown_country_code_calls_ = 0;
  std::int64_t passed_over_otherwise_ = 0;
  CappedTextMap<Totals> by_number_table_;
  bool numbers_complete_ = true;
  CappedTextMap<Totals> by_missing_code_;
  bool missing_codes_complete_ = true;
  std::array<DearCall, kDearestCalls> dearest_calls_{};
  std::size_t dearest_count_ = 0;
};

// "Kein Log deckt das Jahr 1996 ab." or "Kein Log deckt die Jahre 1996 und
// 1998 ab.": the years of `years` that no log covers; empty where every
// year is covered.
std::string UncoveredYearsText(std::span<const Tally::YearTotals> years);

}  // namespace durvo

#endif  // DURVO_OUTPUT_TALLY_H_
