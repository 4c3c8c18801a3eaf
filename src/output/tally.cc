#include "output/tally.h"

#include <algorithm>
#include <tuple>

#include "charging/charge_call.h"
#include "output/call_outcome.h"
#include "output/output.h"

namespace durvo {
namespace {

void AddCall(Tally::Totals& totals, const CallOutcome& outcome) {
  ++totals.calls;
  totals.units += outcome.charge->units;
  totals.seconds += outcome.record.duration_seconds;
  totals.cost += outcome.charge->cost;
}

// Whether a log the run counts has its first to last day in `year`, or
// on both sides of it.
bool LogCovers(const std::vector<LogFacts>& logs, std::int64_t year) {
  return std::any_of(logs.begin(), logs.end(), [&](const LogFacts& log) {
    return log.skipped == LogFacts::Skipped::kNo && log.first_day &&
           log.last_day && log.first_day->year <= year &&
           year <= log.last_day->year;
  });
}

}  // namespace

void Tally::Add(const CallOutcome& outcome) {
  ++calls_;
  if (detailed_) AddDate(outcome);
  YearTable& year = YearOf(outcome);
  const Destination& destination = outcome.destination;
  switch (destination.kind) {
    case Destination::Kind::kAreaCodeMissing:
      ++missing_area_code_calls_;
      if (Totals* totals =
              by_missing_code_.FindOrAdd(destination.missing_area_code)) {
        ++totals->calls;
      } else {
        missing_codes_complete_ = false;
      }
      return;
    case Destination::Kind::kPassedOver:
      ++(destination.pass_reason == Destination::PassReason::kUnknownCountryCode
             ? unknown_country_code_calls_
             : passed_over_otherwise_);
      return;
    case Destination::Kind::kTariffZone:
      break;
  }
  AddCall(charged_, outcome);
  AddCall(by_zone_[TariffZoneIndex(*destination.tariff_zone)], outcome);
  AddCall(year.totals, outcome);
  const std::optional<std::uint8_t> month = outcome.mailing_day.written.month;
  AddCall(month && &year != &further_years_ ? year.months[*month - 1]
                                            : garbled_month_,
          outcome);
  if (outcome.charge->estimate != Estimate::kNone) ++year.estimated_calls;
  AddTariff(outcome);
  if (const std::optional<std::uint8_t> hour = outcome.record.hour) {
    // Day types count from Tuesday; the week here from Monday.
    const std::size_t weekday = (outcome.day->weekday + 1) % 7;
    ++week_hours_[weekday][*hour % 24];
  }
  if (detailed_) AddDearCall(outcome);
  // A table by number that overflowed can name no dearest numbers any more:
  // it is let go at once, and no call looks into it again.
  if (detailed_ && numbers_complete_) {
    if (Totals* totals =
            by_number_table_.FindOrAdd(outcome.record.dialled_number())) {
      AddCall(*totals, outcome);
    } else {
      numbers_complete_ = false;
      by_number_table_.Release();
    }
  }
}

void Tally::AddTariff(const CallOutcome& outcome) {
  const Charge& charge = *outcome.charge;
  if (by_tariff_.empty() || by_tariff_.front().tariff != charge.tariff) {
    auto known = std::find_if(
        by_tariff_.begin(), by_tariff_.end(),
        [&](const TariffTotals& t) { return t.tariff == charge.tariff; });
    if (known == by_tariff_.end()) {
      TariffTotals& added = by_tariff_.emplace_back();
      added.tariff = charge.tariff;
      known = by_tariff_.end() - 1;
    }
    std::iter_swap(by_tariff_.begin(), known);
  }
  TariffTotals& totals = by_tariff_.front();
  AddCall(totals.totals, outcome);
  if (charge.estimate != Estimate::kNone) {
    ++totals.estimated_calls;
    ++totals.estimates_by_reason[static_cast<std::size_t>(charge.estimate)];
    ++estimated_calls_;
    if (charge.vouched_until) totals.vouched_until = charge.vouched_until;
  }
}

std::vector<Tally::TariffTotals> Tally::Tariffs() const {
  std::vector<TariffTotals> tariffs = by_tariff_;
  std::sort(tariffs.begin(), tariffs.end(),
            [](const TariffTotals& a, const TariffTotals& b) {
              return std::tie(a.tariff->from, a.tariff->name) <
                     std::tie(b.tariff->from, b.tariff->name);
            });
  return tariffs;
}

void Tally::AddDearCall(const CallOutcome& outcome) {
  const Money cost = outcome.cost();
  // Calls come in log order: one as dear as the last kept comes after it.
  if (dearest_count_ == kDearestCalls &&
      cost <= dearest_calls_[kDearestCalls - 1].cost) {
    return;
  }
  std::size_t at = std::min(dearest_count_, kDearestCalls - 1);
  while (at > 0 && dearest_calls_[at - 1].cost < cost) {
    dearest_calls_[at] = dearest_calls_[at - 1];
    --at;
  }
  DearCall& call = dearest_calls_[at];
  call.date = outcome.mailing_day.date;
  call.time = outcome.record.mailing_time.view();
  call.number = outcome.record.dialled_number();
  call.seconds = outcome.record.duration_seconds;
  call.cost = cost;
  dearest_count_ = std::min(dearest_count_ + 1, kDearestCalls);
}

void Tally::AddDate(const CallOutcome& outcome) {
  const std::optional<CalendarDate>& date = outcome.mailing_day.date;
  if (!date) return;
  const auto key = [](const CalendarDate& d) {
    return std::make_tuple(d.year, d.month, d.day);
  };
  if (!first_date_ || key(*date) < key(*first_date_)) first_date_ = date;
  if (!last_date_ || key(*last_date_) < key(*date)) last_date_ = date;
}

Tally::YearTable& Tally::YearOf(const CallOutcome& outcome) {
  const int counted_year = outcome.mailing_day.year;
  auto year = years_.find(counted_year);
  if (year == years_.end()) {
    if (years_.size() >= kMaxYears) {
      further_years_seen_ = true;
      return further_years_;
    }
    year = years_.emplace(counted_year, YearTable{}).first;
  }
  return year->second;
}

std::vector<Tally::MonthTotals> Tally::Months() const {
  std::vector<MonthTotals> months;
  for (const auto& [year, table] : years_) {
    for (unsigned month = 1; month <= 12; ++month) {
      if (table.months[month - 1].calls == 0) continue;
      months.push_back({by_year_ ? std::optional<int>(year) : std::nullopt,
                        month, table.months[month - 1]});
    }
  }
  if (garbled_month_.calls > 0)
    months.push_back({std::nullopt, 0, garbled_month_});
  return months;
}

std::vector<Tally::YearTotals> Tally::Years(
    const std::vector<LogFacts>& logs) const {
  std::vector<YearTotals> years;
  if (!years_.empty()) {
    // The years counted lie within kMaxYears after a --jahr (1970 to
    // 2099), or are all 1996: a few hundred rows at most.
    const std::int64_t first = years_.begin()->first;
    const std::int64_t last = years_.rbegin()->first;
    for (std::int64_t number = first; number <= last; ++number) {
      const int year = static_cast<int>(number);
      YearTotals& row = years.emplace_back();
      row.year = year;
      if (const auto kept = years_.find(year); kept != years_.end()) {
        row.totals = kept->second.totals;
        row.estimated_calls = kept->second.estimated_calls;
      } else {
        row.covered = LogCovers(logs, number);
      }
    }
  }
  for (std::size_t i = 1; i < years.size(); ++i) {
    const YearTotals& before = years[i - 1];
    YearTotals& row = years[i];
    if (!before.covered || !row.covered) continue;
    const std::int64_t was = before.totals.cost.pfennigs();
    const std::int64_t change = row.totals.cost.pfennigs() - was;
    row.change = Money::TenthPfennigs(change * 10);
    if (was != 0) {
      row.change_percent =
          static_cast<double>(change) * 100 / static_cast<double>(was);
    }
  }
  if (further_years_seen_) {
    years.push_back({std::nullopt, further_years_.totals,
                     further_years_.estimated_calls, true, std::nullopt,
                     std::nullopt});
  }
  return years;
}

std::string UncoveredYearsText(std::span<const Tally::YearTotals> years) {
  std::vector<int> uncovered;
  for (const Tally::YearTotals& year : years) {
    if (!year.covered && year.year) uncovered.push_back(*year.year);
  }
  if (uncovered.empty()) return "";
  std::string text = uncovered.size() == 1 ? "Kein Log deckt das Jahr "
                                           : "Kein Log deckt die Jahre ";
  for (std::size_t i = 0; i < uncovered.size(); ++i) {
    if (i > 0) text += i + 1 == uncovered.size() ? " und " : ", ";
    text += std::to_string(uncovered[i]);
  }
  return text + " ab.";
}

std::vector<Tally::Keyed> Tally::MissingCodes() const {
  std::vector<Keyed> codes;
  codes.reserve(by_missing_code_.size());
  by_missing_code_.ForEach([&](std::string_view code, const Totals& totals) {
    codes.push_back({std::string(code), totals});
  });
  std::sort(codes.begin(), codes.end(), [](const Keyed& a, const Keyed& b) {
    if (a.totals.calls != b.totals.calls) {
      return a.totals.calls > b.totals.calls;
    }
    return a.key < b.key;
  });
  return codes;
}

std::vector<Tally::Keyed> Tally::DearestNumbers(std::size_t count) const {
  std::vector<Keyed> numbers;
  if (!numbers_complete_) return numbers;
  numbers.reserve(by_number_table_.size());
  by_number_table_.ForEach([&](std::string_view number, const Totals& totals) {
    numbers.push_back({std::string(number), totals});
  });
  // Dearest first, by cost: tariffs of different unit prices mix in one
  // run, so the units do not tell. The same cost by more calls, then by
  // the number: a strict order, whatever order the calls came in.
  const auto dearer = [](const Keyed& a, const Keyed& b) {
    if (a.totals.cost != b.totals.cost) return b.totals.cost < a.totals.cost;
    if (a.totals.calls != b.totals.calls) {
      return a.totals.calls > b.totals.calls;
    }
    return a.key < b.key;
  };
  const std::size_t kept = std::min(count, numbers.size());
  std::partial_sort(numbers.begin(),
                    numbers.begin() + static_cast<std::ptrdiff_t>(kept),
                    numbers.end(), dearer);
  numbers.resize(kept);
  return numbers;
}

}  // namespace durvo
