#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/destination_kind.h"
#include "base/zone_code.h"
#include "zones/area_code_index.h"
#include "zones/destination.h"
#include "zones/look_up_zone.h"
#include "zones/zone_table.h"

namespace durvo {
namespace {

using Kind = Destination::Kind;
using PassReason = Destination::PassReason;

// The row of kTariffZones that the report and the summary know by `name`.
const TariffZone* Row(std::string_view name) {
  for (const TariffZone& zone : kTariffZones) {
    if (zone.name == name) return &zone;
  }
  ADD_FAILURE() << "no tariff zone " << name;
  return nullptr;
}

// What a test expects of a Destination; `tariff` names the row for a
// charged call and is empty otherwise.
struct Expected {
  Kind kind;
  PassReason pass_reason;
  std::string_view tariff;
  std::string_view missing_area_code;
  ZoneCode zone;  // what the next call inherits
};

Expected Charged(std::string_view tariff, ZoneCode zone) {
  return {Kind::kTariffZone, PassReason::kNone, tariff, "", zone};
}

Expected PassedOver(PassReason reason, ZoneCode zone) {
  return {Kind::kPassedOver, reason, "", "", zone};
}

Expected NoticeOfMissing(std::string_view area_code) {
  return {Kind::kAreaCodeMissing, PassReason::kNone, "", area_code,
          kAreaCodeMissing};
}

void ExpectDestination(const Destination& destination,
                       const Expected& expected) {
  EXPECT_EQ(destination.kind, expected.kind);
  EXPECT_EQ(destination.pass_reason, expected.pass_reason);
  if (expected.tariff.empty()) {
    EXPECT_EQ(destination.tariff_zone, nullptr);
  } else {
    EXPECT_EQ(destination.tariff_zone, Row(expected.tariff));
  }
  EXPECT_EQ(destination.missing_area_code.view(), expected.missing_area_code);
  EXPECT_EQ(destination.zone, expected.zone);
}

class ClassifyCallTest : public ::testing::Test {
 protected:
  ClassifyCallTest() {
    AreaCodeIndexBuilder builder;
    for (const char* line : {"CITY", "0221", "R50", "0228", "R200", "0211",
                             "FERN", "089", "ENDE"}) {
      builder.Add(line);
    }
    EXPECT_TRUE(builder.Finish("durvo.cfg", table_).ok());
  }

