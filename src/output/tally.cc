#include "output/tally.h"

#include <algorithm>

#include "base/month.h"
#include "output/call_outcome.h"

namespace durvo {
namespace {

void AddCall(Tally::Totals& totals, const CallOutcome& outcome) {
  ++totals.calls;
  totals.units += outcome.charge->units;
  totals.seconds += outcome.record.duration_seconds;
  totals.cost += outcome.charge->cost;
}

}  // namespace

Tally::Totals* Tally::Find(KeyedTotals& table, std::string_view key,
                           std::size_t limit, bool& complete) {
  if (const auto found = table.find(key); found != table.end()) {
    return &found->second;
  }
  if (table.size() >= limit) {
    complete = false;
    return nullptr;
  }
  return &table.emplace(std::string(key), Totals{}).first->second;
}

void Tally::Add(const CallOutcome& outcome) {
  const Destination& destination = outcome.destination;
  switch (destination.kind) {
    case Destination::Kind::kAreaCodeMissing:
      ++missing_area_code_calls_;
      if (Totals* totals = Find(by_missing_code_, destination.missing_area_code,
                                kMaxMissingCodes, missing_codes_complete_)) {
        ++totals->calls;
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
  AddCall(MonthOf(outcome), outcome);
  if (by_number_) {
    if (Totals* totals = Find(by_number_table_, outcome.record.dialled_number(),
                              kMaxNumbers, numbers_complete_)) {
      AddCall(*totals, outcome);
    }
  }
}

Tally::Totals& Tally::MonthOf(const CallOutcome& outcome) {
  const std::optional<unsigned> month =
      MonthNumber(outcome.record.mailing_date.month_view());
  if (!month) return garbled_month_;
  auto year = by_month_.find(outcome.year);
  if (year == by_month_.end()) {
    if (by_month_.size() >= kMaxYears) return garbled_month_;
    year = by_month_.emplace(outcome.year, std::array<Totals, 12>{}).first;
  }
  return year->second[*month - 1];
}

std::vector<Tally::MonthTotals> Tally::Months() const {
  std::vector<MonthTotals> months;
  for (const auto& [year, totals] : by_month_) {
    for (unsigned month = 1; month <= 12; ++month) {
      if (totals[month - 1].calls == 0) continue;
      months.push_back({by_year_ ? std::optional<int>(year) : std::nullopt,
                        month, totals[month - 1]});
    }
  }
  if (garbled_month_.calls > 0)
    months.push_back({std::nullopt, 0, garbled_month_});
  return months;
}

std::vector<Tally::Keyed> Tally::MissingCodes() const {
  std::vector<Keyed> codes;
  codes.reserve(by_missing_code_.size());
  for (const auto& [code, totals] : by_missing_code_) {
    codes.push_back({code, totals});
  }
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
  for (const auto& [number, totals] : by_number_table_) {
    numbers.push_back({number, totals});
  }
  // Dearest first, by units: every unit costs the same, and whole numbers
  // compare exactly where sums of amounts differ in their last bit. The
  // same cost by more calls, then by the number, so that the order never
  // depends on the hash table's.
  const auto dearer = [](const Keyed& a, const Keyed& b) {
    if (a.totals.units != b.totals.units) {
      return a.totals.units > b.totals.units;
    }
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
