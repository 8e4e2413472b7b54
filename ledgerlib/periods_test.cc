/*
 * Checks the period arithmetic and the amounts reports take from it, first on values built in
 * memory and then on records read from files. The in-memory cases are mostly tables whose rows
 * pair an input with its expected result and put the input into the failure message. The file
 * tests share a fixture that creates and opens a budget file and a journal file. They insert
 * encoded records first and then read them inside run(), which must return -1.
 */
#include "ledgerlib/periods.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"
#include "tests/support/records.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using files::ChartRecord;
using test::chartRecord;
using test::historyRecord;

TEST(StatementPeriod, PostedStatementsShowThePeriodBeforeAndPeriod1FollowsPeriod13) {
  struct Case {
    int stored;
    PostingState state;
    int statement;
    bool closedYear;  // the period shown is the last of the year closed
  } cases[] = {
      {5, PostingState::unposted, 5, false},   {5, PostingState::posted, 4, false},
      {13, PostingState::unposted, 13, false}, {13, PostingState::posted, 12, false},
      {1, PostingState::unposted, 1, false},   {1, PostingState::posted, 12, true},
      {2, PostingState::posted, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statementPeriod(c.stored, c.state), c.statement)
        << c.stored << (c.state == PostingState::posted ? " posted" : " unposted");
    // Stored periods 13 and 1 both give statement period 12 once posted, so the number alone does
    // not say which year is shown; only this flag separates them.
    EXPECT_EQ(showsClosedYear(c.stored, c.state), c.closedYear)
        << c.stored << (c.state == PostingState::posted ? " posted" : " unposted");
  }
  // The period before is the counted period less one: 1 counts as 13 and gives 12, while 7 stays 7
  // and gives 6.
  EXPECT_EQ(countedPeriod(1), 13);
  EXPECT_EQ(countedPeriod(7), 7);
  EXPECT_EQ(periodBefore(1), 12);
  EXPECT_EQ(periodBefore(7), 6);
}

// The byte may hold a number or a character, so testing it for nonzero would not do: '0' and the
// blank are nonzero bytes and still mean unposted.
TEST(StatementPeriod, PostingStateFromTheSessionByte) {
  EXPECT_EQ(postingStateOf(0), PostingState::unposted);
  EXPECT_EQ(postingStateOf('0'), PostingState::unposted);
  EXPECT_EQ(postingStateOf(1), PostingState::posted);
  EXPECT_EQ(postingStateOf('1'), PostingState::posted);
  EXPECT_EQ(postingStateOf(' '), PostingState::unposted);
}

