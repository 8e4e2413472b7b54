#include "ledgerlib/dates.h"

#include <gtest/gtest.h>

namespace gl {
namespace {

TEST(BuildPeriodEnds, MonthEndFiscalYear) {
  const PeriodEnds ends = buildPeriodEnds("123185");
  const std::pair<int, const char*> expected[] = {
      {25, "851231"}, {24, "851130"}, {23, "851031"}, {22, "850930"}, {16, "850331"},
      {15, "850229"}, {14, "850131"}, {13, "841231"}, {3, "840229"},  {1, "831231"},
  };
  for (auto [k, date] : expected) EXPECT_EQ(ends[static_cast<std::size_t>(k)], date) << k;
}

TEST(BuildPeriodEnds, MidMonthFiscalYearKeepsTheDay) {
  const PeriodEnds ends = buildPeriodEnds("061585");
  for (int k = 1; k <= 25; ++k) EXPECT_EQ(ends[static_cast<std::size_t>(k)].substr(4), "15") << k;
  EXPECT_EQ(ends[25], "850615");
  EXPECT_EQ(ends[13], "840615");
  EXPECT_EQ(ends[15], "840815");
  EXPECT_EQ(ends[1], "830615");
}

TEST(BuildPeriodEnds, YearZeroStepsBackToNinetyNine) {
  const PeriodEnds ends = buildPeriodEnds("013100");
  EXPECT_EQ(ends[25], "000131");
  EXPECT_EQ(ends[24], "991231");
  EXPECT_EQ(ends[13], "990131");
  EXPECT_EQ(ends[1], "980131");
}

TEST(BuildPeriodEnds, DayCutToFebruaryBecomesMonthEnds) {
  // The 30th of March is not a month end; February cuts it to the 29th,
  // which is February's end, so the months before take their own ends.
  const PeriodEnds ends = buildPeriodEnds("033086");
  EXPECT_EQ(ends[25], "860330");
  EXPECT_EQ(ends[24], "860229");
  EXPECT_EQ(ends[23], "860131");
  EXPECT_EQ(ends[22], "851231");
  EXPECT_EQ(ends[21], "851130");
  EXPECT_EQ(ends[13], "850331");
}

TEST(ToSortableDate, Reorders) {
  EXPECT_EQ(toSortableDate("123185"), "851231");
  EXPECT_EQ(toSortableDate("010200"), "000102");
}

TEST(CheckDate, FirstFailingRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"123185", ""},
      {"023185", ""},  // no month lengths: February 31 passes
      {"010170", ""},
      {"133185", "Month Range Error"},
      {"003185", "Month Range Error"},
      {"AB0185", "Month Range Error"},
      {"120085", "Day Range Error"},
      {"123285", "Day Range Error"},
      {"123169", "Year Range Error"},
      {"1 0185", ""},  // "1 " reads as 1
      {"133269", "Month Range Error"},
  };
  for (auto [date, message] : cases) EXPECT_EQ(checkDate(date), message) << date;
}

}  // namespace
}  // namespace gl
