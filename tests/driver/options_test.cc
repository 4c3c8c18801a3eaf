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
