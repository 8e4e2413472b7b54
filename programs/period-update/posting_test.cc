/*
 * Checks the posting arithmetic through tables of cases, with no files or screens involved. One
 * test covers the period an entry date falls in, one the account types, and one the amounts and
 * history range a posting yields. The period cases share one set of period ends; the posting cases
 * pass their period in directly, so a failure there does not come from the date handling.
 */
#include "programs/period-update/posting.h"

#include <gtest/gtest.h>

namespace gl::periodupdate {
namespace {

using J = LateJournal;
using K = AccountKind;

// Fiscal year end 12/31/86: this year's periods end 01/31/86 ... 12/31/86,
// the prior year's 01/31/85 ... 12/31/85.
const PeriodEnds ends = buildPeriodEnds("123186");

// The dates sit on the edges where a period starts or ends, since an error of one day or one
// period shows up there first.
TEST(EntryPeriod, EachJournalPostsOnlyToItsOwnPeriods) {
  struct Case {
    J journal;
    int currentPeriod;
    const char* date;
    std::optional<int> period;
  };
  // 851231 is the last day of the prior year's period 12, so "PY" takes it as 12, while the
  // prior-period journal gets 12 - 12 = 0 and leaves it. A blank date and one beyond the known
  // period ends must give no period.
  const Case cases[] = {
      {J::priorPeriod, 4, "860101", 1},   {J::priorPeriod, 4, "860131", 1},
      {J::priorPeriod, 4, "860201", 2},   {J::priorPeriod, 4, "860331", 3},
      {J::priorPeriod, 4, "860401", {}},  // the current period is not a prior one
      {J::priorPeriod, 4, "851231", {}},  // the prior year belongs to "PY"
      {J::priorPeriod, 1, "860115", {}},  // period 1 has no prior periods
      {J::priorPeriod, 12, "861130", 11}, {J::priorPeriod, 0, "860115", {}},
      {J::priorYear, 4, "850101", 1},     {J::priorYear, 4, "850615", 6},
      {J::priorYear, 4, "851231", 12},    {J::priorYear, 4, "841231", {}},  // two years back
      {J::priorYear, 4, "860101", {}},                                      // this year
      {J::priorYear, 4, "      ", {}},    {J::priorYear, 4, "991231", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(entryPeriod(ends, c.currentPeriod, c.journal, c.date), c.period)
        << c.date << " cp " << c.currentPeriod;
}

// Besides the accepted types, this tries their neighbours 0, 11, 20 and 23, so that a range
// widened by one is caught.
TEST(AccountKind, PostingTypes) {
  for (int type : {1, 2, 3, 4, 5, 6, 7, 21}) EXPECT_EQ(accountKind(type), K::balanceSheet) << type;
  for (int type : {8, 9, 10, 22}) EXPECT_EQ(accountKind(type), K::incomeStatement) << type;
  for (int type : {0, -1, 11, 19, 20, 23, 25, 99})
    EXPECT_EQ(accountKind(type), K::notPosted) << type;
}

// The table of amounts by account type, with cp = 4.
TEST(PostingOf, AmountsByAccountTypeAndJournal) {
  // The fields from chart on are the expected results; those from journal to amount are the
  // inputs.
  struct Case {
    const char* what;
    J journal;
    K kind;
    int period;
    double amount;
    std::array<double, 5> chart;
    int firstPeriod, lastPeriod;
    bool earnings;
  };
  // The two balance sheet debits differ only in period: 3 is cp - 1 and also reaches amount 4,
  // while 1 does not but carries through period 3.
  const Case cases[] = {
      {"balance sheet debit of period cp - 1",
       J::priorPeriod,
       K::balanceSheet,
       3,
       100,
       {100, 100, 0, 100, 0},
       3,
       3,
       false},
      {"balance sheet credit of period cp - 1",
       J::priorPeriod,
       K::balanceSheet,
       3,
       -40,
       {-40, 0, -40, 0, -40},
       3,
       3,
       false},
      {"balance sheet debit of an earlier period",
       J::priorPeriod,
       K::balanceSheet,
       1,
       100,
       {100, 100, 0, 0, 0},
       1,
       3,
       false},
      {"a zero amount counts as a credit",
       J::priorPeriod,
       K::balanceSheet,
       3,
       0,
       {0, 0, 0, 0, 0},
       3,
       3,
       false},
      {"income of period cp - 1",
       J::priorPeriod,
       K::incomeStatement,
       3,
       -250,
       {-250, -250, 0, 0, 0},
       3,
       3,
       false},
      {"income of an earlier period",
       J::priorPeriod,
       K::incomeStatement,
       2,
       -250,
       {0, -250, 0, 0, 0},
       2,
       2,
       false},
      {"prior year balance sheet",
       J::priorYear,
       K::balanceSheet,
       6,
       75,
       {75, 0, 0, 0, 0},
       6,
       12,
       false},
      {"prior year income", J::priorYear, K::incomeStatement, 6, 300, {0, 0, 0, 0, 0}, 6, 6, true},
  };
  for (const Case& c : cases) {
    const Posting p = postingOf(c.journal, c.kind, c.period, 4, c.amount);
    // Exact comparison of doubles holds here because the amounts are whole numbers added once to
    // zero.
    EXPECT_EQ(p.chart, c.chart) << c.what;
    EXPECT_EQ(p.firstPeriod, c.firstPeriod) << c.what;
    EXPECT_EQ(p.lastPeriod, c.lastPeriod) << c.what;
    EXPECT_EQ(p.earnings, c.earnings) << c.what;
  }
}

}  // namespace
}  // namespace gl::periodupdate
