#include "driver/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calendar/calendar_date.h"
#include "console/messages.h"
#include "platform/workbook.h"

namespace durvo {
namespace {

// Nothing for arguments the parser takes, or the message main() prints,
// as standard error shows it where its character set is not UTF-8.
std::optional<std::string> Parse(const std::vector<std::string>& arguments,
                                 Options& options) {
  const Status parsed = ParseOptions(arguments, options);
  if (parsed.ok()) return std::nullopt;
  EXPECT_EQ(parsed.kind(), Status::Kind::kBadUsage);
  std::ostringstream shown;
  Messages(shown, /*utf8=*/false).Line("durvo2: " + parsed.message());
  std::string line = shown.str();
  line.pop_back();  // the line end
  return line;
}

// The month --month chose, without its year.
std::optional<unsigned> MonthAlone(const Options& options) {
  if (!options.month) return std::nullopt;
  EXPECT_EQ(options.month->year, std::nullopt);
  return options.month->month;
}

std::optional<std::string> CsvPath(const Options& options) {
  if (const std::string* path = options.OutputPath("--csv")) return *path;
  return std::nullopt;
}

using Ymd = std::tuple<unsigned, unsigned, unsigned>;  // year, month, day

std::optional<Ymd> Bound(const std::optional<CalendarDate>& date) {
  if (!date) return std::nullopt;
  return Ymd{date->year, date->month, date->day};
}

TEST(ParseOptionsTest, OptionsStandBeforeBetweenOrAfterTheLogs) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
    std::vector<std::string> logs;
  };
  const Case cases[] = {
      {{}, false, false, {}},
      {{"mailer.log"}, false, false, {"mailer.log"}},
      // Every argument that is no option is a log, in the order given.
      {{"mailer.log", "more", "args"}, false, false, {"mailer.log", "more", "args"}},
      {{"--help"}, true, false, {}},
      {{"-h"}, true, false, {}},
      {{"--version"}, false, true, {}},
      {{"-V"}, false, true, {}},
      {{"-V", "-h", "mailer.log"}, true, true, {"mailer.log"}},
      {{"mailer.log", "--help"}, true, false, {"mailer.log"}},
      {{"a.log", "-V", "b.log", "-h"}, true, true, {"a.log", "b.log"}},
      // Flags may repeat.
      {{"-h", "a.log", "--help", "-h"}, true, false, {"a.log"}},
      // "--" ends the options: a log may be named like one.
      {{"--", "-x"}, false, false, {"-x"}},
      {{"--", "--help"}, false, false, {"--help"}},
      {{"-h", "--", "--"}, true, false, {"--"}},
      {{"a.log", "--", "--help", "-V"}, false, false,
       {"a.log", "--help", "-V"}},
      // A lone "-" is standard input, once, wherever it stands.
      {{"-"}, false, false, {"-"}},
      {{"a.log", "-", "b.log"}, false, false, {"a.log", "-", "b.log"}},
      {{"--", "-"}, false, false, {"-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options), std::nullopt);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.version, c.version);
    EXPECT_EQ(options.logs, c.logs);
  }
}

TEST(ParseOptionsTest, MonthCsvAndSummary) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<unsigned> month;
    std::optional<std::string> csv_path;
    bool summary;
    std::vector<std::string> logs;
  };
  const Case cases[] = {
      {{"--month", "Jan", "x.log"}, 1u, {}, false, {"x.log"}},
      {{"--month=Dec", "x.log"}, 12u, {}, false, {"x.log"}},
      {{"--month", "7", "x.log"}, 7u, {}, false, {"x.log"}},
      // German and English names, short or long, in any case.
      {{"--month", "Dez", "x.log"}, 12u, {}, false, {"x.log"}},
      {{"--month", "mai", "x.log"}, 5u, {}, false, {"x.log"}},
      {{"--month", "OKT", "x.log"}, 10u, {}, false, {"x.log"}},
      {{"--month", "M\xC3\xA4rz", "x.log"}, 3u, {}, false, {"x.log"}},
      {{"--month", "M\xC3\x84R", "x.log"}, 3u, {}, false, {"x.log"}},
      {{"--month", "Maerz", "x.log"}, 3u, {}, false, {"x.log"}},
      // "Mär" as the tool writes it without umlauts.
      {{"--month", "Maer", "x.log"}, 3u, {}, false, {"x.log"}},
      {{"--month", "september", "x.log"}, 9u, {}, false, {"x.log"}},
      {{"--month", "Sept", "x.log"}, 9u, {}, false, {"x.log"}},
      {{"--csv", "out.csv", "--summary", "x.log"},
       {},
       "out.csv",
       true,
       {"x.log"}},
      {{"--csv=-x.csv", "x.log"}, {}, "-x.csv", false, {"x.log"}},
      // An option's value may look like an option.
      {{"--csv", "--summary", "x.log"}, {}, "--summary", false, {"x.log"}},
      // Between and after the logs as well as before them.
      {{"a.log", "--month", "Jan", "b.log", "--csv", "out.csv", "--summary"},
       1u,
       "out.csv",
       true,
       {"a.log", "b.log"}},
      {{"a.log", "--summary", "--summary", "b.log"},
       {},
       {},
       true,
       {"a.log", "b.log"}},
      // After "--" an option's name is a log, and so is what would have
      // been its value.
      {{"--", "--month"}, {}, {}, false, {"--month"}},
      {{"a.log", "--", "--month", "Jan"},
       {},
       {},
       false,
       {"a.log", "--month", "Jan"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options), std::nullopt);
    EXPECT_EQ(MonthAlone(options), c.month);
    EXPECT_EQ(CsvPath(options), c.csv_path);
    EXPECT_EQ(options.summary, c.summary);
    EXPECT_EQ(options.logs, c.logs);
  }
}

