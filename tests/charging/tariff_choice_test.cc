#include "charging/tariff_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/quoted.h"
#include "charging/tariff_text.h"
#include "support/tariffs.h"

namespace durvo {
namespace {

// A tariff file's tariff: `name`, from `from`, on `line` ("" for both).
Tariff Own(std::string_view name, std::string_view from,
           std::string_view line = "") {
  std::string text = "tarif " + std::string(name) + "\ntitel Eigener\nab " +
                     std::string(from) + "\neinheit 0,12\nquelle ausgedacht\n";
  if (!line.empty()) text += "anschluss " + std::string(line) + "\n";
  text += "zone CITY immer 90\n";
  auto read = ReadTariff(text);
  if (!std::holds_alternative<Tariff>(read)) {
    ADD_FAILURE() << std::get<TariffTextError>(read).what;
    std::abort();
  }
  return std::get<Tariff>(std::move(read));
}

std::vector<std::string> Names(const TariffBook& book) {
  std::vector<std::string> names;
  for (const Tariff* tariff : book.in_force()) names.push_back(tariff->name);
  return names;
}

// One choice as the command line gives it: "datum", a built-in tariff's
// name, or a file ("path=TARIFF", its tariff among `files`).
struct Choice {
  std::string given;
  const Tariff* file = nullptr;
};

Status Choose(const std::vector<Choice>& choices, TariffBook& book,
              LineKind line = LineKind::kAnalog) {
  TariffSelection selection(ShippedTariffs(), line);
  for (const Choice& choice : choices) {
    if (choice.file != nullptr) {
      DURVO_RETURN_IF_ERROR(selection.AddOwn(*choice.file, choice.given));
    } else if (choice.given == kByDateChoice) {
      selection.ByDate();
    } else {
      DURVO_RETURN_IF_ERROR(selection.Force(
          *FindTariff(ShippedTariffs(), choice.given), choice.given));
    }
  }
  return selection.Book(book);
}

// Which sheets are in force: one built-in tariff for every call; files for
// the days they cover, each in place of a built-in tariff of the same
// first day, the built-in ones beside them only with "datum".
TEST(TariffSelectionTest, TheSheetsInForce) {
  const Tariff cheap = Own("billig", "1.1.1996");
  const Tariff later = Own("spaeter", "1.5.1997");
  const struct {
    const char* what;
    std::vector<Choice> choices;
    bool by_date;
    std::vector<std::string> in_force;
  } cases[] = {
      {"one for every call", {{"1995"}}, false, {"1995"}},
      {"files alone",
       {{"b.tarif", &later}, {"a.tarif", &cheap}},
       true,
       {"billig", "spaeter"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TariffBook book;
    ASSERT_TRUE(Choose(c.choices, book).ok());
    EXPECT_EQ(book.by_date(), c.by_date);
    EXPECT_EQ(Names(book), c.in_force);
  }
  // By date: every built-in tariff, but the one of 1 January 1996 that the
  // file replaces.
  TariffBook by_date;
  ASSERT_TRUE(Choose({{"datum"}, {"a.tarif", &cheap}}, by_date).ok());
  std::vector<std::string> expected;
  for (const Tariff& shipped : ShippedTariffs()) {
    if (!(shipped.from == cheap.from) && shipped.Serves(LineKind::kAnalog)) {
      expected.push_back(shipped.name);
    }
  }
  expected.insert(expected.begin() + 1, "billig");  // after 1995's
  EXPECT_EQ(Names(by_date), expected);
  EXPECT_EQ(DefaultTariffChoice(true), "datum");
  EXPECT_EQ(DefaultTariffChoice(false), "1996");
}

// Every refusal, in the words of the command line; the first choice at
// fault is the one named.
TEST(TariffSelectionTest, RefusesWhatCannotPriceTheRun) {
  const Tariff isdn = Own("nur-isdn", "1.1.1999", "isdn");
  const Tariff cheap = Own("billig", "1.1.1996");
  const Tariff also_1996 = Own("auch", "1.1.1996");
  const Tariff cheap_again = Own("Billig", "1.5.1997");
  const Tariff named_by_date = Own("Datum", "1.5.1997");
  const Tariff named_1995 = Own("1995", "1.5.1997");
  const std::string q_cheap = Quoted("Billig");
  const struct {
    const char* what;
    std::vector<Choice> choices;
    std::string refusal;
  } cases[] = {
      {"two for every call",
       {{"1995"}, {"1996"}},
       "--tarif " + Quoted("1996") +
           ": nur ein Tarif kann für alle Anrufe gelten, schon gewählt ist "
           "1995"},
      {"one for every call beside datum",
       {{"1995"}, {"datum"}},
       "--tarif 1995 gilt für alle Anrufe und steht nicht neben --tarif "
       "datum oder einer Tarifdatei"},
      {"one for every call beside a file",
       {{"a.tarif", &cheap}, {"1995"}},
       "--tarif 1995 gilt für alle Anrufe und steht nicht neben --tarif "
       "datum oder einer Tarifdatei"},
      {"a sheet for another line",
       {{"isdn.tarif", &isdn}},
       "--tarif " + Quoted("isdn.tarif") +
           ": der Tarif nur-isdn gilt nur für isdn-Anschlüsse, der Lauf "
           "rechnet mit --anschluss analog"},
      {"two files from one day",
       {{"a.tarif", &cheap}, {"b.tarif", &also_1996}},
       "zwei Tarifdateien beginnen am 01.01.1996: billig und auch"},
      {"a file named like the choice by date",
       {{"d.tarif", &named_by_date}},
       Quoted("d.tarif") + ":1: der Tarifname '" + Quoted("Datum") +
           "' ist die Wahl --tarif datum, der Tarif jedes Tages; bitte der "
           "Tarifdatei einen eigenen Namen geben"},
      {"a file named like a built-in tariff",
       {{"k.tarif", &named_1995}},
       Quoted("k.tarif") + ":1: der Tarifname '" + Quoted("1995") +
           "' gehört schon dem eingebauten Tarif 1995 (ab 01.04.1991); bitte "
           "der Tarifdatei einen eigenen Namen geben"},
      {"two files of one name",
       {{"a.tarif", &cheap}, {"b.tarif", &cheap_again}},
       Quoted("b.tarif") + ":1: der Tarifname '" + q_cheap +
           "' steht schon in " + Quoted("a.tarif") + ":1, dort '" +
           Quoted("billig") +
           "': Groß- und Kleinschreibung unterscheidet keine Tarifnamen; "
           "bitte der Tarifdatei einen eigenen Namen geben"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TariffBook book;
    const Status status = Choose(c.choices, book);
    EXPECT_EQ(status.kind(), Status::Kind::kBadUsage);
    EXPECT_EQ(status.message(), c.refusal);
  }
  // The same sheet serves a run on its own line.
  TariffBook book;
  EXPECT_TRUE(Choose({{"isdn.tarif", &isdn}}, book, LineKind::kIsdn).ok());
}

}  // namespace
}  // namespace durvo
