// The plain income statement (kinds 1 and 2) of the fixture company, whole
// report files compared with the pages worked out by hand.
//
// The fixture chart after the type-20 account 3900: a centred title, a left
// title with sub-account 0001 (never printed), Revenue (Rent -1,000.00 /
// -4,000.00; Fees -200.00 / -800.00 and its sub-account 0100 -50.00 /
// -150.00, one line-table entry; Dormant 0 / 0), Total Revenue (17 over
// 4000-4080, the 100 comparison account); Cost of Sales: Opening Stock
// (22: 100.00 / 300.00 on the group base Stock 1300, type 21, 1,200.00),
// Purchases 400.00 / 1,200.00, Closing Stock (23 on 1300); Gross Profit (24
// over 4000-5480, so it counts in NET INCOME); Expenses: Repairs 250.00 /
// 700.00, Hidden (statement code 0: 10.00 / 20.00, not printed but summed),
// Cash Increase (27 on Cash 1000: period debits 400.00 and credits -100.00,
// year 3,000.00 and -1,000.00); Total Expenses (17 over 6000-6480); NET
// INCOME (17 over 5490-8980: Gross Profit and the expenses; its dollar
// signs restart); Cash on Hand (24 over 1000-1000, below the type-20
// account: the balance of Cash, 5,000.00, in kind 1 only); the closing type
// 20 record.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "tests/income-statement/statement_run.h"

