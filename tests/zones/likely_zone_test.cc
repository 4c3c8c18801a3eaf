#include "zones/likely_zone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace durvo {
namespace {

TEST(LikelyZoneTest, ZoneByDistanceAndTheLimitsNearIt) {
  const struct {
    double km;
    ZoneCode zone;
    ZoneCode across;
  } cases[] = {
      {0, kR50, kNoZone},      {44.9, kR50, kNoZone},
      {45, kR50, kR200},       {50, kR50, kR200},
      {50.1, kR200, kR50},     {55, kR200, kR50},
      {55.1, kR200, kNoZone},  {194.9, kR200, kNoZone},
      {195, kR200, kFern},     {200, kR200, kFern},
      {200.1, kFern, kR200},   {205, kFern, kR200},
      {205.1, kFern, kNoZone}, {800, kFern, kNoZone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.km);
    const LikelyZone likely = ZoneAtDistance(c.km);
    EXPECT_EQ(likely.zone, c.zone);
    EXPECT_EQ(likely.across, c.across);
  }
}

TEST(LikelyZoneTest, TheOwnNetworkIsTheCityCodeNearestToTheOthers) {
  const struct {
    const char* name;
    std::vector<std::string> city;
    const char* own;  // nullptr: none
  } cases[] = {
      {"one code", {"0228"}, "228"},
      // Pulheim lies north-west of Koeln, Porz south-east.
      {"between its neighbours", {"02238", "02203", "0221"}, "221"},
      {"a code of no network passed over", {"02214711", "0999", "0221"},
       "221"},
      {"two: the first of equals", {"0228", "0221"}, "228"},
      {"without its 0", {"221"}, "221"},
      {"none known", {"02214711", "00221"}, nullptr},
      {"none at all", {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<BoundedString<8>> city(c.city.begin(), c.city.end());
    const NetworkCentre* own = OwnNetwork(city, NetworkCentres());
    if (c.own == nullptr) {
      EXPECT_EQ(own, nullptr);
    } else {
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(own->code, c.own);
    }
  }
}

}  // namespace
}  // namespace durvo
