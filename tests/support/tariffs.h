#ifndef DURVO_TESTS_SUPPORT_TARIFFS_H_
#define DURVO_TESTS_SUPPORT_TARIFFS_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "charging/tariff.h"
#include "charging/tariff_book.h"
#include "driver/tariff_files.h"

namespace durvo {

// The tariffs built into the tool, read once.
inline const std::vector<Tariff>& ShippedTariffs() {
  static const std::vector<Tariff> tariffs = [] {
    std::vector<Tariff> read;
    const Status status = LoadShippedTariffs(read);
    if (!status.ok()) {
      ADD_FAILURE() << status.message();
      std::abort();
    }
    return read;
  }();
  return tariffs;
}

// The built-in tariff of that name; the test fails without it.
inline const Tariff& ShippedTariff(std::string_view name = "1996") {
  const Tariff* tariff = FindTariff(ShippedTariffs(), name);
  if (tariff == nullptr) {
    ADD_FAILURE() << "no built-in tariff " << name;
    std::abort();
  }
  return *tariff;
}

// `zone` priced by `tariff`, which must give it.
inline TariffChoice PricedBy(const Tariff& tariff, const TariffZone& zone) {
  TariffChoice choice{&tariff, tariff.LengthsOf(zone), Estimate::kNone,
                      std::nullopt};
  EXPECT_NE(choice.lengths, nullptr) << tariff.name << " " << zone.name;
  return choice;
}

}  // namespace durvo

#endif  // DURVO_TESTS_SUPPORT_TARIFFS_H_
