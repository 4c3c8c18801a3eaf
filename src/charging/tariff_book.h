#ifndef DURVO_CHARGING_TARIFF_BOOK_H_
#define DURVO_CHARGING_TARIFF_BOOK_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_date.h"
#include "charging/tariff.h"
#include "zones/zone_table.h"

namespace durvo {

// Why a call's price is an estimate, if it is one.
enum class Estimate : std::uint8_t {
  kNone,
  // Its day lies before the first tariff of the book, or after the last
  // day the sources of the tariff in force vouch for.
  kBeforeFirst,
  kAfterLast,
  // The tariff of its day gives no unit lengths for its zone.
  kZoneMissing,
  // Its date cannot be read: the tariff of the call before prices it.
  kDateUnreadable,
};

// The tariff that prices a call in a zone, and the unit lengths it takes
// from it.
struct TariffChoice {
  const Tariff* tariff = nullptr;
  const UnitLengths* lengths = nullptr;
  Estimate estimate = Estimate::kNone;
  // With kAfterLast: the last day the sources vouch for `tariff`, which
  // the call's day lies after.
  std::optional<CalendarDate> vouched_until;
};

// The tariffs a run prices its calls with: either one for every day, or
// each from its first day on. A zone that the tariff of a day lacks is
// priced with the nearest tariff, by first day, that has it; the run's
// own tariffs are asked first, then `fallback`. Of both only those that
// serve the run's line count: a sheet of ISDN prices no analogue call.
class TariffBook {
 public:
  // Every day priced with `forced`.
  static TariffBook Forced(const Tariff& forced,
                           std::span<const Tariff> fallback,
                           LineKind line = LineKind::kAnalog);
  // Each day priced with the tariff in force on it. `in_force` must hold
  // one that serves `line`; it is put in order of first days.
  static TariffBook ByDate(std::vector<const Tariff*> in_force,
                           std::span<const Tariff> fallback,
                           LineKind line = LineKind::kAnalog);

  bool by_date() const { return by_date_; }
  // In order of first days.
  std::span<const Tariff* const> in_force() const { return in_force_; }

  // The tariff for a call in `zone` on `day`. Without a day (a date that
  // cannot be read) the call takes the tariff of the call before, or for
  // the first call the one in force on 1 January of `year`, the year its
  // date was counted into.
  TariffChoice Choose(const TariffZone& zone,
                      const std::optional<CalendarDate>& day, int year);

  // The tariff that prices `zone` for `tariff`, which lacks it: the
  // nearest that gives it. Nothing where `tariff` gives the zone itself,
  // or no tariff of the book does.
  const Tariff* Lender(const TariffZone& zone, const Tariff& tariff) const;

 private:
  const Tariff* InForceOn(const CalendarDate& day, Estimate& estimate);
  // The last day the sources vouch for `tariff`: its own last day, or the
  // day before the tariff after it in the book begins; for the last of
  // them, the last day of the last tariff in force, which a call after the
  // last day lies after as well.
  std::optional<CalendarDate> VouchedUntil(const Tariff& tariff) const;
  // The tariff nearest to `near` that has `zone`, in_force_ first.
  const Tariff* NearestWith(const TariffZone& zone, const Tariff& near) const;

  bool by_date_ = false;
  std::vector<const Tariff*> in_force_;
  std::vector<const Tariff*> fallback_;
  // The tariff chosen by date for the call before: where a date cannot be
  // read, and where to look first, since consecutive calls share one.
  std::size_t previous_ = 0;
  bool chosen_before_ = false;
};

// "1996 (ab 01.01.1996)", as the outputs name a tariff.
std::string TariffLabel(const Tariff& tariff);

}  // namespace durvo

#endif  // DURVO_CHARGING_TARIFF_BOOK_H_