// What the message of a month --month cannot take lists.
const std::string kMonthForms =
    " (Jan ... Dez, Januar ... Dezember oder 1 ... 12; mit --jahr auch "
    "JJJJ-MM, MM.JJJJ, MM/JJJJ oder Nov JJJJ)";

TEST(ParseOptionsTest, BadOptionValues) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--month", "janu", "x.log"},
       "durvo2: ungueltiger Monat 'janu' fuer --month" + kMonthForms},
      {{"--month", "07", "x.log"},
       "durvo2: ungueltiger Monat '07' fuer --month" + kMonthForms},
      {{"--month", "4294967297", "x.log"},
       "durvo2: ungueltiger Monat '4294967297' fuer --month" + kMonthForms},
      {{"--month"},
       "durvo2: --month braucht einen Wert (Hilfe: durvo2 --help)"},
      {{"--csv="}, "durvo2: --csv braucht einen Dateinamen"},
      {{"--help=1"},
       "durvo2: unbekannte Option '--help=1' (Hilfe: durvo2 --help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options), c.error);
  }
}

// A month with its year: in the forms people write it, with --jahr
// wherever it stands; without it every date is one of 1996, so that only
// 1996 may be named.
TEST(ParseOptionsTest, MonthOfAYear) {
  using MonthYear = std::pair<unsigned, std::optional<int>>;
  struct Case {
    std::vector<std::string> arguments;
    std::optional<MonthYear> month;  // nothing: refused with `error`
    std::string error;
  };
  const std::string with_jahr =
      "durvo2: ein Monat eines anderen Jahres als 1996 braucht --jahr "
      "(--month ";
  const std::string reason = "): ohne --jahr ist jedes Datum eines von 1996";
  const Case cases[] = {
      {{"--jahr", "1995", "--month", "1995-11", "x.log"}, MonthYear{11, 1995}},
      {{"--jahr", "1995", "--month", "1995-1", "x.log"}, MonthYear{1, 1995}},
      {{"--jahr", "1995", "--month", "1995-01", "x.log"}, MonthYear{1, 1995}},
      {{"--jahr", "1995", "--month", "11.1995", "x.log"}, MonthYear{11, 1995}},
      {{"--jahr", "1995", "--month", "1.1996", "x.log"}, MonthYear{1, 1996}},
      {{"--jahr", "1995", "--month", "11/1995", "x.log"}, MonthYear{11, 1995}},
      {{"--jahr", "1995", "--month", "Nov 1995", "x.log"}, MonthYear{11, 1995}},
      {{"--jahr", "1995", "--month", "November 1995", "x.log"},
       MonthYear{11, 1995}},
      // Every name --month takes alone, in any case.
      {{"--jahr", "1995", "--month", "DEZ 1995", "x.log"}, MonthYear{12, 1995}},
      {{"--jahr", "1995", "--month", "M\xC3\xA4r 1996", "x.log"},
       MonthYear{3, 1996}},
      {{"--jahr", "1995", "--month", "Maer 1996", "x.log"}, MonthYear{3, 1996}},
      {{"--jahr", "1995", "--month", "12 1995", "x.log"}, MonthYear{12, 1995}},
      // The year need not be the first call's, nor stand before --month.
      {{"--month=2099-12", "x.log", "--jahr", "1995"}, MonthYear{12, 2099}},
      {{"--jahr", "1994", "a.log", "--jahr", "1997", "b.log", "--month",
        "01.1970"},
       MonthYear{1, 1970}},
      // Without --jahr a month of 1996 is the month alone.
      {{"--month", "1996-11", "x.log"}, MonthYear{11, 1996}},
      {{"--month", "Nov 1996", "x.log"}, MonthYear{11, 1996}},
      {{"--month", "1995-11", "x.log"}, {}, with_jahr + "1995-11" + reason},
      {{"--month", "November 1995", "x.log"},
       {},
       with_jahr + "November 1995" + reason},
      {{"--month", "12/2000", "x.log"}, {}, with_jahr + "12/2000" + reason},
      // No such month, or no such form.
      {{"--jahr", "1995", "--month", "1995-13", "x.log"},
       {},
       "durvo2: ungueltiger Monat '1995-13' fuer --month" + kMonthForms},
      {{"--jahr", "1995", "--month", "0.1995", "x.log"},
       {},
       "durvo2: ungueltiger Monat '0.1995' fuer --month" + kMonthForms},
      {{"--jahr", "1995", "--month", "001.1995", "x.log"},
       {},
       "durvo2: ungueltiger Monat '001.1995' fuer --month" + kMonthForms},
      {{"--jahr", "1995", "--month", "11-1995", "x.log"},
       {},
       "durvo2: ungueltiger Monat '11-1995' fuer --month" + kMonthForms},
      {{"--jahr", "1995", "--month", "1995-11-01", "x.log"},
       {},
       "durvo2: ungueltiger Monat '1995-11-01' fuer --month" + kMonthForms},
      {{"--jahr", "1995", "--month", "Nov  1995", "x.log"},
       {},
       "durvo2: ungueltiger Monat 'Nov  1995' fuer --month" + kMonthForms},
      {{"--jahr", "1995", "--month", "Novem 1995", "x.log"},
       {},
       "durvo2: ungueltiger Monat 'Novem 1995' fuer --month" + kMonthForms},
      {{"--month", "Nov x", "x.log"},
       {},
       "durvo2: ungueltiger Monat 'Nov x' fuer --month" + kMonthForms},
      // A year of four digits, 1970 ... 2099, with or without --jahr.
      {{"--jahr", "1995", "--month", "Nov 95", "x.log"},
       {},
       "durvo2: ungueltiges Jahr in 'Nov 95' fuer --month (JJJJ, 1970 ... "
       "2099)"},
      {{"--month", "11.95", "x.log"},
       {},
       "durvo2: ungueltiges Jahr in '11.95' fuer --month (JJJJ, 1970 ... "
       "2099)"},
      {{"--jahr", "1995", "--month", "1969-12", "x.log"},
       {},
       "durvo2: ungueltiges Jahr in '1969-12' fuer --month (JJJJ, 1970 ... "
       "2099)"},
      {{"--jahr", "1995", "--month", "1.2100", "x.log"},
       {},
       "durvo2: ungueltiges Jahr in '1.2100' fuer --month (JJJJ, 1970 ... "
       "2099)"},
      {{"--jahr", "1995", "--month", "Jan 99999999999999999999", "x.log"},
       {},
       "durvo2: ungueltiges Jahr in 'Jan 99999999999999999999' fuer --month "
       "(JJJJ, 1970 ... 2099)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    const std::optional<std::string> error = Parse(c.arguments, options);
    if (!c.month) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    EXPECT_EQ(error, std::nullopt);
    ASSERT_TRUE(options.month.has_value());
    EXPECT_EQ(MonthYear(options.month->month, options.month->year), *c.month);
  }
}

// "The last one wins" would hide a slip: an option that takes a value may
// stand once, whatever the value and wherever the second one stands. Only
// --jahr may stand again, each for the logs behind it.
TEST(ParseOptionsTest, RepeatedValueOptionIsAnError) {
  const struct {
    std::vector<std::string> arguments;
    std::string option;
  } cases[] = {
      {{"--month", "Jan", "a.log", "--month", "Feb"}, "--month"},
      {{"--month=Jan", "--month", "Jan", "a.log"}, "--month"},
      {{"--csv", "a.csv", "a.log", "--csv=b.csv"}, "--csv"},
      {{"--von", "01.01.", "--von", "02.01.", "a.log"}, "--von"},
      {{"--bis", "01.01.", "a.log", "--bis", "02.01."}, "--bis"},
      {{"--color=never", "--color", "always", "a.log"}, "--color"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options),
              "durvo2: " + c.option +
                  " darf nur einmal stehen (Hilfe: durvo2 --help)");
  }
}

