#include "charging/tariff_book.h"

#include <algorithm>
#include <cstdlib>

namespace durvo {
namespace {

// Days since 1 March of year 0, for distances between days.
std::int64_t DayNumber(const CalendarDate& date) {
  const std::int64_t year =
      static_cast<std::int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  const std::int64_t month_from_march = (date.month + 9) % 12;
  return year * 365 + year / 4 - year / 100 + year / 400 +
         (153 * month_from_march + 2) / 5 + date.day - 1;
}

void InOrderOfFirstDays(std::vector<const Tariff*>& tariffs) {
  std::stable_sort(
      tariffs.begin(), tariffs.end(),
      [](const Tariff* a, const Tariff* b) { return a->from < b->from; });
}

}  // namespace

TariffBook TariffBook::Forced(const Tariff& forced,
                              std::span<const Tariff> fallback,
                              LineKind line) {
  TariffBook book = ByDate({&forced}, fallback, line);
  book.by_date_ = false;
  return book;
}

TariffBook TariffBook::ByDate(std::vector<const Tariff*> in_force,
                              std::span<const Tariff> fallback,
                              LineKind line) {
  TariffBook book;
  book.by_date_ = true;
  for (const Tariff* tariff : in_force) {
    if (tariff->Serves(line)) book.in_force_.push_back(tariff);
  }
  InOrderOfFirstDays(book.in_force_);
  for (const Tariff& tariff : fallback) {
    if (tariff.Serves(line)) book.fallback_.push_back(&tariff);
  }
  InOrderOfFirstDays(book.fallback_);
  return book;
}

const Tariff* TariffBook::InForceOn(const CalendarDate& day,
                                    Estimate& estimate) {
  // The tariff of the call before, while the day lies in its period.
  std::size_t i = previous_;
  const bool in_previous =
      !(day < in_force_[i]->from) &&
      (i + 1 == in_force_.size() || day < in_force_[i + 1]->from);
  if (!in_previous) {
    const auto after = std::upper_bound(
        in_force_.begin(), in_force_.end(), day,
        [](const CalendarDate& d, const Tariff* t) { return d < t->from; });
    if (after == in_force_.begin()) {
      estimate = Estimate::kBeforeFirst;
      previous_ = 0;
      return in_force_.front();
    }
    i = static_cast<std::size_t>(after - in_force_.begin()) - 1;
  }
  previous_ = i;
  const Tariff* tariff = in_force_[i];
  // After the last day its sources vouch for: the next sheet may begin
  // later, or never (a period no source gives for the run's line kind).
  if (tariff->to && *tariff->to < day) estimate = Estimate::kAfterLast;
  return tariff;
}

const Tariff* TariffBook::NearestWith(const TariffZone& zone,
                                      const Tariff& near) const {
  for (const std::vector<const Tariff*>* tariffs : {&in_force_, &fallback_}) {
    const Tariff* nearest = nullptr;
    std::int64_t nearest_distance = 0;
    for (const Tariff* tariff : *tariffs) {
      if (tariff->LengthsOf(zone) == nullptr) continue;
      const std::int64_t distance =
          std::llabs(DayNumber(tariff->from) - DayNumber(near.from));
      // Of two as near, the later: its figures are the better known.
      if (nearest == nullptr || distance <= nearest_distance) {
        nearest = tariff;
        nearest_distance = distance;
      }
    }
    if (nearest != nullptr) return nearest;
  }
  return nullptr;
}

std::optional<CalendarDate> TariffBook::VouchedUntil(
    const Tariff& tariff) const {
  if (tariff.to) return tariff.to;
  for (const std::vector<const Tariff*>* tariffs : {&in_force_, &fallback_}) {
    const auto at = std::find(tariffs->begin(), tariffs->end(), &tariff);
    if (at != tariffs->end() && at + 1 != tariffs->end()) {
      return DayBefore((*(at + 1))->from);
    }
  }
  // The last of the built-in ones has a last day; a book of other tariffs
  // may end with one that has none.
  return in_force_.back()->to;
}

TariffChoice TariffBook::Choose(const TariffZone& zone,
                                const std::optional<CalendarDate>& day,
                                int year) {
  TariffChoice choice;
  if (!by_date_) {
    choice.tariff = in_force_.front();
  } else if (day) {
    choice.tariff = InForceOn(*day, choice.estimate);
  } else if (chosen_before_) {
    choice.tariff = in_force_[previous_];
    choice.estimate = Estimate::kDateUnreadable;
  } else {
    const CalendarDate new_year{static_cast<unsigned>(year), 1, 1};
    choice.tariff = InForceOn(new_year, choice.estimate);
    choice.estimate = Estimate::kDateUnreadable;
  }
  chosen_before_ = by_date_;
  choice.lengths = choice.tariff->LengthsOf(zone);
  if (choice.lengths == nullptr) {
    if (const Tariff* nearest = NearestWith(zone, *choice.tariff)) {
      choice.tariff = nearest;
      choice.lengths = nearest->LengthsOf(zone);
      if (choice.estimate == Estimate::kNone) {
        choice.estimate = Estimate::kZoneMissing;
      }
    }
  }
  if (choice.estimate == Estimate::kAfterLast) {
    choice.vouched_until = VouchedUntil(*choice.tariff);
  }
  return choice;
}

const Tariff* TariffBook::Lender(const TariffZone& zone,
                                 const Tariff& tariff) const {
  if (tariff.LengthsOf(zone) != nullptr) return nullptr;
  return NearestWith(zone, tariff);
}

std::string TariffLabel(const Tariff& tariff) {
  return tariff.name + " (ab " + GermanDate(tariff.from) + ")";
}

}  // namespace durvo
