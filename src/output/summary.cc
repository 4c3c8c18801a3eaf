#include "output/summary.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/month.h"
#include "base/number_text.h"
#include "console/console.h"
#include "output/call_outcome.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string Count(std::int64_t value, int width) {
  return std::string(NumberText(static_cast<double>(value), width, 0).view());
}

std::string Money(double value, int width) {
  return std::string(NumberText(value, width, 2).view());
}

// h:mm:ss, right-justified.
std::string Duration(double seconds, int width) {
  const auto whole = static_cast<std::int64_t>(std::llround(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld",
                static_cast<long long>(whole / 3600),
                static_cast<long long>(whole / 60 % 60),
                static_cast<long long>(whole % 60));
  std::string padded(text);
  if (padded.size() < static_cast<std::size_t>(width)) {
    padded.insert(0, static_cast<std::size_t>(width) - padded.size(), ' ');
  }
  return padded;
}

void Line(Console& console, const std::string& text) {
  console.Write(text);
  console.EndLine();
}

}  // namespace

void Summary::Add(const CallOutcome& outcome) {
  const Destination& destination = outcome.destination;
  switch (destination.kind) {
    case Destination::Kind::kAreaCodeMissing:
      ++missing_area_codes_;
      return;
    case Destination::Kind::kPassedOver:
      ++(destination.pass_reason == Destination::PassReason::kUnknownCountryCode
             ? unknown_country_codes_
             : passed_over_otherwise_);
      return;
    case Destination::Kind::kTariffZone:
      break;
  }
  const Charge& charge = *outcome.charge;
  Totals& zone = by_zone_[TariffZoneIndex(*destination.tariff_zone)];
  ++zone.calls;
  zone.units += charge.units;
  zone.seconds += outcome.record.duration_seconds;
  zone.cost += charge.cost;
  // [0]: a month the log garbled.
  Totals& month =
      by_month_[MonthNumber(outcome.record.mailing_date.month_view())
                    .value_or(0)];
  ++month.calls;
  month.cost += charge.cost;
}

void Summary::Show(Console& console) const {
  console.SetColour(kWhite);
  Line(console, "Zusammenfassung");
  Line(console, "Zone      Anrufe  Einheiten      Dauer          DM");
  console.SetColour(kLightGrey);
  for (const TariffZone& zone : kTariffZones) {
    const Totals& totals = by_zone_[TariffZoneIndex(zone)];
    if (totals.calls == 0) continue;
    Line(console, Padded(zone.name, 8) + Count(totals.calls, 8) +
                      Count(totals.units, 11) + Duration(totals.seconds, 11) +
                      Money(totals.cost, 12));
  }
  console.EndLine();
  console.SetColour(kWhite);
  Line(console, "Monat     Anrufe          DM");
  console.SetColour(kLightGrey);
  for (std::size_t month = 1; month <= 12; ++month) {
    const Totals& totals = by_month_[month];
    if (totals.calls == 0) continue;
    Line(console, Padded(kMonthAbbreviations[month - 1], 8) +
                      Count(totals.calls, 8) + Money(totals.cost, 12));
  }
  if (by_month_[0].calls > 0) {
    Line(console, Padded("???", 8) + Count(by_month_[0].calls, 8) +
                      Money(by_month_[0].cost, 12));
  }
  console.EndLine();
  console.SetColour(kWhite);
  Line(console, "Nicht berechnet                  Anrufe");
  console.SetColour(kLightGrey);
  Line(console,
       "Vorwahl fehlt in durvo.cfg    " + Count(missing_area_codes_, 10));
  Line(console,
       "Laendervorwahl unbekannt      " + Count(unknown_country_codes_, 10));
  if (passed_over_otherwise_ > 0) {
    Line(console,
         "anderer Grund                 " + Count(passed_over_otherwise_, 10));
  }
  console.EndLine();
}

}  // namespace durvo
