#include "zones/look_up_zone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/destination_kind.h"
#include "base/status.h"
#include "zones/area_code_index.h"

namespace durvo {
namespace {

// Every case runs twice: on the index of a whole table, and on the index a
// lookup takes for the one area code it needs, as in a table too large to
// copy.
class LookUpZoneTest : public ::testing::TestWithParam<bool> {
 protected:
  static Status Build(const std::vector<std::string>& lines,
                      AreaCodeIndex& index,
                      std::optional<std::string_view> only = std::nullopt) {
    AreaCodeIndexBuilder builder(AreaCodeIndex::kDefaultMemoryBound, only);
    for (const std::string& line : lines) {
      if (builder.Add(line)) break;
    }
    return builder.Finish("durvo.cfg", index);
  }

  // The index a lookup of `area_code` in `table` is made in.
  static AreaCodeIndex IndexFor(const std::vector<std::string>& table,
                                std::string_view area_code) {
    AreaCodeIndex index;
    const Status built = Build(
        table, index,
        GetParam() ? std::optional<std::string_view>(area_code) : std::nullopt);
    EXPECT_TRUE(built.ok()) << built.message();
    return index;
  }

  // The zone the lookup assigns to a domestic call to `area_code`.
  static std::optional<ZoneCode> ZoneOf(const std::vector<std::string>& table,
                                        std::string_view area_code) {
    return LookUpZone(kDomestic, area_code, IndexFor(table, area_code));
  }
};

TEST_P(LookUpZoneTest, ExampleTable) {
  const std::vector<std::string> table = {"Vorwahlen", "CITY", "0221", "R50",
                                          "02203",     "0228", "R200", "0211",
                                          "FERN",      "030",  "089",  "ENDE"};
  const struct {
    const char* area_code;
    ZoneCode zone;
  } cases[] = {
      {"0221", kCity},           {"02203", kR50}, {"0228", kR50},
      {"0211", kR200},           {"030", kFern},  {"089", kFern},
      {"040", kAreaCodeMissing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoneOf(table, c.area_code), c.zone) << c.area_code;
  }
}

// A foreign number is never looked up: an index of no table at all gives
// it its interim zone.
TEST_P(LookUpZoneTest, ForeignNumberIsNotLookedUp) {
  const AreaCodeIndex none;
  for (DestinationKindCode kind :
       {kForeign, static_cast<DestinationKindCode>(0)}) {
    EXPECT_EQ(LookUpZone(kind, "00-33-1-23456789", none), kAusland);
  }
}

TEST_P(LookUpZoneTest, MatchingRules) {
  const struct {
    const char* name;
    std::vector<std::string> table;
    const char* area_code;
    ZoneCode zone;
  } cases[] = {
      {"first occurrence wins",
       {"CITY", "R50", "0228", "R200", "FERN", "0228", "ENDE"},
       "0228",
       kR50},
      {"free line in front of CITY",
       {"0201", "CITY", "R50", "R200", "FERN", "0201", "ENDE"},
       "0201",
       kCity},
      {"trailing blank in the table",
       {"CITY", "R50", "R200", "FERN", "089 ", "ENDE"},
       "089",
       kAreaCodeMissing},
      {"trailing blank in both",
       {"CITY", "R50", "R200", "FERN", "089 ", "ENDE"},
       "089 ",
       kFern},
      {"no leading zero added",
       {"CITY", "221", "R50", "R200", "FERN", "ENDE"},
       "0221",
       kAreaCodeMissing},
      {"case counts",
       {"CITY", "R50", "R200", "FERN", "abc", "ENDE"},
       "ABC",
       kAreaCodeMissing},
      {"lower-case keyword is an ordinary line",
       {"CITY", "r50", "0228", "R50", "0211", "R200", "FERN", "ENDE"},
       "0228",
       kCity},
      {"keyword after lower-case one",
       {"CITY", "r50", "0228", "R50", "0211", "R200", "FERN", "ENDE"},
       "0211",
       kR50},
      {"keyword with a blank is an ordinary line",
       {"CITY", "R50", "R200", " FERN", "0511", "FERN", "0711", "ENDE"},
       "0511",
       kR200},
      {"empty section",
       {"CITY", "R50", "0228", "R200", "FERN", "030", "ENDE"},
       "030",
       kFern},
      {"after ENDE",
       {"CITY", "R50", "R200", "FERN", "ENDE", "0711"},
       "0711",
       kAreaCodeMissing},
      {"two lines after ENDE",
       {"CITY", "R50", "R200", "FERN", "ENDE", "x", "0711"},
       "0711",
       kAreaCodeMissing},
      {"empty line matches an empty area code",
       {"CITY", "R50", "R200", "", "FERN", "ENDE"},
       "",
       kR200},
      {"empty area code without an empty line",
       {"CITY", "R50", "R200", "FERN", "ENDE"},
       "",
       kAreaCodeMissing},
      {"keyword text before its turn is free text",
       {"R50", "CITY", "R50", "R200", "FERN", "ENDE"},
       "R50",
       kCity},
      {"ENDE inside a section is an ordinary line",
       {"CITY", "ENDE", "R50", "R200", "FERN", "ENDE"},
       "ENDE",
       kCity},
      {"the CITY line lies in front of R50",
       {"CITY", "R50", "R200", "FERN", "ENDE"},
       "CITY",
       kCity},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoneOf(c.table, c.area_code), c.zone) << c.name;
  }
}

// A match on a keyword line itself assigns no zone: the call is dispatched
// on the zone the call before left behind.
TEST_P(LookUpZoneTest, MatchOnAKeywordLineKeepsThePreviousZone) {
  const std::vector<std::string> table = {"CITY", "0221", "R50", "R200",
                                          "FERN", "ENDE", "R50"};
  for (const char* keyword : {"R50", "R200", "FERN", "ENDE"}) {
    EXPECT_EQ(ZoneOf(table, keyword), std::nullopt) << keyword;
    const AreaCodeIndex index = IndexFor(table, keyword);
    EXPECT_EQ(ClassifyCall(kDomestic, keyword, "", index, kR200).zone, kR200)
        << keyword;
    EXPECT_EQ(ClassifyCall(kDomestic, keyword, "", index, kNoZone).zone,
              kNoZone)
        << keyword;
  }
}

TEST_P(LookUpZoneTest, OnlyTheFirst120CharactersOfALineCount) {
  const std::string code(120, '7');
  const std::vector<std::string> table = {"CITY", "R50",  code + "8",
                                          "R200", "FERN", "ENDE"};
  EXPECT_EQ(ZoneOf(table, code), kR50);
  EXPECT_EQ(ZoneOf(table, std::string(119, '7')), kAreaCodeMissing);
}

TEST_P(LookUpZoneTest, TableLongerThan32767Lines) {
  std::vector<std::string> lines(40000, "Bemerkung");
  lines.insert(lines.end(), {"CITY", "0221", "R50", "0228", "R200"});
  for (int i = 0; i < 40000; ++i) lines.push_back('x' + std::to_string(i));
  lines.insert(lines.end(), {"0211", "FERN", "089", "ENDE", "0711"});
  EXPECT_EQ(ZoneOf(lines, "0221"), kCity);
  EXPECT_EQ(ZoneOf(lines, "0228"), kR50);
  EXPECT_EQ(ZoneOf(lines, "0211"), kR200);
  EXPECT_EQ(ZoneOf(lines, "089"), kFern);
  EXPECT_EQ(ZoneOf(lines, "0711"), kAreaCodeMissing);
  EXPECT_EQ(ZoneOf(lines, "FERN"), std::nullopt);
}

constexpr const char* kNeeded =
    " Noetig sind die Zeilen CITY, R50, R200, FERN und ENDE in dieser "
    "Reihenfolge, jede allein in ihrer Zeile.";

TEST_P(LookUpZoneTest, IncompleteTableStopsWithAMessage) {
  const struct {
    const char* name;
    std::vector<std::string> table;
    std::string message;
  } cases[] = {
      {"empty file",
       {},
       std::string("Fehler in der Datei durvo.cfg: die Zeile \"CITY\" fehlt.") +
           kNeeded},
      {"no ENDE",
       {"CITY", "R50", "R200", "FERN", "0711"},
       std::string("Fehler in der Datei durvo.cfg: nach der Zeile \"FERN\" "
                   "fehlt die Zeile \"ENDE\".") +
           kNeeded},
      {"out of order",
       {"CITY", "R200", "R50", "FERN", "ENDE"},
       std::string("Fehler in der Datei durvo.cfg: nach der Zeile \"R50\" "
                   "fehlt die Zeile \"R200\".") +
           kNeeded},
      {"lower case",
       {"city", "R50", "R200", "FERN", "ENDE"},
       std::string("Fehler in der Datei durvo.cfg: die Zeile \"CITY\" fehlt.") +
           kNeeded},
      {"blank after keyword",
       {"CITY", "R50 ", "R200", "FERN", "ENDE"},
       std::string("Fehler in der Datei durvo.cfg: nach der Zeile \"CITY\" "
                   "fehlt die Zeile \"R50\".") +
           kNeeded},
  };
  for (const auto& c : cases) {
    AreaCodeIndex index;
    const Status built = Build(c.table, index);
    EXPECT_EQ(built.kind(), Status::Kind::kBadData) << c.name;
    EXPECT_EQ(built.message(), c.message) << c.name;
  }
}

// A byte order mark at the start of the file is no part of its first
// line; anywhere else its bytes are the line's own.
TEST_P(LookUpZoneTest, AByteOrderMarkAtTheStartIsReadPast) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::vector<std::string> keyword_first = {
      mark + "CITY", "0221", "R50", "R200", "FERN", "ENDE"};
  EXPECT_EQ(ZoneOf(keyword_first, "0221"), kCity);
  const std::vector<std::string> code_first = {mark + "0201", "CITY", "R50",
                                               "R200",        "FERN", "ENDE"};
  EXPECT_EQ(ZoneOf(code_first, "0201"), kCity);
  const std::vector<std::string> mark_later = {"CITY", mark + "0221", "R50",
                                               "R200", "FERN",        "ENDE"};
  EXPECT_EQ(ZoneOf(mark_later, "0221"), kAreaCodeMissing);
}