// --xlsx is an output like the others where the build writes workbooks,
// and refused with the reason where it cannot.
TEST(ParseOptionsTest, AWorkbookWhereTheBuildWritesThem) {
  if (!Workbook::BuiltIn()) {
    Options options;
    EXPECT_EQ(Parse({"--xlsx", "a.xlsx", "a.log"}, options),
              "durvo2: --xlsx: diese Ausgabe von durvo2 schreibt keine "
              "Arbeitsmappen (ohne libxlsxwriter gebaut)");
    return;
  }
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> error;
  } cases[] = {
      {{"a.log", "--xlsx", "a.xlsx"}, std::nullopt},
      {{"--xlsx", "-", "--json", "-", "x.log"},
       "durvo2: nur eine Ausgabe kann auf die Standardausgabe (-) gehen"},
      {{"--xlsx", "a.xlsx", "--xlsx", "b.xlsx", "a.log"},
       "durvo2: --xlsx darf nur einmal stehen (Hilfe: durvo2 --help)"},
      {{"--xlsx=", "a.log"}, "durvo2: --xlsx braucht einen Dateinamen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options), c.error);
    if (!c.error) {
      ASSERT_NE(options.OutputPath("--xlsx"), nullptr);
      EXPECT_EQ(*options.OutputPath("--xlsx"), "a.xlsx");
    }
  }
}

