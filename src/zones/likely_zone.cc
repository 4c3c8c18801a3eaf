#include "zones/likely_zone.h"

#include <cmath>
#include <vector>

namespace durvo {

LikelyZone ZoneAtDistance(double km) {
  constexpr double kR50Limit = 50;
  constexpr double kR200Limit = 200;
  LikelyZone likely;
  likely.zone = km <= kR50Limit ? kR50 : km <= kR200Limit ? kR200 : kFern;
  if (std::fabs(km - kR50Limit) <= kLimitMarginKm) {
    likely.across = likely.zone == kR50 ? kR200 : kR50;
  } else if (std::fabs(km - kR200Limit) <= kLimitMarginKm) {
    likely.across = likely.zone == kR200 ? kFern : kR200;
  }
  return likely;
}

const NetworkCentre* OwnNetwork(std::span<const BoundedString<8>> city_codes,
                                std::span<const NetworkCentre> centres) {
  std::vector<const NetworkCentre*> known;
  for (const BoundedString<8>& code : city_codes) {
    if (const NetworkCentre* centre = FindNetworkCentre(centres, code)) {
      known.push_back(centre);
    }
  }
  const NetworkCentre* own = nullptr;
  double least = 0;
  for (const NetworkCentre* candidate : known) {
    double sum = 0;
    for (const NetworkCentre* other : known) sum += DistanceKm(*candidate, *other);
    if (own == nullptr || sum < least) {
      own = candidate;
      least = sum;
    }
  }
  return own;
}

}  // namespace durvo
