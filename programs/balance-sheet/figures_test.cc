/*
 * Checks the balance-sheet arithmetic by feeding hand-made records and amounts straight to the
 * functions. The distribution tests keep the order the class needs: accounts, settle, then shares.
 * Subtotals, nets and shares are compared with EXPECT_DOUBLE_EQ, since their sums may differ in
 * the last bits.
 */
#include "programs/balance-sheet/figures.h"

#include <gtest/gtest.h>

namespace gl::balancesheet {
namespace {

TEST(BalanceSource, PeriodZeroAndThisYearsOpenPeriodGiveTheCurrentBalances) {
  struct Case {
    int flag, period, companyPeriod;
    BalanceSource source;
  };
  // Flag 1 takes last year even when the period equals the company's (1, 4, 4). Periods 14 and -1
  // give the current balances before the flag is looked at, and flag 7 counts as this year.
  const Case cases[] = {
      {0, 0, 4, BalanceSource::current},   {1, 0, 4, BalanceSource::current},
      {0, 3, 4, BalanceSource::thisYear},  {0, 4, 4, BalanceSource::current},
      {1, 4, 4, BalanceSource::lastYear},  {1, 12, 4, BalanceSource::lastYear},
      {0, 13, 4, BalanceSource::thisYear}, {0, 14, 4, BalanceSource::current},
      {1, -1, 4, BalanceSource::current},  {7, 3, 4, BalanceSource::thisYear},
  };
  for (const Case& c : cases)
    EXPECT_EQ(settleBalanceSource(c.flag, c.period, c.companyPeriod), c.source)
        << c.flag << " " << c.period << " " << c.companyPeriod;
}

TEST(BalanceOf, ChartAmountOrHistoryPeriod) {
  files::ChartRecord cash;
  cash.type = 1;
  cash.amount = {1500.25, 1, 2, 3, 4};
  files::HistoryRecord history;
  history.period[2] = 1200.5;
  // Index 12 holds period 13, since periods count from 1 and the array from 0.
  history.period[12] = 99;

  EXPECT_EQ(balanceOf(cash, history, BalanceSource::current, 3), 1500.25);
  EXPECT_EQ(balanceOf(cash, history, BalanceSource::thisYear, 3), 1200.5);
  EXPECT_EQ(balanceOf(cash, history, BalanceSource::lastYear, 13), 99);

  files::ChartRecord subtotal = cash;
  subtotal.type = 13;
  EXPECT_EQ(balanceOf(subtotal, history, BalanceSource::current, 3), 0);
  files::ChartRecord posting = cash;
  posting.type = 21;
  EXPECT_EQ(balanceOf(posting, history, BalanceSource::current, 3), 1500.25);
}

TEST(Subtotal, SumsRoundedEntriesOfTheRange) {
  LineTable t(1);
  const auto enter = [&](int account, double amount) { t.enterAccount(account, {&amount, 1}); };
  const auto append = [&](int account, double amount) { t.append(account, {&amount, 1}); };
  // Rounding each record alone would give 100.00 + 200.00 = 300.00, so the expected 300.01 shows
  // that the two are summed first.
  enter(1010, 100.004);
  enter(1010, 200.004);  // a sub-account of 1010: 300.008, rounded once
  enter(1020, 50);
  append(1090, 350);  // a type-24 subtotal
  enter(1100, 7);

  EXPECT_DOUBLE_EQ(subtotalOf(t, 1000, 1099), 300.01 + 50 + 350);
  EXPECT_DOUBLE_EQ(subtotalOf(t, 1015, 1099), 50 + 350);
  EXPECT_DOUBLE_EQ(subtotalOf(t, 1090, 1090), 350);
  EXPECT_DOUBLE_EQ(subtotalOf(t, 1010.5, 1100), 50 + 350 + 7);
  EXPECT_DOUBLE_EQ(subtotalOf(t, 2000, 2999), 0);
  // The bounds are clamped to 1e9 and -1e9, a reversed range that matches no entry.
  EXPECT_DOUBLE_EQ(subtotalOf(t, 1e12, -1e12), 0);
  EXPECT_DOUBLE_EQ(subtotalOf(LineTable(1), 0, 9999), 0);
}

TEST(RecentBalances, ContraNetIsTheOldestTwoOfTheLastThree) {
  RecentBalances r;
  // Four shifts push the 5 out and leave 100000, -30000 and 0, so the net is 100000 - 30000.
  r.shift(5);
  r.shift(100000);
  r.shift(-30000);
  r.shift(0);  // the record after the contra account
  EXPECT_DOUBLE_EQ(r.contraNet(), 70000);
}

TEST(EarningsDistribution, SharesAddUpToTheNetAndTheLastTakesTheRemainder) {
  EarningsDistribution d;
  d.addAccount(1500.01, 1);
  d.addAccount(-300, 4);
  d.addAccount(-100, 7);
  d.addAccount(-100, 7);
  d.addAccount(0.0, 6);
  d.settle();
  EXPECT_EQ(d.retainedCount(), 2);
  EXPECT_DOUBLE_EQ(d.net(), 1000.01);
  const double first = d.nextShare(60);
  const double second = d.nextShare(40);
  EXPECT_DOUBLE_EQ(first, -600.01);  // R(-600.006)
  EXPECT_DOUBLE_EQ(second, -400.00);
  EXPECT_DOUBLE_EQ(first + second, -1000.01);
}

TEST(EarningsDistribution, ALossIsSharedAsDebits) {
  EarningsDistribution d;
  // A negative net gives sign 1, so the shares come out positive: 33.3333 percent of 333.33 is
  // about 111.1099, rounded to 111.11.
  d.addAccount(-333.33, 6);
  d.addAccount(0, 7);
  d.addAccount(0, 7);
  d.addAccount(0, 7);
  d.settle();
  EXPECT_DOUBLE_EQ(d.net(), 333.33);
  EXPECT_DOUBLE_EQ(d.nextShare(33.3333), 111.11);
  EXPECT_DOUBLE_EQ(d.nextShare(33.3333), 111.11);
  EXPECT_DOUBLE_EQ(d.nextShare(33.3333), 111.11);  // the remainder 111.11
}

}  // namespace
}  // namespace gl::balancesheet
