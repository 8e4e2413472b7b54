#include "ledgerlib/earnings.h"

#include <gtest/gtest.h>

namespace gl {
namespace {

TEST(DistributeEarnings, SharesInAccountOrderTheLastTakingTheRemainder) {
  // 300.00 and -500.00 of prior year income over two targets of 50 %.
  const auto halves = distributeEarnings(300.0 - 500.0, {{50, 3920}, {50, 3910}});
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_EQ(halves[0].account, 3910);
  EXPECT_DOUBLE_EQ(halves[0].amount, -100);
  EXPECT_EQ(halves[1].account, 3920);
  EXPECT_DOUBLE_EQ(halves[1].amount, -100);

  // Thirds of 100.00: the rounded shares leave the odd cent to the last.
  const auto thirds =
      distributeEarnings(100, {{33.333333, 3930}, {33.333333, 3910}, {33.333334, 3920}});
  ASSERT_EQ(thirds.size(), 3u);
  EXPECT_DOUBLE_EQ(thirds[0].amount, 33.33);
  EXPECT_DOUBLE_EQ(thirds[1].amount, 33.33);
  EXPECT_NEAR(thirds[2].amount, 33.34, 1e-9);
  EXPECT_EQ(thirds[2].account, 3930);

  // Rounding half away from zero: 12.5 % of 0.20 is 0.025.
  const auto half = distributeEarnings(-0.20, {{12.5, 3910}, {87.5, 3920}});
  EXPECT_DOUBLE_EQ(half[0].amount, -0.03);
  EXPECT_NEAR(half[1].amount, -0.17, 1e-9);

  EXPECT_TRUE(distributeEarnings(0.004, {{100, 3910}}).empty());
  EXPECT_TRUE(distributeEarnings(-0.004, {{100, 3910}}).empty());
  EXPECT_TRUE(distributeEarnings(50, {}).empty());
}

}  // namespace
}  // namespace gl
