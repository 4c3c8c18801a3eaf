#include "charging/tariff_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "charging/charge_call.h"
#include "support/tariffs.h"

namespace durvo {
namespace {

// A small, whole tariff file; each error case below spoils one line of it.
constexpr std::string_view kGoodFile =
    "# Ein Tarif zum Testen\n"
    "tarif    test-1\n"
    "titel    Ein Tarif zum Testen\n"
    "ab       1.7.1996\n"
    "einheit  0,12\n"
    "quelle   ausgedacht\n"
    "feiertag 24.12.\n"
    "zone CITY werktags   0=240 9=90 18=150\n"
    "zone CITY wochenende 0=240\n"
    "zone WELT4 immer 2,31\n"
    "beispiel CITY werktags 10 10:00 0,84\n";

std::variant<Tariff, TariffTextError> Read(std::string_view text) {
  return ReadTariff(text);
}

TEST(ReadTariffTest, ReadsEveryEntry) {
  const auto result = Read(kGoodFile);
  ASSERT_TRUE(std::holds_alternative<Tariff>(result))
      << std::get<TariffTextError>(result).what;
  const Tariff& tariff = std::get<Tariff>(result);
  EXPECT_EQ(tariff.name, "test-1");
  EXPECT_EQ(tariff.from, (CalendarDate{1996, 7, 1}));
  EXPECT_EQ(tariff.unit_price, Money::TenthPfennigs(120));
  ASSERT_EQ(tariff.special_days.size(), 1u);
  EXPECT_TRUE(tariff.IsSpecialDay({1999, 12, 24}));
  const UnitLengths* city = tariff.LengthsOf(*FindTariffZone(kCity));
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->workday.seconds[8], 240);
  EXPECT_EQ(city->workday.seconds[9], 90);
  EXPECT_EQ(city->workday.seconds[24], 150);
  EXPECT_EQ(city->weekend.seconds[12], 240);
  EXPECT_EQ(city->weekend.price[12], Money::TenthPfennigs(120));
  EXPECT_EQ(tariff.LengthsOf(*FindTariffZone(kWelt4))->fixed, 2.31);
  EXPECT_EQ(tariff.LengthsOf(*FindTariffZone(kR50)), nullptr);
  ASSERT_EQ(tariff.published_costs.size(), 1u);
  EXPECT_EQ(tariff.published_costs[0].line, 11u);
  EXPECT_EQ(ChargeOf(tariff, tariff.published_costs[0]).cost,
            Money::TenthPfennigs(840));
}

TEST(ReadTariffTest, TakesTheFormsPeopleWrite) {
  // CR LF line ends, a decimal point, an ISO date, blanks and tabs, a
  // comment behind an entry.
  const auto result = Read(
      "tarif t\r\ntitel T\r\nab 1996-07-01\r\neinheit\t0.12  # DM\r\n"
      "quelle q\r\nzone EURO2 immer 5.63\r\n");
  ASSERT_TRUE(std::holds_alternative<Tariff>(result))
      << std::get<TariffTextError>(result).what;
  const Tariff& tariff = std::get<Tariff>(result);
  EXPECT_EQ(tariff.from, (CalendarDate{1996, 7, 1}));
  // The same double as the literal, as the charging rule needs.
  EXPECT_EQ(tariff.LengthsOf(*FindTariffZone(kEuro2))->fixed, 5.63);
}

// What a period with more than the working day's and the weekend's tables
// writes: holidays with their own, days of the year with theirs, units of
// their own price in some bands, the line it is for, and the zones no
// source gives.
TEST(ReadTariffTest, ReadsHolidaysDaySetsAndPricesPerBand) {
  const auto result = Read(
      "tarif t\ntitel T\nab 1.4.1998\neinheit 0,121\nanschluss isdn\n"
      "quelle q\nohne-quelle EURO1\ntage Jahresende 27.12.-30.12.\n"
      "tage Heiligabend 24.12.\n"
      "zone R50 werktags 0=0,06/60 6=60 9=30 18=60 21=0,06/60\n"
      "zone R50 wochenende 0=60\nzone R50 feiertags 0=36\n"
      "zone R50 Jahresende 0=45 9=36\nzone EURO1 immer 0,48/60\n"
      "minutenpreis R50 werktags 22 0,06\n"
      "beispiel R50 Jahresende 10 10:00 2,06\n");
  ASSERT_TRUE(std::holds_alternative<Tariff>(result))
      << std::get<TariffTextError>(result).what;
  const Tariff& tariff = std::get<Tariff>(result);
  EXPECT_EQ(tariff.unit_price, Money::TenthPfennigs(121));
  EXPECT_EQ(tariff.line_kind, LineKind::kIsdn);
  EXPECT_TRUE(tariff.Serves(LineKind::kIsdn));
  EXPECT_FALSE(tariff.Serves(LineKind::kAnalog));
  EXPECT_TRUE(tariff.unsourced[TariffZoneIndex(*FindTariffZone(kEuro1))]);
  ASSERT_EQ(tariff.day_sets.size(), 2u);
  EXPECT_EQ(tariff.day_sets[0].name, "Jahresende");
  EXPECT_TRUE(tariff.day_sets[0].Contains({12, 27}));
  EXPECT_TRUE(tariff.day_sets[0].Contains({12, 30}));
  EXPECT_FALSE(tariff.day_sets[0].Contains({12, 31}));
  EXPECT_TRUE(tariff.day_sets[1].Contains({12, 24}));
  const UnitLengths& r50 = *tariff.LengthsOf(*FindTariffZone(kR50));
  // A band without a price of its own costs the sheet's unit.
  EXPECT_EQ(r50.workday.price[5], Money::TenthPfennigs(60));
  EXPECT_EQ(r50.workday.seconds[5], 60);
  EXPECT_EQ(r50.workday.price[6], Money::TenthPfennigs(121));
  EXPECT_EQ(r50.workday.seconds[9], 30);
  EXPECT_EQ(r50.workday.price[24], Money::TenthPfennigs(60));
  ASSERT_TRUE(r50.holiday.has_value());
  EXPECT_EQ(r50.holiday->seconds[12], 36);
  ASSERT_EQ(r50.day_sets.size(), 2u);
  ASSERT_TRUE(r50.day_sets[0].has_value());
  EXPECT_EQ(r50.day_sets[0]->seconds[10], 36);
  EXPECT_FALSE(r50.day_sets[1].has_value());
  const UnitLengths& euro1 = *tariff.LengthsOf(*FindTariffZone(kEuro1));
  EXPECT_EQ(euro1.fixed, 60);
  EXPECT_EQ(euro1.fixed_price, Money::TenthPfennigs(480));
  ASSERT_EQ(tariff.published_costs.size(), 2u);
  EXPECT_TRUE(tariff.published_costs[0].per_minute);
  EXPECT_EQ(tariff.published_costs[0].digits, 2u);
  EXPECT_EQ(tariff.published_costs[1].days, PublishedCost::Days::kDaySet);

  // And it writes back as itself.
  const auto again = Read(TariffText(tariff));
  ASSERT_TRUE(std::holds_alternative<Tariff>(again))
      << std::get<TariffTextError>(again).what << "\n"
      << TariffText(tariff);
  const Tariff& read = std::get<Tariff>(again);
  EXPECT_EQ(read.line_kind, tariff.line_kind);
  EXPECT_EQ(read.unsourced, tariff.unsourced);
  EXPECT_EQ(read.day_sets.size(), 2u);
  EXPECT_EQ(read.LengthsOf(*FindTariffZone(kR50))->workday, r50.workday);
  EXPECT_EQ(read.LengthsOf(*FindTariffZone(kR50))->holiday, r50.holiday);
  EXPECT_EQ(read.LengthsOf(*FindTariffZone(kR50))->day_sets, r50.day_sets);
  EXPECT_EQ(read.LengthsOf(*FindTariffZone(kEuro1))->fixed_price,
            euro1.fixed_price);
}

// A byte order mark, which some editors write at the start of a UTF-8
// file, is no part of the first line: neither an entry nor a comment's
// start is spoilt by it, and the lines keep their numbers.
TEST(ReadTariffTest, AByteOrderMarkAtTheStartIsReadPast) {
  const std::string mark = "\xEF\xBB\xBF";
  for (const std::string& text :
       {mark + std::string(kGoodFile),
        mark + std::string(kGoodFile.substr(kGoodFile.find('\n') + 1))}) {
    const auto result = Read(text);
    ASSERT_TRUE(std::holds_alternative<Tariff>(result))
        << std::get<TariffTextError>(result).what;
    EXPECT_EQ(std::get<Tariff>(result).name, "test-1");
  }
  const auto spoilt = Read(mark + "tarif x\ntitel\n");
  ASSERT_TRUE(std::holds_alternative<TariffTextError>(spoilt));
  EXPECT_EQ(std::get<TariffTextError>(spoilt).line, 2u);
}

// One spoilt line per kind of entry: the line it names, and what it says.
TEST(ReadTariffTest, NamesTheLineAndTheFault) {
  struct Case {
    std::string_view replace;  // a line of kGoodFile
    std::string_view with;
    std::size_t line;
    std::string_view what;
  };
  const Case cases[] = {
      {"tarif    test-1", "tarif    test 1", 2, "nach dem Wert steht noch"},
      {"tarif    test-1", "tarif    test/1", 2, "ungültiger Tarifname"},
      {"tarif    test-1", "tarif", 2, "fehlt der Wert"},
      {"titel    Ein Tarif zum Testen", "", 0, "'titel' fehlt"},
      {"ab       1.7.1996", "ab       31.6.1996", 4, "ungültiges Datum"},
      {"ab       1.7.1996", "ab       1.7.96", 4, "ungültiges Datum"},
      {"ab       1.7.1996", "ab 1.7.1996\nab 1.7.1996", 5,
       "steht schon in Zeile 4"},
      {"ab       1.7.1996", "ab 1.7.1996\nbis 30.6.1996", 5,
       "'bis' liegt vor 'ab'"},
      {"einheit  0,12", "einheit  0,12 DM", 5, "nach dem Wert steht noch"},
      {"einheit  0,12", "einheit  -1", 5, "ungültiger Preis"},
      {"einheit  0,12", "einheit  0", 5, "ungültiger Preis"},
      {"einheit  0,12", "einheit  1,2,3", 5, "ungültiger Preis"},
      // A price that makes every call 0.00 DM, and one in pfennigs.
      {"einheit  0,12", "einheit  0,0000000001", 5, "ungültiger Preis"},
      {"einheit  0,12", "einheit  0,0099", 5, "ungültiger Preis"},
      {"einheit  0,12", "einheit  12", 5, "ungültiger Preis"},
      {"quelle   ausgedacht", "", 0, "'quelle' fehlt"},
      {"feiertag 24.12.", "feiertag 31.11.", 7, "ungültiger Tag"},
      {"zone CITY werktags   0=240 9=90 18=150", "zone CITTY werktags 0=240", 8,
       "unbekannte Zone"},
      {"zone CITY werktags   0=240 9=90 18=150", "zone CITY montags 0=240", 8,
       "unbekannte Tage"},
      {"zone CITY werktags   0=240 9=90 18=150", "zone CITY werktags 1=240", 8,
       "die erste Stunde muss 0 sein"},
      {"zone CITY werktags   0=240 9=90 18=150",
       "zone CITY werktags 0=240 9=90 9=150", 8, "müssen aufsteigen"},
      {"zone CITY werktags   0=240 9=90 18=150",
       "zone CITY werktags 0=240 25=90", 8, "ungültige Stunde"},
      {"zone CITY werktags   0=240 9=90 18=150", "zone CITY werktags 0=0", 8,
       "ungültige Sekunden"},
      {"zone CITY werktags   0=240 9=90 18=150", "zone CITY werktags 0=abc", 8,
       "ungültige Sekunden"},
      {"zone CITY werktags   0=240 9=90 18=150", "zone CITY werktags", 8,
       "fehlen die Tage und Sekunden"},
      {"zone CITY wochenende 0=240", "", 8, "fehlt die Zeile 'wochenende'"},
      {"zone CITY wochenende 0=240", "zone CITY immer 90", 9,
       "entweder 'immer' oder"},
      {"zone CITY wochenende 0=240",
       "zone CITY wochenende 0=240\nzone CITY wochenende 0=240", 10,
       "steht schon in Zeile 9"},
      {"zone WELT4 immer 2,31", "zone WELT4 immer 100000", 10,
       "ungültige Sekunden"},
      // A unit that makes a call of two minutes cost billions.
      {"zone WELT4 immer 2,31", "zone WELT4 immer 0,000000000000001", 10,
       "ungültige Sekunden"},
      {"zone WELT4 immer 2,31", "zone WELT4 immer 0,09", 10,
       "ungültige Sekunden"},
      {"zone CITY werktags   0=240 9=90 18=150",
       "zone CITY werktags 0=240 9=0,05", 8, "ungültige Sekunden"},
      {"beispiel CITY werktags 10 10:00 0,84",
       "beispiel CITY werktags 10 10 0,84", 11, "ungültige Dauer"},
      {"beispiel CITY werktags 10 10:00 0,84",
       "beispiel CITY werktags 25 10:00 0,84", 11, "ungültige Stunde"},
      {"beispiel CITY werktags 10 10:00 0,84", "beispiel CITY werktags 10", 11,
       "ungültiges Beispiel"},
      {"beispiel CITY werktags 10 10:00 0,84",
       "beispiel CITY werktags 10 10:00 99999999999999999999", 11,
       "ungültiger Betrag"},
      {"beispiel CITY werktags 10 10:00 0,84",
       "beispiel R50 werktags 10 10:00 0,84", 11, "die der Tarif nicht angibt"},
      // A price with more than tenths of a pfennig, per band and fixed.
      {"einheit  0,12", "einheit  0,1205", 5, "ungültiger Preis"},
      {"zone CITY werktags   0=240 9=90 18=150",
       "zone CITY werktags 0=240 9=0,0605/60", 8, "ungültiger Preis"},
      {"zone WELT4 immer 2,31", "zone WELT4 immer 0/2,31", 10,
       "ungültiger Preis"},
      {"zone WELT4 immer 2,31", "zone WELT4 immer 0,12/", 10,
       "ungültige Sekunden"},
      {"feiertag 24.12.", "anschluss modem", 7, "unbekannter Anschluss"},
      {"feiertag 24.12.", "anschluss isdn\nanschluss isdn", 8,
       "steht schon in Zeile 7"},
      {"feiertag 24.12.", "tage Jahresende 27.12.-30.11.", 7,
       "der letzte Tag liegt vor dem ersten"},
      {"feiertag 24.12.", "tage Jahresende 27.12.-32.12.", 7,
       "ungültige Tage"},
      {"feiertag 24.12.", "tage 2tage 27.12.", 7, "ungültiger Name der Tage"},
      {"feiertag 24.12.", "tage feiertags 27.12.", 7, "gibt es schon"},
      {"feiertag 24.12.", "tage J 27.12.\ntage J 28.12.", 8, "gibt es schon"},
      {"feiertag 24.12.", "tage J 27.12. 28.12.", 7, "ungültige Tage"},
      // A zone's table for days the file names nowhere, or names later.
      {"zone CITY wochenende 0=240", "zone CITY wochenende 0=240\n"
       "zone CITY Jahresende 0=90", 10, "unbekannte Tage"},
      {"zone CITY wochenende 0=240", "zone CITY wochenende 0=240\n"
       "zone CITY feiertags 0=240\nzone CITY feiertags 0=240", 11,
       "steht schon in Zeile 10"},
      {"zone WELT4 immer 2,31", "zone WELT4 immer 2,31\n"
       "zone WELT4 feiertags 0=2", 11, "entweder 'immer' oder"},
      {"feiertag 24.12.", "ohne-quelle R50", 0, "die der Tarif nicht angibt"},
      {"feiertag 24.12.", "ohne-quelle CITTY", 7, "unbekannte Zone"},
      {"beispiel CITY werktags 10 10:00 0,84",
       "beispiel CITY werktags 10 10:00 0,845", 11, "ungültiger Betrag"},
      {"beispiel CITY werktags 10 10:00 0,84",
       "beispiel CITY Jahresende 10 10:00 0,84", 11, "unbekannte Tage"},
      {"beispiel CITY werktags 10 10:00 0,84",
       "minutenpreis CITY werktags 10 10:00 0,08", 11,
       "ungültiger Minutenpreis"},
      {"beispiel CITY werktags 10 10:00 0,84",
       "minutenpreis CITY werktags 10 0,0801", 11, "ungültiger Betrag"},
      {"feiertag 24.12.", "preis 0,12", 7, "unbekannter Eintrag"},
      {"feiertag 24.12.", "titel ok\x01", 7, "Steuerzeichen"},
      {"feiertag 24.12.", "titel M\xe4rz", 7, "kein UTF-8"},
  };
  for (const Case& c : cases) {
    std::string text(kGoodFile);
    const std::size_t at = text.find(std::string(c.replace) + "\n");
    ASSERT_NE(at, std::string::npos) << c.replace;
    text.replace(at, c.replace.size(), c.with);
    SCOPED_TRACE(c.with);
    const auto result = Read(text);
    ASSERT_TRUE(std::holds_alternative<TariffTextError>(result));
    const TariffTextError& error = std::get<TariffTextError>(result);
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.what.find(c.what), std::string::npos) << error.what;
  }
}

