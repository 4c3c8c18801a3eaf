#include "driver/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace durvo {
namespace {

TEST(ParseOptionsTest, OptionsComeBeforeTheLog) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
    bool version;
    std::vector<std::string> operands;
  };
  const Case cases[] = {
      {{}, false, false, {}},
      {{"mailer.log"}, false, false, {"mailer.log"}},
      {{"mailer.log", "more", "args"}, false, false, {"mailer.log", "more", "args"}},
      {{"--help"}, true, false, {}},
      {{"-h"}, true, false, {}},
      {{"--version"}, false, true, {}},
      {{"-V"}, false, true, {}},
      {{"-V", "-h", "mailer.log"}, true, true, {"mailer.log"}},
      // After the log, arguments are left alone, options or not.
      {{"mailer.log", "--help"}, false, false, {"mailer.log", "--help"}},
      // "--" ends the options: a log may be named like one.
      {{"--", "-x"}, false, false, {"-x"}},
      {{"--", "--help"}, false, false, {"--help"}},
      {{"-h", "--", "--"}, true, false, {"--"}},
      // A lone "-" names a file.
      {{"-"}, false, false, {"-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(ParseOptions(c.arguments, options), std::nullopt);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.version, c.version);
    EXPECT_EQ(options.operands, c.operands);
  }
}

TEST(ParseOptionsTest, MonthCsvAndSummary) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<unsigned> month;
    std::optional<std::string> csv_path;
    bool summary;
    std::vector<std::string> operands;
  };
  const Case cases[] = {
      {{"--month", "Jan", "x.log"}, 1u, {}, false, {"x.log"}},
      {{"--month=Dec", "x.log"}, 12u, {}, false, {"x.log"}},
      {{"--month", "7", "x.log"}, 7u, {}, false, {"x.log"}},
      {{"--csv", "out.csv", "--summary", "x.log"}, {}, "out.csv", true,
       {"x.log"}},
      {{"--csv=-x.csv", "x.log"}, {}, "-x.csv", false, {"x.log"}},
      // An option's value may look like an option.
      {{"--csv", "--summary", "x.log"}, {}, "--summary", false, {"x.log"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(ParseOptions(c.arguments, options), std::nullopt);
    EXPECT_EQ(options.month, c.month);
    EXPECT_EQ(options.csv_path, c.csv_path);
    EXPECT_EQ(options.summary, c.summary);
    EXPECT_EQ(options.operands, c.operands);
  }
}

TEST(ParseOptionsTest, BadOptionValues) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--month", "jan", "x.log"},
       "durvo2: ungueltiger Monat 'jan' fuer --month (Jan ... Dec oder 1 ... "
       "12)"},
      {{"--month", "07", "x.log"},
       "durvo2: ungueltiger Monat '07' fuer --month (Jan ... Dec oder 1 ... "
       "12)"},
      {{"--month"}, "durvo2: --month braucht einen Wert (Hilfe: durvo2 --help)"},
      {{"--csv="}, "durvo2: --csv braucht einen Dateinamen"},
      {{"--help=1"}, "durvo2: unbekannte Option '--help=1' (Hilfe: durvo2 --help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Options options;
    EXPECT_EQ(ParseOptions(c.arguments, options), c.error);
  }
}

TEST(ParseOptionsTest, UnknownOptionIsNamedInOneGermanLine) {
  for (const std::string bad : {"-x", "--helpme", "--Help", "-hV", "---"}) {
    Options options;
    const std::vector<std::string> arguments = {bad, "mailer.log"};
    const auto error = ParseOptions(arguments, options);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_EQ(*error,
              "durvo2: unbekannte Option '" + bad + "' (Hilfe: durvo2 --help)");
  }
}

}  // namespace
}  // namespace durvo
