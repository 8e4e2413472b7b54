/*
 * Checks the income statement figures with small hand-made records and no files. The two helpers
 * build chart and history records, and most tests pass a chart record through the decoding first,
 * because the later steps work on its result. Related cases differ in one rule or record type, so
 * a failure points to the branch concerned. Expected values are worked out by hand, often on
 * amounts where the order of rounding, adding and scaling changes the last digit.
 */
#include "programs/income-statement/figures.h"

#include <gtest/gtest.h>

namespace gl::incomestatement {
namespace {

// The sub-account is left at the record's default, and amounts missing from a short list are zero.
// Statement code 1 is a printable one, as code 0 would leave the line out.
files::ChartRecord chart(int type, std::array<double, 5> amounts, std::string account = "6020") {
  files::ChartRecord r;
  r.account = std::move(account);
  r.type = type;
  r.statementCode = 1;
  r.description = "Repairs";
  r.amount = amounts;
  return r;
}

// The values fill the periods from period 1 on, and the rest keep their default. The list must not
// be longer than the record's period array.
files::HistoryRecord history(std::initializer_list<double> periods) {
  files::HistoryRecord h;
  std::size_t p = 0;
  for (double x : periods) h.period[p++] = x;
  return h;
}

// All cases decode the same amounts with the same journal sum, so only the type and the rules
// explain a different result. 500.125 is exact in binary, which makes it a true half cent: it must
// round away from zero to 500.13. Per square foot, 100 / 3 gives 33.33 and 1600 / 3 gives 533.33.
TEST(DecodeStatementRecord, JournalSumRoundingAndSquareFeet) {
  FigureRules posted;
  posted.unposted = false;
  FigureRules unposted;
  FigureRules perFoot = unposted;
  perFoot.perSquareFoot = true;
  perFoot.squareFeet = 3;
  // Chart amounts 500.125 and 1,500; an unposted journal sum of 100.
  const struct {
    const char* name;
    int type;
    const FigureRules* rules;
    double current, yearToDate;
  } cases[] = {
      {"posted: the chart's amounts, rounded", 9, &posted, 500.13, 1500},
      {"unposted: the journal sum is the period", 8, &unposted, 100, 1600},
      {"unposted, per square foot", 10, &perFoot, 33.33, 533.33},
      {"type 22 takes the journal sum", 22, &unposted, 100, 1600},
      {"type 22 is not scaled here", 22, &perFoot, 100, 1600},
      {"format records keep their parameters", 17, &perFoot, 500.125, 1500},
  };
  for (const auto& c : cases) {
    const StatementRecord r =
        decodeStatementRecord(chart(c.type, {500.125, 1500, 3, 1, 0}), *c.rules, 100);
    EXPECT_DOUBLE_EQ(r.a[0], c.current) << c.name;
    EXPECT_DOUBLE_EQ(r.a[1], c.yearToDate) << c.name;
    // The third amount must come through untouched whatever the type; only the first two are
    // rounded, replaced or scaled.
    EXPECT_EQ(r.a[2], 3) << c.name;
  }
}

// The unposted 100 takes the place of the 500 and raises the year to date to 4100. The key ends in
// 0000 because the sub-account was never set.
TEST(DecodeStatementRecord, ChartCurrentReplacedByTheUnpostedAmounts) {
  // Chart current 500, year to date 4,000; unposted 120 and -20.
  const StatementRecord r = decodeStatementRecord(chart(9, {500, 4000}), FigureRules{}, 120 - 20);
  EXPECT_EQ(r.a[0], 100);
  EXPECT_EQ(r.a[1], 4100);
  EXPECT_EQ(r.key(), "60200000");
  EXPECT_EQ(r.accountNumber(), 6020);
}

// With statement period 3 the year to date is 10.004 + 20 + 30.006 = 60.01; the 40 of period 4
// must stay out of it.
TEST(ComparisonFigures, PeriodAndYearToDate) {
  FigureRules rules;
  rules.compared = true;
  rules.statementPeriod = 3;
  rules.periodBefore = 12;  // a company period of 1
  const files::HistoryRecord budget =
      history({10.004, 20, 30.006, 40, 0, 0, 0, 0, 0, 0, 0, 12, 13});

  StatementRecord account = decodeStatementRecord(chart(9, {}), rules, 0);
  setComparisonFigures(account, &budget, rules);
  EXPECT_EQ(account.c1, 30.01);
  EXPECT_EQ(account.c2, 60.01);

  // The copy starts with figures that are not zero, which shows that a missing history record
  // overwrites them instead of leaving them.
  StatementRecord missing = account;
  setComparisonFigures(missing, nullptr, rules);
  EXPECT_EQ(missing.c1, 0);
  EXPECT_EQ(missing.c2, 0);

  // The inventory pair compares the year to date with single periods, as
  // stored; type 23 is not rounded at all.
  StatementRecord opening = decodeStatementRecord(chart(22, {}), rules, 0);
  // Only the current figure is rounded here: the year to date is replaced by period 1 after the
  // rounding has been done.
  setComparisonFigures(opening, &budget, rules);
  EXPECT_EQ(opening.c1, 30.01);
  EXPECT_EQ(opening.c2, 10.004);
  StatementRecord closing = decodeStatementRecord(chart(23, {}), rules, 0);
  setComparisonFigures(closing, &budget, rules);
  EXPECT_EQ(closing.c1, 30.006);
  EXPECT_EQ(closing.c2, 12);  // period 12, the one before period 1

  FigureRules perFoot = rules;
  perFoot.perSquareFoot = true;
  perFoot.squareFeet = 2;
  // Rounding comes before scaling as well as after it: 60.01 / 2 = 30.005 becomes 30.01.
  StatementRecord scaled = decodeStatementRecord(chart(9, {}), perFoot, 0);
  setComparisonFigures(scaled, &budget, perFoot);
  EXPECT_EQ(scaled.c1, 15.01);  // R(30.01 / 2)
  EXPECT_EQ(scaled.c2, 30.01);
}

// One base amount serves both lines of a group, and the group opened early on is used again at the
// end of the test.
TEST(InventoryLines, TheGroupOfTheBaseRecord) {
  FigureRules rules;
  rules.unposted = false;

  const files::ChartRecord stock = chart(21, {1482.74, 72.53, -130.93, 13.33, 0}, "1300");
  InventoryGroups groups;
  EXPECT_EQ(groups.find("13000000"), nullptr);

  // The base key is passed to the group directly, so the 1300 among this record's amounts plays no
  // part in the result. The line becomes 1482.74 - 13.33 = 1469.41 and 1482.74 + 58.40 = 1541.14.
  StatementRecord beginning =
      decodeStatementRecord(chart(22, {-13.33, 58.40, 1300, 0}, "5100"), rules, 0);
  const InventoryGroup& group = groups.open("13000000", beginning, &stock);
  makeInventoryLine(beginning, group, rules);
  EXPECT_EQ(beginning.type, 9);
  EXPECT_DOUBLE_EQ(beginning.a[0], 1469.41);
  EXPECT_DOUBLE_EQ(beginning.a[1], 1541.14);

  // The ending stock finds the group the beginning stock opened.
  StatementRecord ending = decodeStatementRecord(chart(23, {0, 0, 1300, 0}, "5120"), rules, 0);
  // A fatal assertion, because the next line dereferences the pointer.
  ASSERT_NE(groups.find("13000000"), nullptr);
  makeInventoryLine(ending, *groups.find("13000000"), rules);
  EXPECT_EQ(ending.a[0], -1482.74);
  EXPECT_EQ(ending.a[1], -1482.74);

  // A type-23 record opens a group without amounts; a base record of
  // another type gives no base.
  StatementRecord alone = decodeStatementRecord(chart(23, {0, 0, 1400, 0}, "5130"), rules, 0);
  const files::ChartRecord notAStock = chart(1, {999}, "1400");
  // The 999 of a type-1 record must not become the base, and a null base record counts as 0 too.
  EXPECT_EQ(groups.open("14000000", alone, &notAStock).base, 0);
  EXPECT_EQ(groups.open("15000000", alone, nullptr).base, 0);

  FigureRules perFoot = rules;
  perFoot.perSquareFoot = true;
  perFoot.squareFeet = 7;
  StatementRecord scaled =
      decodeStatementRecord(chart(22, {-13.33, 58.40, 1300, 0}, "5100"), perFoot, 0);
  EXPECT_EQ(scaled.a[0], -13.33);  // not scaled before the inventory line
  // This group reference was taken before two more groups were opened; it still holds because
  // std::map keeps its elements in place.
  makeInventoryLine(scaled, group, perFoot);
  EXPECT_EQ(scaled.a[0], 209.92);  // R(1469.41 / 7)
  EXPECT_EQ(scaled.a[1], 220.16);  // R(1541.14 / 7)
}

// The period's movement is 28225.45 - 28549.83 = -324.38 and the year's is 85272 - 85581.18 =
// -309.18. Type 28 takes the movement off the balance, 4843.60 + 324.38 = 5167.98, and shares the
// year figure with type 27.
TEST(BalanceSheetChangeLines, PeriodYearAndBalanceBefore) {
  FigureRules rules;
  const files::ChartRecord receivables = chart(1, {4843.60, 85272, -85581.18, 28225.45, -28549.83});
  const struct {
    int type;
    const files::ChartRecord* referenced;
    double current, yearToDate;
  } cases[] = {
      {27, &receivables, 28225.45 - 28549.83, 85272 - 85581.18},
      {28, &receivables, 4843.60 - (28225.45 - 28549.83), 85272 - 85581.18},
      {27, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    StatementRecord r = decodeStatementRecord(chart(c.type, {1100, 0}), rules, 0);
    makeBalanceSheetChangeLine(r, c.referenced, rules);
    EXPECT_EQ(r.type, 9);
    EXPECT_DOUBLE_EQ(r.a[0], c.current) << c.type;
    EXPECT_DOUBLE_EQ(r.a[1], c.yearToDate) << c.type;
  }
  // Type 8 lies outside 1 to 7, so its amounts are ignored, and the 6020 already in the line is
  // overwritten with 0 rather than printed as money.
  const files::ChartRecord income = chart(8, {100, 200, 300, 400, 500});
  StatementRecord notBalanceSheet = decodeStatementRecord(chart(27, {6020, 0}), rules, 0);
  makeBalanceSheetChangeLine(notBalanceSheet, &income, rules);
  EXPECT_EQ(notBalanceSheet.a[0], 0);
  EXPECT_EQ(notBalanceSheet.a[1], 0);

  FigureRules perFoot = rules;
  perFoot.perSquareFoot = true;
  perFoot.squareFeet = 3;
  StatementRecord scaled = decodeStatementRecord(chart(27, {1100, 0}), perFoot, 0);
  makeBalanceSheetChangeLine(scaled, &receivables, perFoot);
  EXPECT_EQ(scaled.a[0], -108.13);  // R(-324.38 / 3)
  EXPECT_EQ(scaled.a[1], -103.06);  // R(-309.18 / 3)
}

// The column function only rounds and compares; the square feet decide the precision but divide
// nothing here. In the cents case, 0.01 of 10.05 is 0.0995 percent, shown as 0.1. In the both-zero
// case, 0.004 rounds to 0 before the base is tested, so no missing base is flagged.
TEST(ComparisonColumns, VarianceAndPercent) {
  FigureRules whole;
  FigureRules centsPerFoot;
  centsPerFoot.perSquareFoot = true;
  centsPerFoot.squareFeet = 10;
  // Differs from the cents rules only in the company option, which must take precedence over the
  // square-foot precision.
  FigureRules wholeUnitsPerFoot = centsPerFoot;
  wholeUnitsPerFoot.wholeUnits = true;
  const struct {
    const char* name;
    double comparison, actual;
    const FigureRules* rules;
    double shownComparison, shownActual, variance, percent;
    bool noBase;
  } cases[] = {
      {"no budget", 0, 150, &whole, 0, 150, -150, 0, true},
      {"far over budget", 100, 2500, &whole, 100, 2500, -2400, -999.9, false},
      {"under budget", 200, 150, &whole, 200, 150, 50, 25, false},
      {"both zero", 0.004, 0, &whole, 0, 0, 0, 0, false},
      {"whole units round", 100.5, 99.4, &whole, 101, 99, 2, 2, false},
      {"cents per square foot", 10.05, 10.04, &centsPerFoot, 10.05, 10.04, 0.01, 0.1, false},
      {"whole units win", 10.05, 10.04, &wholeUnitsPerFoot, 10, 10, 0, 0, false},
      {"credits", -300, -330, &whole, -300, -330, 30, -10, false},
  };
  for (const auto& c : cases) {
    const ComparisonColumn col = comparisonColumn(c.comparison, c.actual, *c.rules);
    EXPECT_DOUBLE_EQ(col.comparison, c.shownComparison) << c.name;
    EXPECT_DOUBLE_EQ(col.actual, c.shownActual) << c.name;
    EXPECT_DOUBLE_EQ(col.variance, c.variance) << c.name;
    EXPECT_DOUBLE_EQ(col.percent, c.percent) << c.name;
    EXPECT_EQ(col.noBase, c.noBase) << c.name;
  }
}

// The limit applies to the magnitude, so small negative bases give 0 as well. The result is a
// ratio, 0.25 and not 25, and two negatives give a positive one.
TEST(PercentRatio, BaseBelowACentGivesZero) {
  EXPECT_EQ(percentRatio(50, 200), 0.25);
  EXPECT_EQ(percentRatio(50, 0.009), 0);
  EXPECT_EQ(percentRatio(50, -0.009), 0);
  EXPECT_EQ(percentRatio(-50, -200), 0.25);
}

// Code 0 hides even a line of 100 with zero lines switched on. An amount of exactly one cent, of
// either sign, is enough to keep a line.
TEST(LineLeftOut, CodeZeroAndZeroAmounts) {
  EXPECT_TRUE(lineLeftOut(0, true, {100}));
  EXPECT_TRUE(lineLeftOut(1, false, {0.004, -0.009}));
  EXPECT_FALSE(lineLeftOut(1, false, {0.004, -0.01}));
  EXPECT_FALSE(lineLeftOut(1, true, {0, 0}));
}

}  // namespace
}  // namespace gl::incomestatement