// The bounds themselves are sane figures, and every figure the reader
// takes is written back in digits it reads again: a length to the same
// double, with no exponent however small or long the figure; an amount
// exactly, being tenths of a pfennig at the finest.
TEST(TariffTextTest, WritesEveryFigureItTakesInDigitsItReads) {
  const auto result = Read(
      "tarif t\ntitel T\nab 1.1.1996\neinheit 0,01\nquelle q\n"
      "zone CITY werktags 0=0,1 9=86400 12=0,123456789012345678\n"
      "zone CITY wochenende 0=3599,9999999999999\n"
      "zone EURO2 immer 0,10000000000000001\n"
      "beispiel CITY werktags 10 10:00 0,01\n"
      "minutenpreis CITY werktags 10 0,121\n"
      "beispiel CITY werktags 10 10:00 1000000\n");
  ASSERT_TRUE(std::holds_alternative<Tariff>(result))
      << std::get<TariffTextError>(result).what;
  const Tariff& tariff = std::get<Tariff>(result);
  const std::string text = TariffText(tariff);
  EXPECT_NE(text.find(" 12=0,1234567890123456"), std::string::npos) << text;
  EXPECT_NE(text.find(" 0,121\n"), std::string::npos) << text;
  const auto again = Read(text);
  ASSERT_TRUE(std::holds_alternative<Tariff>(again))
      << std::get<TariffTextError>(again).what << "\n"
      << text;
  const Tariff& read = std::get<Tariff>(again);
  EXPECT_EQ(read.unit_price, tariff.unit_price);
  const TariffZone& city = *FindTariffZone(kCity);
  EXPECT_EQ(read.LengthsOf(city)->workday, tariff.LengthsOf(city)->workday);
  EXPECT_EQ(read.LengthsOf(city)->weekend, tariff.LengthsOf(city)->weekend);
  EXPECT_EQ(read.LengthsOf(*FindTariffZone(kEuro2))->fixed,
            tariff.LengthsOf(*FindTariffZone(kEuro2))->fixed);
  ASSERT_EQ(read.published_costs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.published_costs[i].cost, tariff.published_costs[i].cost);
    // A price per minute is compared to its last digit.
    if (tariff.published_costs[i].per_minute) {
      EXPECT_EQ(read.published_costs[i].digits,
                tariff.published_costs[i].digits);
    }
  }
  // The upper bounds, too.
  EXPECT_TRUE(std::holds_alternative<Tariff>(
      Read("tarif t\ntitel T\nab 1.1.1996\neinheit 10\nquelle q\n"
           "zone EURO2 immer 86400\n")));
}

