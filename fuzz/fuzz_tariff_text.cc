// The tariff file reader on any text: it refuses with a line inside the
// file, or gives a tariff that writes back as text it reads to the same
// tariff, and that prices a call in every zone it gives at every hour.
//
// Input: the text of a tariff file.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "charging/charge_call.h"
#include "charging/tariff_text.h"
#include "check.h"

namespace {

using durvo::fuzz::Fail;
using durvo::fuzz::Visible;

// One more than the number of LFs, so an empty text has one line and "a", LF, "b", LF has three. A
// refusal may therefore name the place just behind the last line end.
std::size_t LineCount(std::string_view text) {
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  return lines;
}

void CheckSame(const durvo::Tariff& a, const durvo::Tariff& b,
               std::string_view text) {
  // The list sizes are settled here because the loops below use one index for both tariffs; Fail
  // ends the process, so they start only with equal sizes.
  if (a.name != b.name || a.title != b.title || a.sources != b.sources ||
      a.notes != b.notes || a.from != b.from || a.to != b.to ||
      a.unit_price != b.unit_price || a.line_kind != b.line_kind ||
      a.unsourced != b.unsourced || a.special_days != b.special_days ||
      a.day_sets.size() != b.day_sets.size() ||
      a.published_costs.size() != b.published_costs.size()) {
    Fail("the written tariff reads back as another", Visible(text));
  }
  for (std::size_t i = 0; i < a.day_sets.size(); ++i) {
    const durvo::DaySet& x = a.day_sets[i];
    const durvo::DaySet& y = b.day_sets[i];
    if (x.name != y.name || x.first != y.first || x.last != y.last) {
      Fail("a day set changed on the way", Visible(text));
    }
  }
  for (std::size_t i = 0; i < a.published_costs.size(); ++i) {
    const durvo::PublishedCost& x = a.published_costs[i];
    const durvo::PublishedCost& y = b.published_costs[i];
    // The digits count only in an example given per minute; in others they may differ without a
    // failure.
    if (x.zone != y.zone || x.days != y.days || x.day_set != y.day_set ||
        x.hour != y.hour || x.seconds != y.seconds || x.cost != y.cost ||
        x.per_minute != y.per_minute ||
        (x.per_minute && x.digits != y.digits)) {
      Fail("an example changed on the way", Visible(text));
    }
  }
  for (const durvo::TariffZone& zone : durvo::kTariffZones) {
    const durvo::UnitLengths* x = a.LengthsOf(zone);
    const durvo::UnitLengths* y = b.LengthsOf(zone);
    // A zone may be missing, but only from both tariffs. Past this line x and y are both null or
    // both set, so the test of x covers y.
    if ((x == nullptr) != (y == nullptr)) Fail("a zone got lost", zone.name);
    if (x == nullptr) continue;
    if (x->by_hour != y->by_hour || x->workday != y->workday ||
        x->weekend != y->weekend || x->holiday != y->holiday ||
        x->day_sets != y->day_sets || x->fixed != y->fixed ||
        x->fixed_price != y->fixed_price) {
      Fail("a zone's units changed on the way", zone.name);
    }
  }
}

// Tries each day with each zone the tariff has at 26 start times: hours 0 to 24, and none. A
// tariff with two day sets gives five days, so 130 calls for each zone.
void CheckPrices(const durvo::Tariff& tariff) {
  // A working day, a Sunday, a holiday, and the first day of each day set
  // as a working day.
  struct Charged {
    durvo::Day day;
    std::optional<durvo::CalendarDate> date;
  };
  std::vector<Charged> days;
  for (const durvo::DayTypeCode day_type : {durvo::kMonday, durvo::kSunday}) {
    durvo::Day day;
    day.day_type = day_type;
    days.push_back({day, std::nullopt});
  }
  // A holiday carries the day type Saturday, as it does when it comes out of the calendar; the
  // flag tells it from a weekend day.
  durvo::Day holiday;
  holiday.holiday = true;
  holiday.day_type = durvo::kSaturday;
  days.push_back({holiday, std::nullopt});
  for (const durvo::DaySet& set : tariff.day_sets) {
    durvo::Day day;
    day.day_type = durvo::kMonday;
    // 2000 is a leap year, so a set that begins on 29 February still gets a date that exists. The
    // other days carry no date.
    days.push_back({day, durvo::CalendarDate{2000, set.first.month,
                                              set.first.day}});
  }
  for (const durvo::TariffZone& zone : durvo::kTariffZones) {
    const durvo::UnitLengths* lengths = tariff.LengthsOf(zone);
    if (lengths == nullptr) continue;
    const durvo::TariffChoice choice{&tariff, lengths, durvo::Estimate::kNone,
                                     std::nullopt};
    for (const Charged& charged : days) {
      // Every hour, and none (25 is what a log's "25" reads as).
      for (int hour = 0; hour <= 25; ++hour) {
        const std::optional<std::uint8_t> started =
            hour <= 24 ? std::optional(static_cast<std::uint8_t>(hour))
                       : std::nullopt;
        const durvo::Charge charge = durvo::ChargeCall(
            choice, charged.day, started, 600, durvo::Unit{}, charged.date);
        // The negated comparison also fails a unit length that is not a number, for which
        // unit_length <= 0 would be false.
        if (!(charge.unit_length > 0) || charge.units < 1 ||
            charge.cost <= durvo::Money()) {
          Fail("a call was priced at nothing", zone.name);
        }
      }
    }
  }
  for (const durvo::PublishedCost& published : tariff.published_costs) {
    if (durvo::ChargeOf(tariff, published).units < 1) {
      Fail("an example has no price");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = durvo::ReadTariff(text);
  if (const auto* error = std::get_if<durvo::TariffTextError>(&read)) {
    if (error->line > LineCount(text) || error->what.empty()) {
      Fail("a refusal names no line of the file", error->what);
    }
    return 0;
  }
  const durvo::Tariff& tariff = std::get<durvo::Tariff>(read);
  // The written text is not compared with the input. Only the tariff has to survive the round
  // trip, so the two texts may differ.
  const std::string written = durvo::TariffText(tariff);
  const auto again = durvo::ReadTariff(written);
  if (!std::holds_alternative<durvo::Tariff>(again)) {
    Fail(
        "the written tariff is refused",
        std::get<durvo::TariffTextError>(again).what + "\n" + Visible(written));
  }
  CheckSame(tariff, std::get<durvo::Tariff>(again), written);
  CheckPrices(tariff);
  return 0;
}
