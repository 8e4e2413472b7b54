// The subsidiary schedules end to end: whole report files compared with the
// text the layout gives, worked out by hand from the fixture chart.
//
// The fixture chart (fixtures/CHART.csv): cash 1010 of 1,500.00 with
// branch sub-accounts of 250.25 and -50.25, petty cash of 0.004, a record
// without a type (no account: never printed), receivables of 1,200.00 and supplies on hand (type
// 21) of 800.00; buildings of 100,000.00 less 25,000.00 depreciation, furnishings of 20,000.00 less
// 4,000.50 and a written-off pair of zeros, then a subtotal record in the
// range; revenue 4010 of -1,000.00 (year to date -3,000.00) with shop and
// office sub-accounts, late fees and a zero interest account; the cost of
// supplies with reference accounts; repairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/schedules/expected_report.h"
#include "tests/schedules/schedules_run.h"
#include "tests/support/records.h"

namespace gl::test::sched {
namespace {

const Definition cash{"0010", "Schedule of Cash", 1000, 1199};
const Definition property{"0020", "Schedule of Property", 1500, 1599};

// The cash schedule with one line per general account and zero balances:
// the branch accounts add to 1010, which keeps the description of
// 1010-0000; petty cash (0.004) prints as 0.00.
Report& cashWithZeros(Report& r) {
  return r.header("Schedule of Cash", false)
      .account("1010", "0000", "Cash in Bank", "1,700.00")
      .account("1020", "0000", "Petty Cash", "0.00")
      .account("1100", "0000", "Tenant Receivables", "1,200.00")
      .total("2,900.00");
}

// The property schedule as every case with zero balances prints it: the
// asset layout (buildings, then their depreciation), the description cut to
// 23 characters, the subtotal record in the range passed over.
Report& propertyWithZeros(Report& r) {
  return r.assetHeader("Schedule of Property")
      .asset("1500", "Buildings", "100,000.00", "25,000.00", "75,000.00")
      .asset("1510", "Furnishings and Equipme", "20,000.00", "4,000.50", "15,999.50")
      .asset("1520", "Old Equipment", "0.00", "0.00", "0.00")
      .assetTotal("120,000.00", "29,000.50", "90,999.50");
}

// A balance-sheet schedule with one line per general account, the asset
// layout, and an income-statement schedule in detail with account totals
// that asks for a new page. The first two share page 1.
TEST_F(Schedules, EachKindAndLayout) {
  loadChart();
  define({cash, property, {"0030", "Schedule of Revenue", 4000, 4099, "Y", "Y", "Y"}});
  const RunResult r = run(answers("Y", "Y") + toDisk("SCHED"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  cashWithZeros(expected.page(1));
  propertyWithZeros(expected)
      .page(2)
      .header("Schedule of Revenue", true)
      .account("4010", "0000", "Rental Income", "1,000.00-", "3,000.00-")
      .account("4010", "0001", "Rent - Shops", "400.00-", "1,200.00-")
      .account("4010", "0002", "Rent - Offices", "600.00-", "1,800.00-")
      .accountTotal("4010", "2,000.00-", "6,000.00-")
      .account("4020", "0000", "Late Fees", "25.50-", "75.50-")
      .accountTotal("4020", "25.50-", "75.50-")
      .account("4030", "0000", "Interest Income", "0.00", "0.00")
      .accountTotal("4030", "0.00", "0.00")
      .total("2,025.50-", "6,075.50-")
      .end();
  EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
}

// The revenue schedule without detail (one line per general account, with
// the sums of its sub-accounts; the account-total flag needs detail) and in
// detail without account totals.
TEST_F(Schedules, DetailOnAndOff) {
  using Lines = std::vector<std::vector<std::string>>;  // general, sub, description, amounts
  struct Case {
    std::string name, detail, accountTotals;
    Lines lines;
  };
  const Lines perGeneralAccount = {{"4010", "0000", "Rental Income", "2,000.00-", "6,000.00-"},
                                   {"4020", "0000", "Late Fees", "25.50-", "75.50-"},
                                   {"4030", "0000", "Interest Income", "0.00", "0.00"}};
  const Case cases[] = {
      {"one line per general account", "N", "N", perGeneralAccount},
      {"account totals only with detail", "N", "Y", perGeneralAccount},
      {"detail without account totals",
       "Y",
       "N",
       {{"4010", "0000", "Rental Income", "1,000.00-", "3,000.00-"},
        {"4010", "0001", "Rent - Shops", "400.00-", "1,200.00-"},
        {"4010", "0002", "Rent - Offices", "600.00-", "1,800.00-"},
        {"4020", "0000", "Late Fees", "25.50-", "75.50-"},
        {"4030", "0000", "Interest Income", "0.00", "0.00"}}},
  };
  loadChart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    define({{"0030", "Schedule of Revenue", 4000, 4099, c.detail, c.accountTotals}});
    const RunResult r = run(answers("Y", "Y") + toDisk("SCHED"));
    ASSERT_EQ(r.status, 0) << r.err;

    Report expected;
    expected.page(1).header("Schedule of Revenue", true);
    for (const auto& l : c.lines) expected.account(l[0], l[1], l[2], l[3], l[4]);
    expected.total("2,025.50-", "6,075.50-").end();
    EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
  }
}

// Reference accounts: type 22 shows the balance of the type 21 account it
// names (supplies on hand, 800.00) plus its own amounts, type 23 minus that
// balance; a reference to an account that is not of type 21 counts 0. Two
// accounts naming the same account each keep their own amounts. The first
// account (type 22) makes an income-statement schedule.
TEST_F(Schedules, ReferenceAccounts) {
  loadChart();
  define({{"0040", "Cost of Supplies", 5000, 5199, "Y"}});
  const RunResult r = run(answers("Y", "Y") + toDisk("SCHED"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1)
      .header("Cost of Supplies", true)
      .account("5100", "0000", "Opening Supplies", "760.00", "770.00")
      .account("5110", "0000", "Supplies Bought", "150.00", "450.00")
      .account("5120", "0000", "Closing Supplies", "800.00-", "800.00-")
      .account("5130", "0000", "Opening Receivables", "5.00", "10.00")
      .account("5140", "0000", "Opening Supplies - Shop", "790.00", "780.00")
      .total("905.00", "1,210.00")
      .end();
  EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
}

// Without zero balances the lines whose amounts are both under 0.005 are
// left out (petty cash, the written-off asset pair), the totals unchanged;
// without account numbers the headers and lines leave them out.
TEST_F(Schedules, ZeroBalancesAndAccountNumbers) {
  struct Case {
    std::string zero, numbers;
  };
  loadChart();
  define({{"0010", "Schedule of Cash", 1000, 1199, "Y"}, property});
  for (const Case& c : {Case{"N", "Y"}, Case{"Y", "N"}}) {
    SCOPED_TRACE("zero " + c.zero + ", numbers " + c.numbers);
    const bool zeros = c.zero == "Y";
    const RunResult r = run(answers(c.zero, c.numbers) + toDisk("SCHED"));
    ASSERT_EQ(r.status, 0) << r.err;

    Report expected(c.numbers == "Y");
    expected.page(1)
        .header("Schedule of Cash", false)
        .account("1010", "0000", "Cash in Bank", "1,500.00")
        .account("1010", "0001", "Cash - Branch A", "250.25")
        .account("1010", "0002", "Cash - Branch B", "50.25-");
    if (zeros) expected.account("1020", "0000", "Petty Cash", "0.00");
    expected.account("1100", "0000", "Tenant Receivables", "1,200.00").total("2,900.00");
    if (zeros) {
      propertyWithZeros(expected);
    } else {
      expected.assetHeader("Schedule of Property")
          .asset("1500", "Buildings", "100,000.00", "25,000.00", "75,000.00")
          .asset("1510", "Furnishings and Equipme", "20,000.00", "4,000.50", "15,999.50")
          .assetTotal("120,000.00", "29,000.50", "90,999.50");
    }
    expected.end();
    EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
  }
}

// A cost account that the chart ends after prints with no depreciation,
// and its cost counts in the total as printed.
TEST_F(Schedules, AssetScheduleAtTheEndOfTheChart) {
  books_.importRecords("CHART", std::vector<files::ChartRecord>{
                                    chartRecord("1500", 2, {5000, 0, 0, 0, 0}, "Buildings"),
                                    chartRecord("1505", 3, {-1000, 0, 0, 0, 0}, "Depreciation"),
                                    chartRecord("1510", 2, {300, 0, 0, 0, 0}, "Tools"),
                                    chartRecord("9999", 20, {}, "END")});
  define({property});
  const RunResult r = run(answers("N", "Y") + toDisk("SCHED"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1)
      .assetHeader("Schedule of Property")
      .asset("1500", "Buildings", "5,000.00", "1,000.00", "4,000.00")
      .asset("1510", "Tools", "300.00", "0.00", "300.00")
      .assetTotal("5,300.00", "1,000.00", "4,300.00")
      .end();
  EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
}

// The first account of the range and the record after it choose the kind
// and the layout: a cost account (type 2) not followed by its depreciation
// (type 3) prints in the standard layout; a first account of type 21 makes
// a balance-sheet schedule, so the income account after it shows its first
// amount only (its year to date still counts in the hidden second total).
TEST_F(Schedules, KindAndLayoutComeFromTheFirstAccount) {
  books_.importRecords("CHART", std::vector<files::ChartRecord>{
                                    chartRecord("1500", 2, {1000, 0, 0, 0, 0}, "Land"),
                                    chartRecord("1501", 1, {500, 0, 0, 0, 0}, "Deposits"),
                                    chartRecord("1600", 21, {800, 40, 0, 0, 0}, "Stock on Hand"),
                                    chartRecord("1610", 8, {-100, -300, 0, 0, 0}, "Stock Sales")});
  define({{"0010", "Schedule of Land", 1500, 1599, "Y"},
          {"0020", "Schedule of Stock", 1600, 1699, "Y"}});
  const RunResult r = run(answers("Y", "Y") + toDisk("SCHED"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1)
      .header("Schedule of Land", false)
      .account("1500", "0000", "Land", "1,000.00")
      .account("1501", "0000", "Deposits", "500.00")
      .total("1,500.00")
      .header("Schedule of Stock", false)
      .account("1600", "0000", "Stock on Hand", "800.00")
      .account("1610", "0000", "Stock Sales", "100.00-")
      .total("700.00")
      .end();
  EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
}

// A schedule may name any number of different accounts through reference
// accounts: each of 35 closing reference accounts shows minus the balance
// of its own type 21 account.
TEST_F(Schedules, ReferenceAccountsWithoutALimit) {
  constexpr int count = 35;
  std::vector<files::ChartRecord> chart;
  for (int n = 1; n <= count; ++n)
    chart.push_back(chartRecord(std::to_string(1000 + n), 21, {double(n), 0, 0, 0, 0},
                                "Stock " + std::to_string(n)));
  for (int n = 1; n <= count; ++n)
    chart.push_back(chartRecord(std::to_string(5000 + n), 23, {0, 0, double(1000 + n), 0, 0},
                                "Closing Stock " + std::to_string(n)));
  books_.importRecords("CHART", chart);
  define({{"0040", "Closing Stock", 5000, 5099, "Y"}});
  const RunResult r = run(answers("Y", "Y") + toDisk("SCHED"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1).header("Closing Stock", true);
  for (int n = 1; n <= count; ++n) {
    const std::string amount = std::to_string(n) + ".00-";
    expected.account(std::to_string(5000 + n), "0000", "Closing Stock " + std::to_string(n), amount,
                     amount);
  }
  expected.total("630.00-", "630.00-").end();  // 1 + 2 + ... + 35
  EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
}

// Schedules whose range holds no account print nothing, not even their
// header: a range of a layout record only, an empty range, a range whose
// last number is below its first, and one past the last account.
TEST_F(Schedules, ScheduleWithNothingPrintableIsLeftOut) {
  loadChart();
  define({{"0005", "Layout Only", 1390, 1390},
          cash,
          {"0015", "Nothing in Range", 1600, 1999},
          {"0020", "Backwards", 1100, 1000},
          {"0025", "Beyond the Accounts", 9000, 9999}});
  const RunResult r = run(answers("N", "Y") + toDisk("SCHED"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  cashWithoutZeros(expected.page(1)).end();
  EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
}

// A page takes lines while it holds no more than 60 (12 heading lines, then
// one line each); a schedule total needs 8 more lines than the page holds.
// 45 expense accounts of 1.00 (year to date 2.00) fill page 1 to 57 lines,
// so their total goes to page 2 under the headers again; the second
// schedule follows it there (20 + 6 lines) and 35 of its 55 accounts fit.
TEST_F(Schedules, PagesHoldSixtyLines) {
  std::vector<files::ChartRecord> chart;
  for (int n = 7001; n <= 7100; ++n)
    chart.push_back(
        chartRecord(std::to_string(n), 9, {1, 2, 0, 0, 0}, "Expense " + std::to_string(n)));
  books_.importRecords("CHART", chart);
  define({{"0010", "First Part", 7001, 7045, "Y"}, {"0020", "Second Part", 7046, 7100, "Y"}});
  const RunResult r = run(answers("N", "Y") + toDisk("SCHED"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  const auto accounts = [&](int from, int to) {
    for (int n = from; n <= to; ++n)
      expected.account(std::to_string(n), "0000", "Expense " + std::to_string(n), "1.00", "2.00");
  };
  expected.page(1).header("First Part", true);
  accounts(7001, 7045);
  expected.page(2).header("First Part", true).total("45.00", "90.00").header("Second Part", true);
  accounts(7046, 7080);
  expected.page(3).header("Second Part", true);
  accounts(7081, 7100);
  expected.total("55.00", "110.00").end();
  EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
}

// Esc at the look between schedules (a key other than Esc at the first page
// start is passed over) ends the report with the abort line and a form feed
// and starts the dialogue again; the next run's first page follows a form
// feed, the program's first page having been printed before.
TEST_F(Schedules, EscapeBetweenSchedulesStartsTheDialogueAgain) {
  loadChart();
  define({cash, property});
  const RunResult r = run(answers("Y", "Y") + toDisk("ONE") + "<Poll>x<Poll><Esc>" +
                          answers("Y", "Y") + toDisk("TWO"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report cashPage;
  cashWithZeros(cashPage.page(1));
  EXPECT_TRUE(sameReport(diskReport("ONE"), cashPage.text() + "** PRINTING ABORTED **\r\n\f"));
  propertyWithZeros(cashPage).end();
  EXPECT_TRUE(sameReport(diskReport("TWO"), "\f" + cashPage.text()));
}

}  // namespace
}  // namespace gl::test::sched
