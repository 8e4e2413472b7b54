#include "programs/period-close/closing.h"

#include <gtest/gtest.h>

namespace gl::periodclose {
namespace {

TEST(NextPeriod, TheEndOfTheNextPeriodAndAfterTheLastOneTheNextYear) {
  struct Case {
    int closed;
    const char* fiscalYearEnd;
    NextPeriod next;
  };
  const Case cases[] = {
      {4, "123186", {5, "053186", "123186"}},
      {1, "123186", {2, "022986", "123186"}},  // February ends on the 29th
      {11, "123186", {12, "123186", "123186"}},
      {12, "123186", {1, "013187", "123187"}},
      {13, "123186", {1, "013187", "123187"}},  // a thirteenth period closes the year too
      {6, "063087", {7, "013187", "063087"}},   // a fiscal year ending in June
      {12, "063087", {1, "073187", "063088"}},
      {12, "061587", {1, "071587", "061588"}},  // periods ending on the 15th
      {12, "123199", {1, "013100", "123100"}},  // two-digit years roll over
  };
  for (const Case& c : cases) {
    const NextPeriod n = nextPeriod(c.closed, c.fiscalYearEnd);
    EXPECT_EQ(n.period, c.next.period) << c.closed << " " << c.fiscalYearEnd;
    EXPECT_EQ(n.currentDate, c.next.currentDate) << c.closed << " " << c.fiscalYearEnd;
    EXPECT_EQ(n.fiscalYearEnd, c.next.fiscalYearEnd) << c.closed << " " << c.fiscalYearEnd;
  }
  EXPECT_FALSE(closesYear(11));
  EXPECT_TRUE(closesYear(12));
}

TEST(CloseMonth, AmountsByAccountType) {
  Activity activity;
  for (double amount : {100.0, -30.0, 0.0, 20.0}) activity.add(amount);
  const std::array<double, 5> amounts{500, 300, -100, 7, -8};
  const ClosedAmounts asset = closeMonth(1, amounts, activity);
  EXPECT_EQ(asset.amount, (std::array<double, 5>{590, 420, -130, 120, -30}));
  EXPECT_EQ(asset.periodFigure, 590);
  const ClosedAmounts income = closeMonth(22, amounts, activity);
  EXPECT_EQ(income.amount, (std::array<double, 5>{90, 390, -100, 7, -8}));
  EXPECT_EQ(income.periodFigure, 90);
  // A control record keeps its parameters.
  EXPECT_EQ(closeMonth(25, amounts, activity).amount, amounts);
  // No line: a balance's period amounts and an income account's period go to zero.
  EXPECT_EQ(closeMonth(21, amounts, {}).amount, (std::array<double, 5>{500, 300, -100, 0, 0}));
  EXPECT_EQ(closeMonth(8, amounts, {}).amount, (std::array<double, 5>{0, 300, -100, 7, -8}));

  EXPECT_EQ(openYear(4, amounts), (std::array<double, 5>{500, 0, 0, 0, 0}));
  EXPECT_EQ(openYear(9, amounts), (std::array<double, 5>{0, 0, -100, 7, -8}));
  EXPECT_EQ(openYear(20, amounts), amounts);
}

}  // namespace
}  // namespace gl::periodclose
