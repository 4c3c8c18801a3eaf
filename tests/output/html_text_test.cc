#include "output/html_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "output/svg_chart.h"

namespace durvo {
namespace {

TEST(HtmlTextTest, NothingFromALogOrAPathCanOpenMarkup) {
  const struct {
    std::string (*convert)(std::string_view);
    std::string input;
    std::string shown;
  } cases[] = {
      {Escaped, "<script>alert('x')</script> & \"",
       "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;"},
      // Log bytes are code page 437: 0x84 is the a-umlaut, a control byte
      // its glyph; nothing stays a byte that is no UTF-8.
      {LogText, "M\x84nchen <&>", "M\xC3\xA4nchen &lt;&amp;&gt;"},
      {LogText, std::string("\x1b[2J", 4), "\xE2\x86\x90[2J"},
      // A path stays as it was given where it is UTF-8; anything else, and
      // control bytes, become U+FFFD.
      {ForeignText, "logs/M\xC3\xBCnchen.log", "logs/M\xC3\xBCnchen.log"},
      {ForeignText, "logs/M\xFCnchen.log", "logs/M\xEF\xBF\xBDnchen.log"},
      {ForeignText,
       "a\xC0\xAF"
       "b",
       "a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},  // overlong
      {ForeignText, "a\xED\xA0\x80", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {ForeignText, "\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short
      {ForeignText, std::string("x\ny\0", 4), "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
      {ForeignText, "<b>", "&lt;b&gt;"},
      // DEL and the C1 controls, as bytes and in UTF-8, are no text either.
      {ForeignText, "a\x7F" "b", "a\xEF\xBF\xBD" "b"},
      {ForeignText, "a\xC2\x9B" "b", "a\xEF\xBF\xBD" "b"},
      {ForeignText, "a\xC2\xA0" "b", "a\xC2\xA0" "b"},  // no-break space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.convert(c.input), c.shown);
  }
}

TEST(HtmlTextTest, AmountsWithADecimalComma) {
  EXPECT_EQ(GermanAmount(116.76), "116,76");
  EXPECT_EQ(GermanAmount(0), "0,00");
  EXPECT_EQ(GermanAmount(0.125), "0,13");  // rounded like every amount
  EXPECT_EQ(GermanAmount(1234.5), "1234,50");
}

TEST(LinearScaleTest, RoundTicksFromZeroToAtLeastTheLargest) {
  const struct {
    double largest;
    std::vector<double> ticks;
  } cases[] = {
      {96.0, {0, 20, 40, 60, 80, 100}},
      {39.84, {0, 10, 20, 30, 40}},
      {0.12, {0, 0.05, 0.1, 0.15}},
      {1, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {2078.04, {0, 500, 1000, 1500, 2000, 2500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.largest);
    const LinearScale scale(c.largest, 500);
    const std::vector<double> ticks = scale.Ticks();
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
    }
    EXPECT_GE(scale.max(), c.largest);
    EXPECT_DOUBLE_EQ(scale.Map(scale.max()), 500);
    EXPECT_DOUBLE_EQ(scale.Map(0), 0);
  }
  // Nothing to show: a scale that maps everything to nothing, no NaN.
  const LinearScale empty(0, 500);
  EXPECT_EQ(empty.Map(0), 0);
}

// The bars' lengths, in the order of the rows.
std::vector<double> BarLengths(const std::string& svg) {
  static const std::regex kBar(
      "<rect x=\"[0-9.]+\" y=\"[0-9.]+\" "
      "width=\"([0-9.]+)\" height=\"16\">");
  std::vector<double> lengths;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kBar);
       it != std::sregex_iterator(); ++it) {
    lengths.push_back(std::stod((*it)[1]));
  }
  return lengths;
}

// A month of a few pfennigs beside one of hundreds of marks still shows a
// bar; a month of nothing shows none.
TEST(HorizontalBarsTest, AnyCostShowsABar) {
  const Bar bars[] = {{"Jan", 2078.04, "2078,04 DM"},
                      {"Feb", 0.12, "0,12 DM"},
                      {"Mär", 0, "0,00 DM"}};
  const std::vector<double> lengths =
      BarLengths(HorizontalBars({"m", "t", "DM", "Monat"}, bars));
  ASSERT_EQ(lengths.size(), 3u);
  EXPECT_GT(lengths[0], 400);
  EXPECT_GE(lengths[1], 1.5);
  EXPECT_LT(lengths[1], 2);
  EXPECT_EQ(lengths[2], 0);
}

}  // namespace
}  // namespace durvo
