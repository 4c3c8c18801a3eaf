#include "zones/network_centres.h"

#include <algorithm>
#include <cmath>

namespace durvo {

const NetworkCentre* FindNetworkCentre(std::span<const NetworkCentre> centres,
                                       std::string_view code) {
  if (code.starts_with('0')) code.remove_prefix(1);
  const auto found = std::lower_bound(
      centres.begin(), centres.end(), code,
      [](const NetworkCentre& centre, std::string_view key) {
        return centre.code < key;
      });
  if (found == centres.end() || found->code != code) return nullptr;
  return &*found;
}

double DistanceKm(const NetworkCentre& a, const NetworkCentre& b) {
  return std::hypot(static_cast<double>(a.east - b.east),
                    static_cast<double>(a.north - b.north)) /
         1000;
}

}  // namespace durvo
