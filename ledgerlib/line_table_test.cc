#include "ledgerlib/line_table.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace gl {
namespace {

using Figures = std::vector<double>;

TEST(LineTable, SubAccountsOfOneAccountShareAnEntry) {
  LineTable table(2);
  table.enterAccount(4010, Figures{100, 1000});
  table.enterAccount(4010, Figures{50, 500});
  table.enterAccount(4020, Figures{7, 70});
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.account(0), 4010);
  EXPECT_EQ(Figures(table.figures(0).begin(), table.figures(0).end()), (Figures{150, 1500}));
  EXPECT_EQ(table.rangeSum(4000, 4010), (Figures{150, 1500}));
}

TEST(LineTable, RangeSums) {
  LineTable table(1);
  for (int account : {4010, 4100, 4200, 5110, 6010, 6020})
    table.enterAccount(account, Figures{static_cast<double>(account)});
  const struct {
    int first, last;
    double sum;
  } cases[] = {
      {4000, 4480, 4010 + 4100 + 4200},
      {4100, 4100, 4100},
      {4101, 4199, 0},  // between entries
      {1000, 3999, 0},  // before the first
      {7000, 7480, 0},  // after the last
      {4000, 9999, 4010 + 4100 + 4200 + 5110 + 6010 + 6020},
      {6020, 6020, 6020},  // the last entry alone
      {4010, 4010, 4010},  // the first entry alone
      {6480, 6000, 0},     // a range whose end is below its start
  };
  for (const auto& c : cases)
    EXPECT_EQ(table.rangeSum(c.first, c.last), (Figures{c.sum})) << c.first << "-" << c.last;
}

TEST(LineTable, AnAppendedSubtotalCountsAgainInALaterRange) {
  LineTable table(2);
  table.enterAccount(6010, Figures{10, 100});
  table.enterAccount(6020, Figures{20, 200});
  const Figures subtotal = table.rangeSum(6000, 6480);
  table.append(6490, subtotal);
  table.enterAccount(7010, Figures{1, 1});
  // 6000-7490 covers the accounts and the subtotal of them: counted twice.
  EXPECT_EQ(table.rangeSum(6000, 7490), (Figures{61, 601}));
  // A subtotal is a new entry even when the account number repeats.
  table.append(7010, Figures{5, 5});
  EXPECT_EQ(table.size(), 5u);
}

TEST(LineTable, EmptyAndClearedTablesSumToZero) {
  LineTable table(4);
  EXPECT_EQ(table.rangeSum(0, 9999), Figures(4, 0.0));
  table.enterAccount(100, Figures{1, 2, 3, 4});
  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.rangeSum(0, 9999), Figures(4, 0.0));
  // Short figure lists leave the other figures at 0.
  table.enterAccount(100, Figures{1});
  EXPECT_EQ(table.rangeSum(0, 9999), (Figures{1, 0, 0, 0}));
}

// The halving search finds the start of every range of a sorted table of
// any length: the sums agree with a plain scan of the whole table.
TEST(LineTable, RangeSumsAgreeWithAPlainScan) {
  std::mt19937 random(15);
  for (int size = 0; size < 60; ++size) {
    LineTable table(1);
    std::vector<int> accounts;
    int account = 0;
    for (int i = 0; i < size; ++i) {
      account += static_cast<int>(random() % 3);  // repeats are subtotal entries
      accounts.push_back(account);
      table.append(account, Figures{1});
    }
    for (int first = -1; first <= account + 1; ++first) {
      for (int last = first; last <= account + 1; ++last) {
        double expected = 0;
        for (int a : accounts) expected += (a >= first && a <= last) ? 1 : 0;
        ASSERT_EQ(table.rangeSum(first, last), (Figures{expected}))
            << "size " << size << " range " << first << "-" << last;
      }
    }
  }
}

}  // namespace
}  // namespace gl
