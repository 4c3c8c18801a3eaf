#ifndef DURVO_CHARGING_SHIPPED_TARIFFS_H_
#define DURVO_CHARGING_SHIPPED_TARIFFS_H_

#include <span>
#include <string_view>

namespace durvo {

// A tariff file of tariffs/, built into the tool.
struct ShippedTariffFile {
  std::string_view file_name;  // "1996.tarif"
  std::string_view text;
};

// Every tariff file the tool was built with, in the order of their names.
std::span<const ShippedTariffFile> ShippedTariffFiles();

}  // namespace durvo

#endif  // DURVO_CHARGING_SHIPPED_TARIFFS_H_
