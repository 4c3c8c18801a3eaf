#include "zones/zone_draft.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "zones/network_centres.h"

namespace durvo {
namespace {

// The codes of a draft by the keyword they stand under, as the tool reads
// the table: the lines between CITY and ENDE. Lines before CITY and after
// ENDE are kept apart.
struct ReadDraft {
  std::map<std::string, std::vector<std::string>> under;  // code -> zones
  std::vector<std::string> before;
  std::vector<std::string> after;
};

ReadDraft Read(std::string_view text) {
  ReadDraft draft;
  std::string zone;
  bool ended = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    EXPECT_NE(end, std::string_view::npos) << "the last line has no end";
    const std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (ended) {
      draft.after.push_back(line);
    } else if (line == "CITY" || line == "R50" || line == "R200" ||
               line == "FERN") {
      zone = line;
    } else if (line == "ENDE") {
      ended = true;
    } else if (zone.empty()) {
      draft.before.push_back(line);
    } else {
      draft.under[line].push_back(zone);
    }
  }
  EXPECT_TRUE(ended);
  return draft;
}

const NetworkCentre& Own(std::string_view code) {
  const NetworkCentre* own = FindNetworkCentre(NetworkCentres(), code);
  EXPECT_NE(own, nullptr) << code;
  return *own;
}

bool Has(const std::vector<std::string>& lines, std::string_view line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

// Koeln's draft of every code: pairs far from a limit in their zones, a
// real pair near one (Koeln-Essen, 53 km) listed to be checked, and every
// network of the table once.
TEST(ZoneDraftTest, EveryCodeUnderTheZoneOfItsDistance) {
  const ReadDraft draft =
      Read(ZoneDraft(Own("221"), NetworkCentres(), nullptr));
  const std::map<std::string, std::string> expected = {
      {"0221", "CITY"}, {"0228", "R50"}, {"0211", "R50"},
      {"0201", "R200"}, {"069", "R200"}, {"0231", "R200"},
      {"030", "FERN"},  {"089", "FERN"}, {"0441", "FERN"},
  };
  for (const auto& [code, zone] : expected) {
    SCOPED_TRACE(code);
    ASSERT_EQ(draft.under.count(code), 1u);
    EXPECT_EQ(draft.under.at(code), std::vector<std::string>{zone});
  }
  EXPECT_EQ(draft.under.size(), NetworkCentres().size());
  for (const auto& [code, zones] : draft.under) {
    EXPECT_EQ(zones.size(), 1u) << code;
    EXPECT_TRUE(code.starts_with('0')) << code;
  }
  EXPECT_TRUE(Has(draft.after, "pruefen 0201 53,0 km R200"));
  EXPECT_FALSE(Has(draft.after, "pruefen 0228 33,8 km R50"));
  // Where the figures come from, and what is left to the user.
  std::string before;
  for (const std::string& line : draft.before) before += line + ' ';
  for (const char* part : {"Bundesnetzagentur (Stand 16.07.2024)", "Nahbereich",
                           "von Hand", "--zonen 0221"}) {
    EXPECT_NE(before.find(part), std::string::npos) << part;
  }
  for (const std::string& line : draft.before) {
    EXPECT_LE(line.size(), 72u) << line;
  }
}

// With logs: their codes alone, as they write them, the own one under CITY
// whether dialled or not, and the codes of no network after ENDE.
TEST(ZoneDraftTest, OnlyTheDialledCodes) {
  DialledCodes dialled;
  dialled.codes = {{"069", 2},  {"0228", 3},   {"02214711", 1},
                   {"221", 4},  {"", 1},       {"0\x1b]0;x\a", 1},
                   {"0201", 1}, {"0999999", 2}};
  const std::string text = ZoneDraft(Own("0221"), NetworkCentres(), &dialled);
  const ReadDraft draft = Read(text);
  const std::map<std::string, std::vector<std::string>> expected = {
      {"0221", {"CITY"}},
      {"0228", {"R50"}},
      {"0201", {"R200"}},
      {"069", {"R200"}}};
  EXPECT_EQ(draft.under, expected);
  for (const char* line :
       {"pruefen 0201 53,0 km R200", "unbekannt (leer) 1 Anruf",
        "unbekannt 0999999 2 Anrufe", "unbekannt 02214711 1 Anruf",
        "unbekannt 0?]0;x? 1 Anruf", "unbekannt 221 4 Anrufe"}) {
    EXPECT_TRUE(Has(draft.after, line)) << line;
  }
  EXPECT_NE(text.find("(15 Anrufe)"), std::string::npos);
  EXPECT_EQ(text.find("weiteren Vorwahlen"), std::string::npos);

  dialled.calls_left_out = 7;
  EXPECT_NE(ZoneDraft(Own("0221"), NetworkCentres(), &dialled)
                .find("Dazu 7 Anrufe zu weiteren Vorwahlen"),
            std::string::npos);
}

// The source the drafts name is the one the shipped table's header gives.
TEST(ZoneDraftTest, TheSourceNamedIsTheTables) {
  const std::string_view table = NetworkTableHeader();
  EXPECT_NE(table.find(kNetworkCentresPublisher), std::string_view::npos);
  EXPECT_NE(table.find("Stand\n# " + std::string(kNetworkCentresDate)),
            std::string_view::npos);
}

}  // namespace
}  // namespace durvo