// How a line holds more than the bare text a lookup compares: what the
// warnings say of it.
TEST(FaultOfLineTest, NamesWhatKeepsALineFromBeingABareText) {
  struct Case {
    std::string_view line;
    bool fault;
    std::string_view word = "";
    int blanks_before = 0, tabs_before = 0;
    bool text_after = false;
    int blanks_after = 0, tabs_after = 0;
    std::string_view keyword = "";
  };
  const Case cases[] = {
      {"0221", false},
      {"", false},
      {" \t ", false},
      {"FERN", false},
      {"R200x", false},
      {"0221 Koeln", true, "0221", 0, 0, true},
      {"0221\tKoeln ", true, "0221", 0, 0, true},
      {"0221\t", true, "0221", 0, 0, false, 0, 1},
      {"0221 ", true, "0221", 0, 0, false, 1, 0},
      {"0221  \t", true, "0221", 0, 0, false, 2, 1},
      {" 0221", true, "0221", 1, 0},
      {"\t 0221", true, "0221", 1, 1},
      {"city", true, "city", 0, 0, false, 0, 0, "CITY"},
      {"Fern", true, "Fern", 0, 0, false, 0, 0, "FERN"},
      {"r50 ", true, "r50", 0, 0, false, 1, 0, "R50"},
      {"ENDE ", true, "ENDE", 0, 0, false, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<TableLineFault> fault = FaultOfLine(c.line, 7);
    ASSERT_EQ(fault.has_value(), c.fault);
    if (!fault) continue;
    EXPECT_EQ(fault->line_no, 7);
    EXPECT_EQ(fault->word.view(), c.word);
    EXPECT_EQ(fault->blanks_before, c.blanks_before);
    EXPECT_EQ(fault->tabs_before, c.tabs_before);
    EXPECT_EQ(fault->text_after, c.text_after);
    EXPECT_EQ(fault->blanks_after, c.blanks_after);
    EXPECT_EQ(fault->tabs_after, c.tabs_after);
    EXPECT_EQ(fault->keyword, c.keyword);
  }
}

// Only the lines among the area codes are faults: free text in front of
// CITY is the user's, and lines behind ENDE are never read. The lookup
// itself is as ever: such a line matches nothing.
TEST_P(LookUpZoneTest, LinesAmongTheAreaCodesThatHoldMoreAreFaults) {
  const std::vector<std::string> table = {
      "Vorwahlen fuer durvo2, Standort Koeln",
      "city ist hier Koeln",
      "CITY",
      "0221 Koeln",
      "R50",
      "0228\t",
      "R200",
      "fern",
      "FERN",
      "030",
      "ENDE",
      "0711 hinter ENDE"};
  EXPECT_EQ(ZoneOf(table, "0221"), kAreaCodeMissing);
  EXPECT_EQ(ZoneOf(table, "0228"), kAreaCodeMissing);
  EXPECT_EQ(ZoneOf(table, "030"), kFern);
  AreaCodeIndex index;
  ASSERT_TRUE(Build(table, index).ok());
  std::vector<std::int64_t> lines;
  for (const TableLineFault& fault : index.faults().first()) {
    lines.push_back(fault.line_no);
  }
  EXPECT_EQ(lines, (std::vector<std::int64_t>{4, 6, 8}));
  EXPECT_EQ(index.faults().count(), 3);

  // A long list names its first lines and counts the rest.
  std::vector<std::string> many = {"CITY"};
  for (int i = 0; i < 8; ++i) many.push_back("02" + std::to_string(i) + " ");
  many.insert(many.end(), {"R50", "R200", "FERN", "ENDE"});
  ASSERT_TRUE(Build(many, index).ok());
  EXPECT_EQ(index.faults().count(), 8);
  EXPECT_EQ(index.faults().first().size(), TableLineFaults::kNamed);
  EXPECT_EQ(index.faults().first().back().line_no, 6);
}

// A table that lacks a keyword says which line nearly is it: the first
// after the keyword before that spells it in another case or with more
// around it.
TEST(AreaCodeIndexTest, ALineThatNearlyIsTheMissingKeywordIsNamed) {
  const struct {
    const char* name;
    std::vector<std::string> table;
    std::optional<std::int64_t> line;  // of the near miss
  } cases[] = {
      {"lower case", {"Vorwahlen", "city", "R50", "R200", "FERN", "ENDE"}, 2},
      {"blank behind", {"CITY", "R50", "R200", "FERN", "ENDE "}, 5},
      {"text behind", {"CITY", "R50", "R200", "FERN Ferne", "ENDE"}, 4},
      {"the first of two", {"CITY", "r50", "R50 ", "R200"}, 2},
      {"one found later is no near miss",
       {"CITY", "r50", "R50", "R200", "FERN"},
       std::nullopt},
      {"merely missing", {"CITY", "R50", "R200", "FERN", "0711"}, std::nullopt},
      {"free text that begins with it", {"City ist Koeln", "0221"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AreaCodeIndexBuilder builder;
    for (const std::string& line : c.table) builder.Add(line);
    AreaCodeIndex index;
    EXPECT_EQ(builder.Finish("durvo.cfg", index).kind(),
              Status::Kind::kBadData);
    ASSERT_EQ(builder.near_miss().has_value(), c.line.has_value());
    if (c.line) {
      EXPECT_EQ(builder.near_miss()->line_no, *c.line);
    }
  }
}

TEST(AreaCodeIndexTest, ATableBeyondTheMemoryBoundIsNotCopied) {
  const std::vector<std::string> table = {"CITY", "0221", "R50",
                                          "R200", "FERN", "ENDE"};
  for (const auto& [bound, complete] : {std::pair{std::size_t{1} << 20, true},
                                        std::pair{std::size_t{200}, false}}) {
    AreaCodeIndexBuilder builder(bound);
    for (const std::string& line : table) builder.Add(line);
    AreaCodeIndex index;
    ASSERT_TRUE(builder.Finish("durvo.cfg", index).ok());
    EXPECT_EQ(index.complete(), complete) << bound;
    EXPECT_EQ(index.keyword_lines().EndeLineNo, 6) << bound;
  }
}

// The codes under CITY tell where the calls were made from: the lines of
// digits alone between CITY and R50, whether or not the table is copied.
TEST(AreaCodeIndexTest, TheCodesUnderCityAreKept) {
  std::vector<std::string> many = {"CITY"};
  for (int code = 0; code < 70; ++code) many.push_back(std::to_string(code));
  many.insert(many.end(), {"R50", "R200", "FERN", "ENDE"});
  const struct {
    const char* name;
    std::vector<std::string> table;
    std::size_t memory_bound;
    std::vector<std::string> city;
  } cases[] = {
      {"the example's",
       {"Standort Koeln 0221", "0221", "CITY", "0221", "02203", "R50", "0228",
        "R200", "FERN", "ENDE"},
       AreaCodeIndex::kDefaultMemoryBound,
       {"0221", "02203"}},
      {"only lines of digits",
       {"CITY", "0221 Koeln", " 02203", "", "Koeln", "02232", "R50", "R200",
        "FERN", "ENDE"},
       AreaCodeIndex::kDefaultMemoryBound,
       {"02232"}},
      {"none", {"CITY", "R50", "0228", "R200", "FERN", "ENDE"},
       AreaCodeIndex::kDefaultMemoryBound, {}},
      {"a table not copied",
       {"CITY", "0221", "R50", "R200", "FERN", "ENDE"}, 10, {"0221"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AreaCodeIndexBuilder builder(c.memory_bound);
    for (const std::string& line : c.table) builder.Add(line);
    AreaCodeIndex index;
    ASSERT_TRUE(builder.Finish("durvo.cfg", index).ok());
    const std::vector<std::string> city(index.city_codes().begin(),
                                        index.city_codes().end());
    EXPECT_EQ(city, c.city);
  }
  // The first of them, however many there are.
  AreaCodeIndexBuilder builder;
  for (const std::string& line : many) builder.Add(line);
  AreaCodeIndex index;
  ASSERT_TRUE(builder.Finish("durvo.cfg", index).ok());
  ASSERT_EQ(index.city_codes().size(), AreaCodeIndex::kCityCodesKept);
  EXPECT_EQ(index.city_codes().back().view(),
            std::to_string(AreaCodeIndex::kCityCodesKept - 1));
}

INSTANTIATE_TEST_SUITE_P(WholeOrOneCode, LookUpZoneTest,
                         ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "OneCode" : "WholeTable";
                         });

}  // namespace
}  // namespace durvo
