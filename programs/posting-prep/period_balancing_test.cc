/*
 * Checks which sums a transaction reaches, which dates are refused, and the exact text and order
 * of the out-of-balance blocks. Most tests start from april86, add a few transactions and then
 * read the sums or the blocks. With its year end of 12/31/86, end 1 is 841231, end 13 is 851231
 * and end 16 is 860331, and the expected period numbers follow from these.
 */
#include "programs/posting-prep/period_balancing.h"

#include <gtest/gtest.h>

namespace gl::postingprep {
namespace {

// Fiscal year end 12/31/86, period 4, prior-period journal "PP".
PeriodBalancing april86() {
  return startPeriodBalancing("123186", 4, "PP");
}

TEST(AssignTransaction, PriorPeriodAndPriorYearRanges) {
  struct Case {
    const char* journal;
    const char* date;
    bool valid;
    int period;  // k that receives the amount; 0 for the current sums
  };
  const Case cases[] = {
      {"PP", "860315", true, 15},  // period 3 of the year, before period 4
      {"PP", "860331", true, 15},  // end of period 3 is inside
      {"PP", "860201", true, 14}, {"PP", "860415", false, 0},  // the current period itself
      {"PP", "851231", false, 0},                              // end of the prior year is outside
      {"PY", "850615", true, 6},                               // after 05/31/85 up to 06/30/85
      {"PY", "850101", true, 1},  {"PY", "851231", true, 12},
      {"PY", "841231", false, 0},  // end of the year before is outside
      {"PY", "860101", false, 0},  // the current fiscal year
      {"GJ", "991231", true, 0},   // any other journal: the current sums
  };
  for (const Case& c : cases) {
    // Sums accumulate, so each case needs its own empty balancing.
    PeriodBalancing b = april86();
    EXPECT_EQ(assignTransaction(b, c.journal, c.date, 25.0), c.valid) << c.journal << c.date;
    // Looks at all 24 periods, so an amount added to a wrong or second period fails too, as does a
    // refused entry that was added anyway.
    for (int k = 1; k <= 24; ++k)
      EXPECT_EQ(b.debit[static_cast<size_t>(k)], c.valid && k == c.period ? 25.0 : 0.0)
          << c.journal << c.date << " k=" << k;
    // Period 0 stands for refused entries as well as current ones; valid tells them apart.
    EXPECT_EQ(b.currentDebit, c.valid && c.period == 0 ? 25.0 : 0.0) << c.journal << c.date;
  }
}

TEST(AssignTransaction, CreditsAndDebitsGoToTheirOwnSums) {
  PeriodBalancing b = april86();
  // All three dates lie after 850531 and up to 850630, so they share index 6, and the debit must
  // stay 100.00 and not be netted to 60.00.
  assignTransaction(b, "PY", "850615", 100.0);
  assignTransaction(b, "PY", "850620", -40.0);
  assignTransaction(b, "PY", "850625", 0.0);  // zero counts as a debit
  assignTransaction(b, "GJ", "860410", -7.5);
  assignTransaction(b, "GJ", "860411", 7.5);
  EXPECT_EQ(b.debit[6], 100.0);
  EXPECT_EQ(b.credit[6], -40.0);
  EXPECT_EQ(b.currentDebit, 7.5);
  EXPECT_EQ(b.currentCredit, -7.5);
}

TEST(AssignTransaction, PeriodThirteenCountsAsTwelveAndPeriodOneTakesNoPriorEntries) {
  PeriodBalancing thirteen = startPeriodBalancing("123186", 13, "PP");
  // Period 12 takes prior entries up to end 24, 861130. 861115 lies after end 23 (861031) and goes
  // to index 23, while 861215 is beyond the limit and is refused.
  EXPECT_TRUE(assignTransaction(thirteen, "PP", "861115", 1.0));
  EXPECT_EQ(thirteen.debit[23], 1.0);
  EXPECT_FALSE(assignTransaction(thirteen, "PP", "861215", 1.0));

  PeriodBalancing first = startPeriodBalancing("123186", 1, "PP");
  // In period 1 the range starts and stops at 851231: the first date is after it, the second is
  // not past the start.
  EXPECT_FALSE(assignTransaction(first, "PP", "860115", 1.0));
  EXPECT_FALSE(assignTransaction(first, "PP", "851231", 1.0));
}

TEST(OutOfBalanceBlocks, PriorPeriodPriorYearAndCurrentInThatOrder) {
  PeriodBalancing b = april86();
  // Added in a different order from the expected blocks, so the test shows that the order comes
  // from the periods and not from the input.
  assignTransaction(b, "GJ", "860410", -12.34);
  assignTransaction(b, "PY", "850615", 100.0);
  assignTransaction(b, "PY", "850616", -40.0);
  // The third decimal is there to test rounding: the debit line shows 1,234,567.89.
  assignTransaction(b, "PP", "860210", 1234567.891);  // period 2 of the year
  // Cancels with the next entry, so period 3 has activity but gives no block.
  assignTransaction(b, "PP", "860310", 50.0);         // period 3, balanced
  assignTransaction(b, "PP", "860311", -50.0);
  const std::vector<BalancingBlock> expected{
      {"Prior Period No. 2   Out of Balance    Period Ending  01/31/86 ",
       "                    Debits  =      1,234,567.89",
       "                    Credits =              0.00"},
      {"Prior Year No. 6   Out of Balance    Period Ending  05/31/85 ",
       "                    Debits  =            100.00",
       "                    Credits =            -40.00"},
      {"Current Period Out of Balance", "                    Debits  =              0.00",
       "                    Credits =            -12.34"},
  };
  EXPECT_EQ(outOfBalanceBlocks(b), expected);
}

TEST(OutOfBalanceBlocks, DifferencesBelowHalfACentBalance) {
  PeriodBalancing b = april86();
  // 0.004 is under the limit of 0.005; the 0.002 added below brings the same sum to 0.006 and over
  // it.
  assignTransaction(b, "GJ", "860410", 0.004);
  EXPECT_TRUE(outOfBalanceBlocks(b).empty());
  assignTransaction(b, "GJ", "860410", 0.002);
  EXPECT_EQ(outOfBalanceBlocks(b).size(), 1u);
}

TEST(OutOfBalanceBlocks, MonthEndYearEndingInJune) {
  PeriodBalancing b = startPeriodBalancing("063086", 12, "PP");
  // The year ends on the 30th, yet May and January end on the 31st: the table holds true month
  // ends, not the same day of each month.
  EXPECT_EQ(b.ends[24], "860531");
  EXPECT_EQ(b.ends[20], "860131");
  // After end 20 (860131) and before the end of February, so index 20, printed as No. 8.
  EXPECT_TRUE(assignTransaction(b, "PP", "860215", 10.0));
  // The size must hold before the first block is read below.
  ASSERT_EQ(outOfBalanceBlocks(b).size(), 1u);
  EXPECT_EQ(outOfBalanceBlocks(b)[0][0],
            "Prior Period No. 8   Out of Balance    Period Ending  01/31/86 ");
}

TEST(BalancingHeading, TwoEmptyLinesTitleRuleAndEmptyLine) {
  EXPECT_EQ(balancingHeadingLines(), (std::vector<std::string>{"", "", " PERIOD BALANCING ERRORS",
                                                               std::string(79, '-'), ""}));
}

}  // namespace
}  // namespace gl::postingprep