  AreaCodeIndex table_;
};

// A domestic call whose area code equals a keyword line gets no zone from
// the lookup and is dispatched on the zone the call before left behind.
TEST_F(ClassifyCallTest, ZoneLeftBehindDecidesForACallWithoutAZone) {
  const auto kLeftOver = static_cast<ZoneCode>(13);  // no zone at all
  const struct {
    ZoneCode left_behind;
    const char* country_code_text;  // read only for a foreign zone
    Expected expected;
  } cases[] = {
      // The first call of a run: the user is asked to report it.
      {kNoZone, "", PassedOver(PassReason::kNoZone, kNoZone)},
      {kCity, "", Charged("CITY", kCity)},
      {kR50, "", Charged("R50", kR50)},
      {kR200, "", Charged("R200", kR200)},
      {kFern, "", Charged("FERN", kFern)},
      // The notice names this call's area code, not the earlier one's.
      {kAreaCodeMissing, "", NoticeOfMissing("FERN")},
      // Zone 6 has the country code classified afresh.
      {kAusland, "33", Charged("EURO1", kEuro1)},
      {kAusland, "36", Charged("EURO2", kEuro2)},
      {kAusland, "1", Charged("USA", kUsa)},
      {kAusland, "61", Charged("WELT2", kWelt2)},
      {kAusland, "27", Charged("WELT3", kWelt3)},
      {kAusland, "7", Charged("WELT4", kWelt4)},
      // A country code that no zone lists: passed over without a trace.
      {kAusland, "49", PassedOver(PassReason::kUnknownCountryCode, kAusland)},
      // Foreign zones left over from an earlier call charge nothing, and
      // neither does a code that names no zone.
      {kEuro1, "33", PassedOver(PassReason::kLeftOverZone, kEuro1)},
      {kEuro2, "36", PassedOver(PassReason::kLeftOverZone, kEuro2)},
      {kUsa, "1", PassedOver(PassReason::kLeftOverZone, kUsa)},
      {kWelt2, "61", PassedOver(PassReason::kLeftOverZone, kWelt2)},
      {kWelt3, "27", PassedOver(PassReason::kLeftOverZone, kWelt3)},
      {kWelt4, "7", PassedOver(PassReason::kLeftOverZone, kWelt4)},
      {kLeftOver, "33", PassedOver(PassReason::kLeftOverZone, kLeftOver)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "zone left behind " << c.left_behind << ", country code \""
                 << c.country_code_text << '"');
    ExpectDestination(ClassifyCall(kDomestic, "FERN", c.country_code_text,
                                   table_, c.left_behind),
                      c.expected);
  }
}

// A call with a zone of its own ignores the one left behind.
TEST_F(ClassifyCallTest, CallsWithAZoneOfTheirOwn) {
  const struct {
    const char* name;
    DestinationKindCode kind;
    const char* area_code;
    const char* country_code_text;
    ZoneCode left_behind;
    Expected expected;
  } cases[] = {
      {"listed area code", kDomestic, "0221", "0221-1234567", kEuro1,
       Charged("CITY", kCity)},
      {"listed in R50", kDomestic, "0228", "0228-765432", kNoZone,
       Charged("R50", kR50)},
      {"listed in R200", kDomestic, "0211", "0211-55555", kAreaCodeMissing,
       Charged("R200", kR200)},
      {"listed in FERN", kDomestic, "089", "089-1234", kAusland,
       Charged("FERN", kFern)},
      {"missing area code", kDomestic, "040", "040-123456", kCity,
       NoticeOfMissing("040")},
      {"foreign number", kForeign, "00-33-1-23456789", "33", kCity,
       Charged("EURO1", kEuro1)},
      {"foreign after a foreign one", kForeign, "00-1-212-1234567", "1", kEuro1,
       Charged("USA", kUsa)},
      {"foreign number to home", kForeign, "00-49-30-1234567", "49", kCity,
       PassedOver(PassReason::kUnknownCountryCode, kAusland)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectDestination(ClassifyCall(c.kind, c.area_code, c.country_code_text,
                                   table_, c.left_behind),
                      c.expected);
  }
}

TEST_F(ClassifyCallTest, ForeignNumberNeedsNoTable) {
  const AreaCodeIndex none;
  ExpectDestination(
      ClassifyCall(kForeign, "00-33-1-23456789", "33", none, kNoZone),
      Charged("EURO1", kEuro1));
}

// The zone each call ends with is the one the next inherits, as the driver
// hands it on through a run.
TEST_F(ClassifyCallTest, ZoneCarriesOverFromCallToCall) {
  const struct {
    const char* name;
    DestinationKindCode kind;
    const char* area_code;
    const char* country_code_text;
    Expected expected;
  } calls[] = {
      {"keyword call first", kDomestic, "R50", "R50-1",
       PassedOver(PassReason::kNoZone, kNoZone)},
      {"call to France", kForeign, "00-33-1-23456789", "33",
       Charged("EURO1", kEuro1)},
      {"keyword call after it", kDomestic, "R200", "R200-1",
       PassedOver(PassReason::kLeftOverZone, kEuro1)},
      {"call to Cologne", kDomestic, "0221", "0221-1234567",
       Charged("CITY", kCity)},
      {"keyword call charged as CITY", kDomestic, "ENDE", "ENDE-1",
       Charged("CITY", kCity)},
      {"missing area code", kDomestic, "040", "040-123456",
       NoticeOfMissing("040")},
      {"keyword call reported as missing", kDomestic, "FERN", "FERN-1",
       NoticeOfMissing("FERN")},
      {"call home", kForeign, "00-49-30-1234567", "49",
       PassedOver(PassReason::kUnknownCountryCode, kAusland)},
      // Zone 6 has this call's own number read as a country code; a
      // keyword's letters make one above 99, which no zone lists.
      {"keyword call after the call home", kDomestic, "FERN", "FERN-1",
       PassedOver(PassReason::kUnknownCountryCode, kAusland)},
  };
  ZoneCode left_behind = kNoZone;
  for (const auto& call : calls) {
    SCOPED_TRACE(call.name);
    const Destination destination = ClassifyCall(
        call.kind, call.area_code, call.country_code_text, table_, left_behind);
    ExpectDestination(destination, call.expected);
    left_behind = destination.zone;
  }
}

}  // namespace
}  // namespace durvo