TEST(ParseOptionsTest, StandardInputOnceAtMost) {
  const std::vector<std::string> cases[] = {
      {"-", "-"},
      {"-", "a.log", "-"},
      {"-", "--", "-"},
      {"--", "-", "-"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    Options options;
    EXPECT_EQ(Parse(arguments, options),
              "durvo2: - (die Standardeingabe) darf nur einmal als Logdatei "
              "stehen");
  }
}

TEST(ParseOptionsTest, CalendarYear) {
  const struct {
    std::vector<std::string> arguments;
    std::optional<int> year;
  } cases[] = {
      {{"a.log"}, std::nullopt},
      {{"--jahr", "1996", "a.log"}, 1996},
      {{"--jahr=1970", "a.log"}, 1970},
      {{"a.log", "--jahr", "2099"}, 2099},
      {{"--year", "1999", "a.log"}, 1999},
      {{"--year=2017", "a.log"}, 2017},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options), std::nullopt);
    EXPECT_EQ(options.year, c.year);
  }
}

// Several --jahr: each sets the year of the log behind it; the logs up to
// the next count on from there.
TEST(ParseOptionsTest, AYearPerLog) {
  Options options;
  EXPECT_EQ(Parse({"--jahr", "1994", "a.log", "b.log", "--year=1997", "c.log"},
                  options),
            std::nullopt);
  EXPECT_EQ(options.year, 1994);
  EXPECT_EQ(options.YearOfLog(0), 1994);
  EXPECT_EQ(options.YearOfLog(1), std::nullopt);
  EXPECT_EQ(options.YearOfLog(2), 1997);
  // With one --jahr it is the first log's, wherever it stands.
  Options one;
  EXPECT_EQ(Parse({"a.log", "b.log", "--jahr", "1999"}, one), std::nullopt);
  EXPECT_EQ(one.YearOfLog(0), 1999);
  EXPECT_EQ(one.YearOfLog(1), std::nullopt);
}

