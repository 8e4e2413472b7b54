/*
 * Pins down the date routines with literal inputs and results. The period table is checked at its
 * ends, at year changes and around February. The three date checks get separate case tables
 * because they disagree on some dates: 31 February passes checkDate but not isCalendarDate.
 */
#include "ledgerlib/dates.h"

#include <gtest/gtest.h>

namespace gl {
namespace {

TEST(BuildPeriodEnds, MonthEndFiscalYear) {
  const PeriodEnds ends = buildPeriodEnds("123185");
  // Index 13 lies twelve months before index 25 and index 1 twenty-four. Both Februaries end on
  // the 29th, although 1985 is no leap year.
  const std::pair<int, const char*> expected[] = {
      {25, "851231"}, {24, "851130"}, {23, "851031"}, {22, "850930"}, {16, "850331"},
      {15, "850229"}, {14, "850131"}, {13, "841231"}, {3, "840229"},  {1, "831231"},
  };
  for (auto [k, date] : expected) EXPECT_EQ(ends[static_cast<std::size_t>(k)], date) << k;
}

// Day 15 is neither a month's last day nor beyond one, so neither day adjustment in
// buildPeriodEnds applies.
TEST(BuildPeriodEnds, MidMonthFiscalYearKeepsTheDay) {
  const PeriodEnds ends = buildPeriodEnds("061585");
  for (int k = 1; k <= 25; ++k) EXPECT_EQ(ends[static_cast<std::size_t>(k)].substr(4), "15") << k;
  EXPECT_EQ(ends[25], "850615");
  EXPECT_EQ(ends[13], "840615");
  EXPECT_EQ(ends[15], "840815");
  EXPECT_EQ(ends[1], "830615");
}

TEST(BuildPeriodEnds, YearZeroStepsBackToNinetyNine) {
  // Starting in January of year 0 makes the first step back cross the year, from 00 to 99.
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
  // A year before 30 March the table holds the 31st, because the cut in February turned the 30th
  // into a month end for good.
  EXPECT_EQ(ends[13], "850331");
}

TEST(ToSortableDate, Reorders) {
  EXPECT_EQ(toSortableDate("123185"), "851231");
  EXPECT_EQ(toSortableDate("010200"), "000102");
}

TEST(CheckDate, FirstFailingRule) {
  // The last case breaks all three rules and must report the month, which is tested first.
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

TEST(TransactionDate, ValidDatesFollowTheCharacterRules) {
  struct Case {
    const char* mmddyy;
    bool valid;
  };
  // In "01 186" the day " 1" sorts below "01", and in "0231 8" the year " 8" sorts below "70".
  // "01-586" already fails the character loop, as '-' lies below '0'.
  const Case cases[] = {
      {"011586", true},  {"123171", true},  {"123170", false},  // year must be above 70
      {"003186", false}, {"133186", false}, {" 11586", true},   // month read as a number
      {"010086", false}, {"013286", false}, {"01 186", false},  // day compared as text
      {"0115A6", false}, {"01-586", false}, {"0231 8", false},
  };
  for (const Case& c : cases) EXPECT_EQ(validTransactionDate(c.mmddyy), c.valid) << c.mmddyy;
  EXPECT_EQ(fromSortableDate("860115"), "011586");
}

TEST(CalendarDate, MonthLengthsAndLeapYears) {
  struct Case {
    const char *month, *day, *year;
    bool valid;
  };
  // Year "00" means 2000, a leap year by the 400 rule, while "70" means 1970, which is not.
  const Case cases[] = {
      {"02", "30", "87", false}, {"02", "28", "87", true},  {"02", "29", "87", false},
      {"02", "29", "88", true},  {"02", "29", "00", true},  {"02", "29", "70", false},
      {"12", "31", "99", true},  {"04", "31", "87", false}, {"04", "30", "87", true},
      {"13", "01", "87", false}, {"00", "10", "87", false}, {"01", "00", "87", false},
      {"01", "32", "87", false}, {"07", "04", "69", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isCalendarDate(c.month, c.day, c.year), c.valid)
        << c.month << "/" << c.day << "/" << c.year;
}

TEST(CalendarDate, TwoDigitYearsFrom1970To2069) {
  // 69 and 70 sit on either side of the century switch.
  EXPECT_EQ(fullYear(70), 1970);
  EXPECT_EQ(fullYear(99), 1999);
  EXPECT_EQ(fullYear(0), 2000);
  EXPECT_EQ(fullYear(69), 2069);
  EXPECT_TRUE(isLeapYear(2000));
  EXPECT_FALSE(isLeapYear(1900));
}

}  // namespace
}  // namespace gl
