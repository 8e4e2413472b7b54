#include "ledgerlib/files/chart.h"

#include <gtest/gtest.h>

#include <string_view>

namespace gl::files {
namespace {

// Types 0-30, one letter each: B balance-sheet account, I income-statement
// account, F format record, E section end, - none of these (0 is no type,
// 25 the earnings distribution).
constexpr std::string_view classes = "-BBBBBBBIIIFFFFFFFFFEBIFF-FFF--";

TEST(AccountTypes, EachTypeFallsInItsClass) {
  for (int type = 0; type < static_cast<int>(classes.size()); ++type) {
    const char c = classes[static_cast<std::size_t>(type)];
    EXPECT_EQ(isBalanceSheetAccount(type), c == 'B') << type;
    EXPECT_EQ(isIncomeAccount(type), c == 'I') << type;
    EXPECT_EQ(isPostingType(type), c == 'B' || c == 'I') << type;
    EXPECT_EQ(isFormatRecord(type), c == 'F') << type;
    EXPECT_EQ(isSectionEnd(type), c == 'E') << type;
  }
  EXPECT_FALSE(isPostingType(-1) || isFormatRecord(99) || isSectionEnd(99));
}

TEST(AccountTypes, PostingAccountsOfTheOtherTypesReportAsTypes1And9) {
  struct Case {
    int type, reported;
  } cases[] = {{21, 1}, {22, 9}, {1, 1}, {9, 9}, {20, 20}, {25, 25}};
  for (const Case& c : cases) EXPECT_EQ(reportedType(c.type), c.reported) << c.type;
}

TEST(DistributionPercentage, TruncatesToSixDecimalsAfterTheSmallNudge) {
  EXPECT_DOUBLE_EQ(distributionPercentage(33.3333329999), 33.333333);
  EXPECT_DOUBLE_EQ(distributionPercentage(12.3456784), 12.345678);
  EXPECT_DOUBLE_EQ(distributionPercentage(-12.3456784), -12.345678);
  EXPECT_EQ(distributionPercentage(0), 0);
}

TEST(AccountText, GeneralNumberDashSubAccount) {
  EXPECT_EQ(accountText("10100000"), "1010-0000");
  EXPECT_EQ(accountText(chartKey("4010", "0110")), "4010-0110");
  EXPECT_EQ(accountText("1010"), "1010-    ");  // a short key is blank-filled
}

}  // namespace
}  // namespace gl::files
