#include "charging/charge_call.h"

#include <algorithm>

#include "base/day_type_code.h"
#include "charging/charge_units.h"

namespace durvo {

std::optional<std::size_t> TariffHour(char tens, char units) {
  const char last_units = tens == '2' ? '4' : '9';
  if (tens < '0' || tens > '2' || units < '0' || units > last_units) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(tens - '0') * 10 +
         static_cast<std::size_t>(units - '0');
}

double DearestUnitLength(const UnitLengths& lengths, DayTypeCode day_type) {
  if (!lengths.by_hour) return lengths.fixed;
  const HourTable& table =
      IsWorkingDay(day_type) ? lengths.workday : lengths.weekend;
  return *std::min_element(table.begin(), table.end());
}

Day TariffDay(const Tariff& tariff, const Day& day,
              const std::optional<CalendarDate>& date) {
  Day charged = day;
  if (date && tariff.IsSpecialDay(*date)) {
    charged.holiday = true;
    charged.day_type = kSaturday;
  }
  return charged;
}

Charge ChargeCall(const TariffChoice& choice, const Day& day, char hour_tens,
                  char hour_units, double seconds,
                  double unit_length_in_force) {
  Charge charge;
  charge.tariff = choice.tariff;
  charge.estimate = choice.estimate;
  charge.vouched_until = choice.vouched_until;
  charge.unit_length = unit_length_in_force;
  const UnitLengths& lengths = *choice.lengths;
  if (!lengths.by_hour) {
    charge.unit_length = lengths.fixed;
  } else {
    const bool working_day = IsWorkingDay(day.day_type);
    if (const std::optional<std::size_t> hour =
            TariffHour(hour_tens, hour_units)) {
      charge.unit_length =
          (working_day ? lengths.workday : lengths.weekend)[*hour];
    }
    charge.tariff_name = working_day ? "Werktag" : "Wochenende";
  }
  // Counting by a length that is not positive would never end.
  if (!IsUsableUnitLength(charge.unit_length)) {
    charge.unit_length = DearestUnitLength(lengths, day.day_type);
  }
  charge.units = CountUnits(seconds, charge.unit_length);
  charge.cost = static_cast<double>(charge.units) * choice.tariff->unit_price;
  return charge;
}

double CostOf(const Tariff& tariff, const PublishedCost& published) {
  const DayTypeCode day_type = published.working_day ? kMonday : kSunday;
  Day day;
  day.weekday = day_type;
  day.day_type = day_type;
  const TariffChoice choice{&tariff, tariff.LengthsOf(*published.zone),
                            Estimate::kNone, std::nullopt};
  if (choice.lengths == nullptr) return 0;
  const char tens = static_cast<char>('0' + published.hour / 10);
  const char units = static_cast<char>('0' + published.hour % 10);
  return ChargeCall(choice, day, tens, units, published.seconds, 0).cost;
}

}  // namespace durvo