TEST(ParseOptionsTest, AYearPerLogMisplaced) {
  const std::string example =
      " (so: durvo2 --jahr 1994 1994.log --jahr 1997 1997.log)";
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"a.log", "--jahr", "1994", "b.log", "--jahr", "1997", "c.log"},
       "durvo2: mit mehreren --jahr muss das erste vor der ersten Logdatei "
       "stehen" +
           example},
      {{"--jahr", "1994", "--jahr", "1997", "a.log"},
       "durvo2: --jahr 1994 steht vor keiner Logdatei; jedes --jahr gilt fuer "
       "die Logdatei dahinter" +
           example},
      {{"--jahr", "1994", "a.log", "--year", "1997"},
       "durvo2: --jahr 1997 steht vor keiner Logdatei; jedes --jahr gilt fuer "
       "die Logdatei dahinter" +
           example},
      // No one year is the run's: a day of --von or --bis names its own.
      {{"--jahr", "1994", "a.log", "--jahr", "1997", "b.log", "--von",
        "01.04."},
       "durvo2: mit mehreren --jahr braucht --von ein Datum mit Jahr "
       "(TT.MM.JJJJ oder JJJJ-MM-TT)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options), c.error);
  }
  Options dated;
  EXPECT_EQ(Parse({"--jahr", "1994", "a.log", "--jahr", "1997", "b.log",
                   "--von", "1.4.1997"},
                  dated),
            std::nullopt);
  EXPECT_EQ(Bound(dated.range.from), (Ymd{1997, 4, 1}));
}

TEST(ParseOptionsTest, CalendarYearOutOfRangeOrMisspelt) {
  for (const std::string year :
       {"1969", "2100", "0000", "96", "996", "01996", "19x6", "+996", " 1996",
        "1996 ", "-1996", "",
        // More digits than an int holds: refused before they are summed.
        "1234567890123", "2147483648", "99999999999999999999999999"}) {
    SCOPED_TRACE(year);
    for (const std::string option : {"--jahr", "--year"}) {
      Options options;
      const std::vector<std::string> arguments = {option, year, "a.log"};
      EXPECT_EQ(Parse(arguments, options), "durvo2: ungueltiges Jahr '" + year +
                                               "' fuer " + option +
                                               " (1970 ... 2099)");
    }
  }
}