namespace gl::test::is {
namespace {

// Figures of a line: current amount, its percent, year to date, its percent.
using Figures = std::array<std::string, 4>;
using Scenario = std::map<std::string, Figures>;

const std::string noPercent = blanks(7);

// Posted, cents: the chart's own amounts; percents of Total Revenue
// (-1,250.00 / -4,950.00).
const Scenario posted = {
    {"Rent", {" 1,000.00 ", "   80.0", " 4,000.00 ", "   80.8"}},
    {"Fees", {" 200.00 ", "   16.0", " 800.00 ", "   16.2"}},
    {"Fees - Annex", {" 50.00 ", "    4.0", " 150.00 ", "    3.0"}},
    {"Total Revenue", {" 1,250.00 ", "  100.0", " 4,950.00 ", "  100.0"}},
    // 1,200.00 + 100.00 and 1,200.00 + 300.00; the stock is -1,200.00.
    {"Opening Stock", {" 1,300.00 ", " 104.0 ", " 1,500.00 ", "  30.3 "}},
    {"Purchases", {" 400.00 ", "  32.0 ", " 1,200.00 ", "  24.2 "}},
    {"Closing Stock", {"(1,200.00)", " (96.0)", "(1,200.00)", " (24.2)"}},
    {"Gross Profit", {" 750.00 ", "   60.0", " 3,450.00 ", "   69.7"}},
    {"Repairs", {" 250.00 ", "  20.0 ", " 700.00 ", "  14.1 "}},
    // 400.00 - 100.00 in the period, 3,000.00 - 1,000.00 in the year.
    {"Cash Increase", {" 300.00 ", "  24.0 ", " 2,000.00 ", "  40.4 "}},
    // 250.00 + 10.00 + 300.00 and 700.00 + 20.00 + 2,000.00.
    {"Total Expenses", {" 560.00 ", "  44.8 ", " 2,720.00 ", "  54.9 "}},
    // -750.00 + 560.00 and -3,450.00 + 2,720.00.
    {"NET INCOME", {" 190.00 ", "   15.2", " 730.00 ", "   14.7"}},
    {"Cash on Hand", {" 5,000.00 ", " 400.0 ", " 5,000.00 ", " 101.0 "}},
};

struct Choice {
  int kind = 1;
  bool current = true, yearToDate = true, percent = false;
  int width = 80;
};

std::string underline(char stroke, const Choice& c) {
  const std::string rule = std::string(16, stroke) + " " + std::string(7, c.percent ? stroke : ' ');
  std::string line;
  if (c.current) line = at(line, 29, rule);
  if (c.yearToDate) line = at(line, 56, rule);
  return line;
}

std::vector<std::string> columnHeadings(const Choice& c) {
  const std::string label = c.percent ? "Percent" : noPercent;
  std::string first, second;
  if (c.current) {
    first = at(at(first, 35, "Current"), 45, label);
    second = at(second, 35, "Period");
  }
  if (c.yearToDate) {
    first = at(first, 59, "Year to      " + label);
    second = at(second, 61, "Date");
  }
  return {first, second};
}

// The whole report of one page: heading, the body lines the scenario has
// figures for, footing.
std::string expectedReport(const Choice& c, const Scenario& figures, const std::string& title,
                           const std::string& squareFeet = {}) {
  Pages pages(60, footingLines(c.width));
  pages.lines(headingLines(c.width, title, squareFeet)).lines(columnHeadings(c));
  for (const Entry& e : fixtureBody(c.width)) {
    switch (e.what) {
      case 'T':
        pages.line(e.text);
        break;
      case ' ':
        pages.line(" ");
        break;
      case '-':
      case '=':
        pages.line(underline(e.what, c));
        break;
      default: {
        auto found = figures.find(e.text);
        if (found == figures.end()) break;
        const Figures& f = found->second;
        const std::string sign = e.dollars ? "$" : " ";
        std::optional<Col> current, yearToDate;
        if (c.current) current = Col{sign, f[0], c.percent ? f[1] : noPercent};
        if (c.yearToDate) yearToDate = Col{sign, f[2], c.percent ? f[3] : noPercent};
        pages.line(plainRow(e.text, current, yearToDate));
      }
    }
  }
  return pages.endPage().text();
}

const std::string title = "Statement of Operations";

TEST_F(IncomeStatementRun, KindOneForEachColumnChoiceWithAndWithoutPercents) {
  loadCompany();
  const struct {
    const char* name;
    std::vector<std::string> options;
    Choice choice;
  } cases[] = {
      {"both columns", {"columns=3"}, {}},
      {"both columns with percents", {"columns=3", "percent=y"}, {1, true, true, true}},
      {"the current period", {"columns=1"}, {1, true, false, false}},
      {"the year to date with percents", {"columns=2", "percent=y"}, {1, false, true, true}},
      // Square feet below 1 turn the per-square-foot option off.
      {"half a square foot", {"per-sqft=y", "sqft=0.5"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> options = c.options;
    options.push_back("posted=1");
    EXPECT_TRUE(sameReport(report(options), expectedReport(c.choice, posted, title)));
  }
}

TEST_F(IncomeStatementRun, KindTwoIsWideWithBothColumnsNoPercentsAndNoBalanceSheetSubtotal) {
  loadCompany();
  Scenario figures = posted;
  figures.erase("Cash on Hand");  // a type 24 below the type-20 account is left out
  EXPECT_TRUE(sameReport(report({"kind=2", "posted=1", "columns=1", "percent=y"}),
                         expectedReport({2, true, true, false, 132}, figures, title)));
}

TEST_F(IncomeStatementRun, PerSquareFoot) {
  loadCompany();
  // Every amount halved and rounded to cents, the inventory lines once
  // from their group (1,300.00 / 2 and 1,500.00 / 2), the balance-sheet
  // subtotal from the summed balance.
  const Scenario perFoot = {
      {"Rent", {" 500.00 ", "", " 2,000.00 ", ""}},
      {"Fees", {" 100.00 ", "", " 400.00 ", ""}},
      {"Fees - Annex", {" 25.00 ", "", " 75.00 ", ""}},
      {"Total Revenue", {" 625.00 ", "", " 2,475.00 ", ""}},
      {"Opening Stock", {" 650.00 ", "", " 750.00 ", ""}},
      {"Purchases", {" 200.00 ", "", " 600.00 ", ""}},
      {"Closing Stock", {"(600.00)", "", "(600.00)", ""}},
      {"Gross Profit", {" 375.00 ", "", " 1,725.00 ", ""}},
      {"Repairs", {" 125.00 ", "", " 350.00 ", ""}},
      {"Cash Increase", {" 150.00 ", "", " 1,000.00 ", ""}},
      {"Total Expenses", {" 280.00 ", "", " 1,360.00 ", ""}},
      {"NET INCOME", {" 95.00 ", "", " 365.00 ", ""}},
      {"Cash on Hand", {" 2,500.00 ", "", " 2,500.00 ", ""}},
  };
  EXPECT_TRUE(sameReport(report({"posted=1", "per-sqft=y", "sqft=2"}),
                         expectedReport({}, perFoot, title, "Amount Per 2 Square Feet")));
}

TEST_F(IncomeStatementRun, ZeroLinesKeptAndWholeUnits) {
  loadCompany();
  Scenario withZeros = posted;
  withZeros["Dormant"] = {" 0.00 ", "", " 0.00 ", ""};
  EXPECT_TRUE(sameReport(report({"posted=1", "zeros=y"}), expectedReport({}, withZeros, title)));

  load({{"NAMEGL", "NAMEGL_whole.csv"}});
  const Scenario whole = {
      {"Rent", {" 1,000 ", "", " 4,000 ", ""}},
      {"Fees", {" 200 ", "", " 800 ", ""}},
      {"Fees - Annex", {" 50 ", "", " 150 ", ""}},
      {"Total Revenue", {" 1,250 ", "", " 4,950 ", ""}},
      {"Opening Stock", {" 1,300 ", "", " 1,500 ", ""}},
      {"Purchases", {" 400 ", "", " 1,200 ", ""}},
      {"Closing Stock", {"(1,200)", "", "(1,200)", ""}},
      {"Gross Profit", {" 750 ", "", " 3,450 ", ""}},
      {"Repairs", {" 250 ", "", " 700 ", ""}},
      {"Cash Increase", {" 300 ", "", " 2,000 ", ""}},
      {"Total Expenses", {" 560 ", "", " 2,720 ", ""}},
      {"NET INCOME", {" 190 ", "", " 730 ", ""}},
      {"Cash on Hand", {" 5,000 ", "", " 5,000 ", ""}},
  };
  EXPECT_TRUE(sameReport(report({"posted=1"}), expectedReport({}, whole, title)));
}

TEST_F(IncomeStatementRun, UnpostedPeriodTakesTheJournalUpToTheCurrentDate) {
  loadCompany();
  load({{"JOURTRAN", "JOURTRAN.csv"}});
  // JOURTRAN: Rent -1,100.00 and -20.00 in April (the -999.00 of May is
  // after the current date), Repairs 120.00 and -20.00, Cash 75.00. The
  // current period is the journal's; accounts without April lines show 0.
  const Scenario unposted = {
      {"Rent", {" 1,120.00 ", "", " 5,120.00 ", ""}},
      {"Fees", {" 0.00 ", "", " 800.00 ", ""}},
      {"Fees - Annex", {" 0.00 ", "", " 150.00 ", ""}},
      {"Total Revenue", {" 1,120.00 ", "", " 6,070.00 ", ""}},
      // The group takes the opening line's journal amount (none): 1,200.00.
      {"Opening Stock", {" 1,200.00 ", "", " 1,500.00 ", ""}},
      {"Purchases", {" 0.00 ", "", " 1,200.00 ", ""}},
      {"Closing Stock", {"(1,200.00)", "", "(1,200.00)", ""}},
      {"Gross Profit", {" 1,120.00 ", "", " 4,570.00 ", ""}},
      {"Repairs", {" 100.00 ", "", " 800.00 ", ""}},
      {"Cash Increase", {" 300.00 ", "", " 2,000.00 ", ""}},
      {"Total Expenses", {" 400.00 ", "", " 2,820.00 ", ""}},
      {"NET INCOME", {" 720.00 ", "", " 1,750.00 ", ""}},
      // The balance with the unposted 75.00.
      {"Cash on Hand", {" 5,075.00 ", "", " 5,075.00 ", ""}},
  };
  EXPECT_TRUE(sameReport(report({"posted=0"}), expectedReport({}, unposted, title)));
  // Posted, the same journal is not read.
  EXPECT_TRUE(sameReport(report({"posted=1"}), expectedReport({}, posted, title)));
}

// An underline with no line printed since the heading is left out with the
// zero lines; format records with sub-account 0001 (an underline, a
// subtotal with two blank lines) do nothing at all, zero lines or not.
TEST_F(IncomeStatementRun, UnderlinesWithoutLinesAndSuppressedFormatRecords) {
  loadCompany("NAMEGL.csv", "CHART_quiet.csv");
  const Choice both;
  auto expected = [&](bool zeros) {
    Pages pages(60, footingLines(80));
    pages.lines(headingLines(80, title)).lines(columnHeadings(both));
    pages.line(chartDescription("Revenue"));
    if (zeros)
      pages.line(plainRow("Dormant", Col{"$", " 0.00 "}, Col{"$", " 0.00 "}))
          .line(underline('-', both))
          .line(plainRow("Total Dormant", Col{" ", " 0.00 "}, Col{" ", " 0.00 "}));
    pages.line(chartDescription("Other Revenue"))
        .line(plainRow("Rent", Col{zeros ? " " : "$", " 100.00 "},
                       Col{zeros ? " " : "$", " 400.00 "}))
        .line(underline('-', both));
    return pages.endPage().text();
  };
  EXPECT_TRUE(sameReport(report({"posted=1"}), expected(false)));
  EXPECT_TRUE(sameReport(report({"posted=1", "zeros=y"}), expected(true)));
}

}  // namespace
}  // namespace gl::test::is
