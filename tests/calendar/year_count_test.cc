#include "calendar/year_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/dates.h"

namespace durvo {
namespace {

using testing::Date;

TEST(YearCountTest, YearsOfSuccessiveDates) {
  const struct {
    const char* name;
    std::vector<std::string> dates;
    std::vector<int> years;
  } cases[] = {
      {"the first date is in the year given", {"15 Mar"}, {1996}},
      {"December, then January", {"31 Dec", "01 Jan"}, {1996, 1997}},
      // Half a year back: a new year rather than a log out of order.
      {"July, then January", {"10 Jul", "10 Jan"}, {1996, 1997}},
      {"August, then March", {"10 Aug", "10 Mar"}, {1996, 1996}},
      {"a few days back", {"07 Jan", "05 Jan"}, {1996, 1996}},
      {"forward through the year",
       {"02 Jan", "29 Feb", "30 Jun", "31 Dec"},
       {1996, 1996, 1996, 1996}},
      {"two year ends",
       {"20 Dec", "02 Jan", "15 Jun", "24 Dec", "03 Jan"},
       {1996, 1997, 1997, 1997, 1998}},
      // A garbled month neither turns the year nor stands for a month: the
      // January after it is still compared with the December before it.
      {"a garbled month between December and January",
       {"31 Dec", "01 Foo", "01 Jan"},
       {1996, 1996, 1997}},
      {"a garbled month first",
       {"01 jan", "31 Dec", "01 Jan"},
       {1996, 1996, 1997}},
      {"a blank date", {"", "01 Jan"}, {1996, 1996}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YearCount count(1996);
    std::vector<int> years;
    for (const std::string& date : c.dates) {
      years.push_back(count.YearOf(Date(date)));
    }
    EXPECT_EQ(years, c.years);
    EXPECT_EQ(count.year(), c.years.back());
  }
}

}  // namespace
}  // namespace durvo