TEST(ParseOptionsTest, DateRangeForms) {
  const struct {
    std::vector<std::string> arguments;
    std::optional<Ymd> from;
    std::optional<Ymd> until;
    bool with_year;
  } cases[] = {
      {{"a.log"}, std::nullopt, std::nullopt, false},
      // Without --jahr every date is one of 1996.
      {{"--von", "01.06.", "a.log"}, Ymd{1996, 6, 1}, std::nullopt, false},
      {{"--von", "01.06", "a.log"}, Ymd{1996, 6, 1}, std::nullopt, false},
      {{"--bis=30.06.", "a.log"}, std::nullopt, Ymd{1996, 6, 30}, false},
      {{"a.log", "--von", "01.06.", "--bis", "30.06"},
       Ymd{1996, 6, 1},
       Ymd{1996, 6, 30},
       false},
      {{"--von", "29.02.", "a.log"}, Ymd{1996, 2, 29}, std::nullopt, false},
      // Days and months as Germans write them, with one digit.
      {{"--von", "1.4.", "a.log"}, Ymd{1996, 4, 1}, std::nullopt, false},
      {{"--bis", "9.12", "a.log"}, std::nullopt, Ymd{1996, 12, 9}, false},
      {{"--jahr", "1999", "--von", "2.1.1999", "a.log"},
       Ymd{1999, 1, 2},
       std::nullopt,
       true},
      // One day is a range too.
      {{"--von", "05.01.", "--bis", "05.01.", "a.log"},
       Ymd{1996, 1, 5},
       Ymd{1996, 1, 5},
       false},
      // With --jahr: its year for TT.MM., or a year of its own.
      {{"--jahr", "1999", "--von", "01.02.", "a.log"},
       Ymd{1999, 2, 1},
       std::nullopt,
       true},
      {{"--jahr", "1999", "--von", "01.02", "a.log"},
       Ymd{1999, 2, 1},
       std::nullopt,
       true},
      {{"--jahr", "1999", "--von", "01.02.1999", "a.log"},
       Ymd{1999, 2, 1},
       std::nullopt,
       true},
      {{"--jahr", "1999", "--bis", "1999-02-01", "a.log"},
       std::nullopt,
       Ymd{1999, 2, 1},
       true},
      {{"--jahr", "1999", "--von", "01.12.1999", "--bis", "2000-01-31",
        "a.log"},
       Ymd{1999, 12, 1},
       Ymd{2000, 1, 31},
       true},
      {{"--jahr", "2000", "--bis", "29.02.", "a.log"},
       std::nullopt,
       Ymd{2000, 2, 29},
       true},
      // --jahr is known before the dates are read, wherever it stands.
      {{"--von", "01.02.", "a.log", "--jahr", "1999"},
       Ymd{1999, 2, 1},
       std::nullopt,
       true},
      {{"--von", "01.02.1999", "--year", "1999", "a.log"},
       Ymd{1999, 2, 1},
       std::nullopt,
       true},
      {{"--bis", "31.12.", "--von", "1999-12-01", "--jahr=1999", "a.log"},
       Ymd{1999, 12, 1},
       Ymd{1999, 12, 31},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options), std::nullopt);
    EXPECT_EQ(Bound(options.range.from), c.from);
    EXPECT_EQ(Bound(options.range.until), c.until);
    EXPECT_EQ(options.range.with_year, c.with_year);
    EXPECT_EQ(options.logs, std::vector<std::string>{"a.log"});
  }
}

TEST(ParseOptionsTest, DateRangeErrors) {
  const std::string short_forms = " (TT.MM.)";
  const std::string all_forms = " (TT.MM., TT.MM.JJJJ oder JJJJ-MM-TT)";
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--von", "31.02.", "a.log"},
       "durvo2: den 31.02. gibt es nicht (--von)"},
      {{"--bis", "31.04", "a.log"}, "durvo2: den 31.04. gibt es nicht (--bis)"},
      {{"--von", "00.01.", "a.log"},
       "durvo2: den 00.01. gibt es nicht (--von)"},
      {{"--von", "01.13.", "a.log"},
       "durvo2: den 01.13. gibt es nicht (--von)"},
      {{"--von", "01.00.", "a.log"},
       "durvo2: den 01.00. gibt es nicht (--von)"},
      // No 29 February in the --jahr year, wherever --jahr stands.
      {{"--jahr", "1999", "--von", "29.02.", "a.log"},
       "durvo2: den 29.02.1999 gibt es nicht (--von)"},
      {{"--bis", "29.02.", "a.log", "--jahr", "1999"},
       "durvo2: den 29.02.1999 gibt es nicht (--bis)"},
      {{"--jahr", "1996", "--bis", "2001-02-29", "a.log"},
       "durvo2: den 29.02.2001 gibt es nicht (--bis)"},
      // A year needs --jahr.
      {{"--von", "01.02.1999", "a.log"},
       "durvo2: ein Datum mit Jahr braucht --jahr (--von 01.02.1999)"},
      {{"--bis", "1999-02-01", "a.log"},
       "durvo2: ein Datum mit Jahr braucht --jahr (--bis 1999-02-01)"},
      {{"--bis", "01.02.", "--von", "15.02.", "a.log"},
       "durvo2: --bis 01.02. liegt vor --von 15.02."},
      {{"--jahr", "1999", "--von", "01.12.1999", "--bis", "31.01.", "a.log"},
       "durvo2: --bis 31.01. liegt vor --von 01.12.1999"},
      {{"--jahr", "1999", "--von", "2000-01-01", "--bis", "31.12.1999",
        "a.log"},
       "durvo2: --bis 31.12.1999 liegt vor --von 2000-01-01"},
      // Forms it does not take.
      {{"--von", "123.2.", "a.log"},
       "durvo2: ungueltiges Datum '123.2.' fuer --von" + short_forms},
      {{"--von", "01.02.99", "a.log"},
       "durvo2: ungueltiges Datum '01.02.99' fuer --von" + short_forms},
      {{"--von", "01/02", "a.log"},
       "durvo2: ungueltiges Datum '01/02' fuer --von" + short_forms},
      {{"--bis", "0102", "a.log"},
       "durvo2: ungueltiges Datum '0102' fuer --bis" + short_forms},
      {{"--bis", "", "a.log"},
       "durvo2: ungueltiges Datum '' fuer --bis" + short_forms},
      {{"--von", "01.02..", "a.log"},
       "durvo2: ungueltiges Datum '01.02..' fuer --von" + short_forms},
      {{"--jahr", "1999", "--von", "1.2.99", "a.log"},
       "durvo2: ungueltiges Datum '1.2.99' fuer --von" + all_forms},
      {{"--jahr", "1999", "--von", "99-02-01", "a.log"},
       "durvo2: ungueltiges Datum '99-02-01' fuer --von" + all_forms},
      {{"--jahr", "1999", "--von", "1999-2-1", "a.log"},
       "durvo2: ungueltiges Datum '1999-2-1' fuer --von" + all_forms},
      // The years a date may name are those of --jahr.
      {{"--jahr", "1999", "--von", "01.01.1969", "a.log"},
       "durvo2: ungueltiges Datum '01.01.1969' fuer --von" + all_forms},
      {{"--jahr", "1999", "--bis", "2100-01-01", "a.log"},
       "durvo2: ungueltiges Datum '2100-01-01' fuer --bis" + all_forms},
      // More digits than the fields take, some beyond any integer.
      {{"--von", "1234567890123", "a.log"},
       "durvo2: ungueltiges Datum '1234567890123' fuer --von" + short_forms},
      {{"--jahr", "1999", "--von", "01.02.99999999999999999999", "a.log"},
       "durvo2: ungueltiges Datum '01.02.99999999999999999999' fuer --von" +
           all_forms},
      {{"--jahr", "1999", "--bis", "12345678901234-02-01", "a.log"},
       "durvo2: ungueltiges Datum '12345678901234-02-01' fuer --bis" +
           all_forms},
      {{"--von"}, "durvo2: --von braucht einen Wert (Hilfe: durvo2 --help)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(Parse(c.arguments, options), c.error);
  }
}

