#include "charging/charge_call.h"

#include <algorithm>
#include <cstdlib>

#include "base/day_type_code.h"
#include "charging/charge_units.h"

namespace durvo {

Unit DearestUnit(const HourUnits& table) {
  Unit dearest{table.seconds[0], table.price[0]};
  for (std::size_t hour = 1; hour < table.seconds.size(); ++hour) {
    // price / seconds, compared without a division
    const double here = static_cast<double>(table.price[hour].tenth_pfennigs()) *
                        dearest.seconds;
    const double there =
        static_cast<double>(dearest.price.tenth_pfennigs()) *
        table.seconds[hour];
    if (here > there) dearest = {table.seconds[hour], table.price[hour]};
  }
  return dearest;
}

namespace {

// The table of `lengths` for `day`, and the name the call's entry shows.
const HourUnits& TableFor(const Tariff& tariff, const UnitLengths& lengths,
                          const Day& day,
                          const std::optional<CalendarDate>& date,
                          std::string_view& name) {
  if (day.holiday && lengths.holiday) {
    name = "Feiertag";
    return *lengths.holiday;
  }
  if (!IsWorkingDay(day.day_type)) {
    name = "Wochenende";
    return lengths.weekend;
  }
  if (date) {
    const MonthDay month_day{date->month, date->day};
    for (std::size_t i = 0; i < lengths.day_sets.size(); ++i) {
      if (lengths.day_sets[i] && tariff.day_sets[i].Contains(month_day)) {
        name = tariff.day_sets[i].name;
        return *lengths.day_sets[i];
      }
    }
  }
  name = "Werktag";
  return lengths.workday;
}

}  // namespace

Charge ChargeCall(const TariffChoice& choice, const Day& day,
                  std::optional<std::uint8_t> hour, double seconds,
                  const Unit& in_force,
                  const std::optional<CalendarDate>& date) {
  Charge charge;
  charge.tariff = choice.tariff;
  charge.estimate = choice.estimate;
  charge.vouched_until = choice.vouched_until;
  Unit unit = in_force;
  const UnitLengths& lengths = *choice.lengths;
  const HourUnits* table = nullptr;
  if (!lengths.by_hour) {
    unit = {lengths.fixed, lengths.fixed_price};
  } else {
    table = &TableFor(*choice.tariff, lengths, day, date, charge.tariff_name);
    // A table holds the hours 0 to 24; a caller's hour beyond names none.
    if (hour && *hour < table->seconds.size()) {
      unit = {table->seconds[*hour], table->price[*hour]};
    }
  }
  // Counting by a length that is not positive would never end.
  if (!IsUsableUnitLength(unit.seconds)) {
    unit = table != nullptr ? DearestUnit(*table)
                            : Unit{lengths.fixed, lengths.fixed_price};
  }
  charge.unit_length = unit.seconds;
  charge.unit_price = unit.price;
  charge.units = CountUnits(seconds, charge.unit_length);
  charge.cost = charge.unit_price * charge.units;
  return charge;
}

Charge ChargeOf(const Tariff& tariff, const PublishedCost& published) {
  Day day;
  using Days = PublishedCost::Days;
  const DayTypeCode day_type =
      published.days == Days::kWorkday || published.days == Days::kDaySet
          ? kMonday
          : kSunday;
  day.weekday = day_type;
  day.day_type = day_type;
  day.holiday = published.days == Days::kHoliday;
  // A day of the set: its first, in a year of every day.
  std::optional<CalendarDate> date;
  if (published.days == Days::kDaySet) {
    const MonthDay first = tariff.day_sets[published.day_set].first;
    date = CalendarDate{2000, first.month, first.day};
  }
  const TariffChoice choice{&tariff, tariff.LengthsOf(*published.zone),
                            Estimate::kNone, std::nullopt};
  if (choice.lengths == nullptr) return {};
  const std::optional<std::uint8_t> hour =
      published.hour < 25
          ? std::optional(static_cast<std::uint8_t>(published.hour))
          : std::nullopt;
  const double seconds = published.per_minute ? 3600 : published.seconds;
  return ChargeCall(choice, day, hour, seconds, Unit{}, date);
}

bool Gives(const Tariff& tariff, const PublishedCost& published) {
  const Charge charge = ChargeOf(tariff, published);
  if (!published.per_minute) {
    return charge.cost.pfennigs() == published.cost.pfennigs();
  }
  // In halves of a tenth of a pfennig, so that half a digit is whole.
  std::int64_t half_digit = 1;
  for (unsigned digit = published.digits; digit < 3; ++digit) half_digit *= 10;
  const std::int64_t off =
      2 * charge.cost.tenth_pfennigs() -
      2 * 60 * published.cost.tenth_pfennigs();
  return std::llabs(off) <=
         60 * half_digit + 2 * charge.unit_price.tenth_pfennigs();
}

}  // namespace durvo