TEST(ChartFigures, AmountsOfEachKindOfRecord) {
  // Five different amounts of mixed sign make a wrong pairing visible: 50 + -20 is 30 for a
  // balance-sheet period, and 300 + -100 is 200 for its year.
  const std::array<double, 5> amounts{500, 300, -100, 50, -20};
  struct Case {
    int type;
    double current, yearToDate, ledger;
  } cases[] = {
      {9, 500, 300, 300},   // income: amount 1 this period, amount 2 the year
      {22, 500, 300, 300},  // posting account with the income statement
      {2, 30, 200, 500},    // balance sheet: amounts 4 + 5, 2 + 3, balance amount 1
      {21, 30, 200, 500},   // posting account with the balance sheet
      {17, 0, 0, 0},        // a subtotal carries no account amounts
      {20, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ChartRecord r = chartRecord("1010", c.type, amounts);
    const PeriodAmounts a = chartAmounts(r);
    EXPECT_DOUBLE_EQ(a.current, c.current) << c.type;
    EXPECT_DOUBLE_EQ(a.yearToDate, c.yearToDate) << c.type;
    EXPECT_DOUBLE_EQ(ledgerBalance(r), c.ledger) << c.type;
  }
  // The unposted sum goes on top of the balance with its sign: 500 + 0.25 from amount 1 for type
  // 1, 300 - 0.25 from amount 2 for type 8.
  EXPECT_DOUBLE_EQ(ledgerBalance(chartRecord("1010", 1, amounts), 0.25), 500.25);
  EXPECT_DOUBLE_EQ(ledgerBalance(chartRecord("4010", 8, amounts), -0.25), 299.75);
}

TEST(ChartFigures, UnpostedJournalReplacesTheCurrentAmount) {
  // Chart current amount 500, unposted amounts 120 and -20: the current
  // amount is 100, the year to date the chart's plus 100.
  const ChartRecord r = chartRecord("4010", 9, {500, 2000.004, 0, 0, 0});
  const PeriodAmounts a = incomeAmountsWithUnposted(r, 120 + -20);
  EXPECT_DOUBLE_EQ(a.current, 100);
  // 2000.004 + 100 is 2100.004, so this holds only when the total is rounded to cents.
  EXPECT_DOUBLE_EQ(a.yearToDate, 2100);
  // The chart's own amounts cannot affect this check, because the current amount is the journal
  // sum alone.
  const PeriodAmounts halves = incomeAmountsWithUnposted(chartRecord("4010", 9), -0.005);
  EXPECT_DOUBLE_EQ(halves.current, -0.01) << "halves round away from zero";
}

TEST(HistoryFigures, PeriodYearToDateAndRanges) {
  std::array<double, 13> p{};
  // Period k holds 2 to the power k - 1, so a sum shows exactly which periods went into it: 7 can
  // only be periods 1, 2 and 3.
  for (int i = 0; i < 13; ++i) p[static_cast<std::size_t>(i)] = 1 << i;  // 1, 2, 4, ...
  const files::HistoryRecord h = historyRecord("40100000", p);
  struct Case {
    int first, last;
    double sum;
  } ranges[] = {{1, 3, 7},      {3, 3, 4},  {12, 13, 2048 + 4096}, {5, 4, 0}, {0, 2, 3},
                {13, 14, 4096}, {14, 20, 0}};
  // Ranges that reach outside 1-13 are clipped, not refused: 0-2 gives 1 + 2, 13-14 gives 4096
  // alone, and 14-20 gives 0.
  for (const Case& c : ranges)
    EXPECT_DOUBLE_EQ(periodRange(h, c.first, c.last), c.sum) << c.first << "-" << c.last;
  EXPECT_DOUBLE_EQ(periodFigure(h, 13), 4096) << "period 13 is a period like any other";
  EXPECT_DOUBLE_EQ(periodFigure(h, 0), 0);
  EXPECT_DOUBLE_EQ(periodFigure(h, 14), 0);
  const PeriodAmounts a = historyAmounts(h, 4);
  EXPECT_DOUBLE_EQ(a.current, 8);
  EXPECT_DOUBLE_EQ(a.yearToDate, 15);
}

TEST(PeriodEnds, PeriodOfADate) {
  // The fiscal year end is given as MMDDYY, while the dates looked up below are YYMMDD.
  const PeriodEnds ends = buildPeriodEnds("123185");  // 12/31/85
  struct Case {
    std::string date;
    // This limit is inclusive: with 15, a March date still finds period 15, but a June date, which
    // would be period 18, finds nothing.
    int lastPeriod;
    std::optional<int> period;
  } cases[] = {
      {"850101", 24, 13},  // the first day of this year's period 1 (table slot 13)
      {"850131", 24, 13},  // its last day
      {"850201", 24, 14},
      {"850229", 24, 14},            // February always ends on the 29th
      {"851231", 24, 24},            // the fiscal year end
      {"860101", 24, std::nullopt},  // after the year
      {"840101", 24, 1},             // the year before: periods 1-12
      {"841231", 24, 12},
      {"831231", 24, std::nullopt},  // the end of the year two back is not in the table
      {"850615", 15, std::nullopt},  // beyond the last period looked at
      {"850315", 15, 15},
  };
  for (const Case& c : cases)
    EXPECT_EQ(periodOf(ends, c.date, c.lastPeriod), c.period) << c.date << " " << c.lastPeriod;
}

// The figures read from the files of a company: history records and the
// unposted journal.
class FileFigures : public ::testing::Test {
 protected:
  // The tests must pass the same slot numbers that SetUp opens the files in.
  static constexpr int budgetSlot = 2, journalSlot = 3;
  void SetUp() override {
    test::createLayoutFile(p.host.home() / "ACME" / "BUDGL", files::historyLayout("BUDGL"));
    test::createLayoutFile(p.host.home() / "ACME" / "JOURTRAN", files::journalTransactionLayout());
    p.start();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads from a slot
    // whose opening failed.
    ASSERT_EQ(p.run([&] {
      openDataFile(p.fw, budgetSlot, "BUDGL", 112, 2);
      openDataFile(p.fw, journalSlot, "JOURTRAN", 59, 3);
    }),
              -1);
  }
  test::TestProgram p{"income-statement"};
};

TEST_F(FileFigures, BudgetFiguresAndTheMissingRecordAsZeros) {
  std::array<double, 13> periods{};
  periods[0] = 100;
  periods[1] = 250;
  periods[2] = -50;
  test::insertRecord(p.fw, budgetSlot, files::encodeHistory(historyRecord("40100000", periods)));
  ASSERT_EQ(p.run([&] {
    const PeriodAmounts budget = comparisonAmounts(p.fw, budgetSlot, "40100000", 2);
    EXPECT_DOUBLE_EQ(budget.current, 250);
    EXPECT_DOUBLE_EQ(budget.yearToDate, 350);
    // The negative third period lowers the year to date: 100 + 250 - 50 is 300, less than the 350
    // of period 2.
    EXPECT_DOUBLE_EQ(comparisonAmounts(p.fw, budgetSlot, "40100000", 3).yearToDate, 300);

    // No record has this key, yet the result must carry the key asked for, not a blank one or that
    // of the record inserted above.
    const files::HistoryRecord none = readHistory(p.fw, budgetSlot, "40200000");
    EXPECT_EQ(none.key(), "40200000");
    EXPECT_EQ(none.period, (std::array<double, 13>{}));
    const PeriodAmounts zero = comparisonAmounts(p.fw, budgetSlot, "40200000", 5);
    EXPECT_DOUBLE_EQ(zero.current, 0);
    EXPECT_DOUBLE_EQ(zero.yearToDate, 0);
  }),
            -1);
}

TEST_F(FileFigures, UnpostedAmountsOfOneAccountUpToTheDate) {
  // Gives each journal line its own number, since several lines share an account.
  int sequence = 0;
  // The first element is spelled as a std::tuple so that the list has a type to deduce; the rest
  // can then be plain braces. The amounts differ so that a sum betrays any line wrongly included.
  for (const auto& [key, date, amount] : {std::tuple{"40100000", "261201", 120.0},
                                          {"40100000", "261231", -20.0},
                                          {"40100000", "270101", 1000.0},  // after the current date
                                          {"40100001", "261215", 7.0},     // another sub-account
                                          {"40090000", "261215", 9.0},     // the account before
                                          {"40110000", "261101", 11.0}})   // the account after
    test::insertRecord(
        p.fw, journalSlot,
        files::encodeJournalTransaction(test::journalLine(++sequence, key, date, amount)));
  ASSERT_EQ(p.run([&] {
    // The last date itself counts: 120 - 20 is 100 up to 261231, but 261215 leaves out the -20 and
    // gives 120.
    EXPECT_DOUBLE_EQ(unpostedSum(p.fw, journalSlot, "40100000", "261231"), 100);
    EXPECT_DOUBLE_EQ(unpostedSum(p.fw, journalSlot, "40100000", "261215"), 120);
    EXPECT_DOUBLE_EQ(unpostedSum(p.fw, journalSlot, "40100000", "270101"), 1100);
    EXPECT_DOUBLE_EQ(unpostedSum(p.fw, journalSlot, "40100001", "261231"), 7);
    EXPECT_DOUBLE_EQ(unpostedSum(p.fw, journalSlot, "40200000", "261231"), 0);
    std::vector<std::string> dates;
    // A last date this late lets every line of the account through, so only the account key can
    // keep the neighbouring accounts' lines out.
    for (const auto& t : unpostedTransactions(p.fw, journalSlot, "40100000", "991231"))
      dates.push_back(t.date);
    EXPECT_EQ(dates, (std::vector<std::string>{"261201", "261231", "270101"}));
  }),
            -1);
}

}  // namespace
}  // namespace gl