// An unknown option is named, with the known ones a slip of one or two
// letters away from it: a letter put in, left out, changed, or two swapped.
TEST(ParseOptionsTest, UnknownOptionIsNamedWithTheNearestKnownOne) {
  const struct {
    std::string bad;
    std::string guess;  // what follows the option's name
  } cases[] = {
      {"-x", ""},
      {"-hV", ""},
      {"---", ""},
      {"--quite", "; meinten Sie --quiet?"},
      {"--jarh", "; meinten Sie --jahr?"},
      {"--jarh=1995", "; meinten Sie --jahr?"},
      {"--yaer", "; meinten Sie --year?"},
      {"-jahr", "; meinten Sie --jahr?"},
      {"--Help", "; meinten Sie --help?"},
      {"--helpme", "; meinten Sie --help?"},
      {"--sumary", "; meinten Sie --summary?"},
      {"--colour=never", "; meinten Sie --color?"},
      {"--cvs", "; meinten Sie --csv?"},
      {"--xls", "; meinten Sie --xlsx?"},
      {"--tarifs", "; meinten Sie --tarif oder --tarife?"},
      {"--tarif-zeige", "; meinten Sie --tarif-zeigen?"},
      // Three letters or four: one slip at most, or every short option
      // would be a guess.
      {"--jr", ""},
      {"--vn", "; meinten Sie --von?"},
      {"--xy", ""},
      {"--monthly", "; meinten Sie --month?"},
      {"--monthlyx", ""},
      {"--" + std::string(300, 'j'), ""},
      // A known flag given a value needs no guess.
      {"--help=1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad);
    Options options;
    const std::vector<std::string> arguments = {c.bad, "mailer.log"};
    const auto error = Parse(arguments, options);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "durvo2: unbekannte Option '" + c.bad + "'" + c.guess +
                          " (Hilfe: durvo2 --help)");
  }
}

}  // namespace
}  // namespace durvo