// What --tarif-zeigen writes reads back as the same tariff, every table,
// figure and line of it.
TEST(TariffTextTest, EveryBuiltInTariffReadsBackAsItself) {
  for (const Tariff& shipped : ShippedTariffs()) {
    SCOPED_TRACE(shipped.name);
    const std::string text = TariffText(shipped);
    const auto result = Read(text);
    ASSERT_TRUE(std::holds_alternative<Tariff>(result))
        << std::get<TariffTextError>(result).what << "\n"
        << text;
    const Tariff& again = std::get<Tariff>(result);
    EXPECT_EQ(again.name, shipped.name);
    EXPECT_EQ(again.title, shipped.title);
    EXPECT_EQ(again.sources, shipped.sources);
    EXPECT_EQ(again.notes, shipped.notes);
    EXPECT_EQ(again.from, shipped.from);
    EXPECT_EQ(again.to, shipped.to);
    EXPECT_EQ(again.unit_price, shipped.unit_price);
    for (const TariffZone& zone : kTariffZones) {
      const UnitLengths* a = again.LengthsOf(zone);
      const UnitLengths* b = shipped.LengthsOf(zone);
      ASSERT_EQ(a == nullptr, b == nullptr) << zone.name;
      if (a == nullptr) continue;
      EXPECT_EQ(a->by_hour, b->by_hour);
      EXPECT_EQ(a->workday, b->workday) << zone.name;
      EXPECT_EQ(a->weekend, b->weekend) << zone.name;
      EXPECT_EQ(a->fixed, b->fixed) << zone.name;
    }
    ASSERT_EQ(again.published_costs.size(), shipped.published_costs.size());
    for (std::size_t i = 0; i < again.published_costs.size(); ++i) {
      EXPECT_EQ(again.published_costs[i].seconds,
                shipped.published_costs[i].seconds);
      EXPECT_EQ(again.published_costs[i].cost, shipped.published_costs[i].cost);
    }
  }
}

}  // namespace
}  // namespace durvo
