#include "zones/network_centres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace durvo {
namespace {

// Pairs whose distance lies far from the zones' limits of 50 and 200 km,
// so that the table's steps of a few kilometres cannot move them.
TEST(NetworkCentresTest, DistancesBetweenKnownNetworks) {
  struct Case {
    const char* from;
    const char* to;
    double at_least_km;
    double at_most_km;
  };
  const Case cases[] = {
      {"0221", "0228", 15, 40},    // Koeln, Bonn: R50
      {"030", "0331", 15, 40},     // Berlin, Potsdam: R50
      {"0221", "069", 130, 180},   // Koeln, Frankfurt: R200
      {"089", "0911", 130, 180},   // Muenchen, Nuernberg: R200
      {"0221", "030", 450, 500},   // Koeln, Berlin: FERN
      {"040", "089", 580, 640},    // Hamburg, Muenchen: FERN
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.to);
    const NetworkCentre* from = FindNetworkCentre(NetworkCentres(), c.from);
    const NetworkCentre* to = FindNetworkCentre(NetworkCentres(), c.to);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    EXPECT_GE(DistanceKm(*from, *to), c.at_least_km);
    EXPECT_LE(DistanceKm(*from, *to), c.at_most_km);
    EXPECT_DOUBLE_EQ(DistanceKm(*from, *to), DistanceKm(*to, *from));
  }
}

TEST(NetworkCentresTest, EveryNetworkOnceByItsCode) {
  const auto centres = NetworkCentres();
  // 5,200 local networks.
  EXPECT_EQ(centres.size(), 5200u);
  EXPECT_EQ(FindNetworkCentre(centres, "0221"),
            FindNetworkCentre(centres, "221"));
  EXPECT_EQ(FindNetworkCentre(centres, "0221")->code, "221");
  EXPECT_EQ(FindNetworkCentre(centres, "02"), nullptr);
  EXPECT_EQ(FindNetworkCentre(centres, "0999999"), nullptr);
  EXPECT_EQ(FindNetworkCentre(centres, ""), nullptr);
}

// The lookup's binary search needs the order the table is built in.
TEST(NetworkCentresTest, TheTableIsSortedByCodeAndHasItsHeader) {
  const auto centres = NetworkCentres();
  EXPECT_TRUE(std::is_sorted(centres.begin(), centres.end(),
                             [](const NetworkCentre& a, const NetworkCentre& b) {
                               return a.code < b.code;
                             }));
  EXPECT_TRUE(NetworkTableHeader().starts_with("# Die Mittelpunkte"));
  EXPECT_NE(NetworkTableHeader().find("EPSG:31467"), std::string_view::npos);
}

}  // namespace
}  // namespace durvo
