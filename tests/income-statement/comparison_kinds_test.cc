// The budget and last-year comparisons (kinds 3 to 6) of the fixture
// company (described in plain_kinds_test.cc), whole report files compared
// with the pages worked out by hand. Figures are in whole units; a variance
// is the comparison figure less the actual, its percent that of the
// comparison figure, "*****" where there is no comparison figure.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "tests/income-statement/statement_run.h"

namespace gl::test::is {
namespace {

constexpr int wide = 132;

// The figures of a line as printed: comparison, actual and variance with
// their enclosure (" 900 ", "(1,300)") and the percent in 8 characters,
// for the current period and then the year to date.
using Figures = std::array<std::string, 8>;
using Scenario = std::map<std::string, Figures>;

std::string comparisonRow(const std::string& text, const Figures& f, bool dollars) {
  const std::string sign = dollars ? "$" : " ";
  auto figure = [&](const std::string& shown) { return rightAligned(sign + shown, 14); };
  std::string line = ' ' + chartDescription(text);
  const int columns[8] = {27, 42, 57, 71, 80, 95, 110, 124};
  for (int i = 0; i < 8; ++i) line = at(line, columns[i], i % 4 == 3 ? f[i] : figure(f[i]));
  return line;
}

std::string underline(char stroke) {
  const std::string v = std::string(14, stroke) + " ";
  const std::string half = v + v + v + std::string(7, stroke);
  return at("", 27, half + " " + half);
}

std::string expectedReport(const std::string& title, const std::string& label,
                           const Scenario& figures) {
  Pages pages(60, footingLines(wide));
  pages.lines(headingLines(wide, title))
      .line(at("", 27,
               "----------------- Current Period -------------------  "
               "----------------- Year To Date --------------------"))
      .line(at("", 34,
               label + "      Actual       Variance  Percent        " + label +
                   "      Actual       Variance  Percent"));
  for (const Entry& e : fixtureBody(wide)) {
    if (e.what == 'T') pages.line(e.text);
    if (e.what == ' ') pages.line(" ");
    if (e.what == '-' || e.what == '=') pages.line(underline(e.what));
    if (e.what != 'A') continue;
    auto found = figures.find(e.text);
    if (found != figures.end()) pages.line(comparisonRow(e.text, found->second, e.dollars));
  }
  return pages.endPage().text();
}

const std::string stars = "  *****";

// The budget of period 3 (posted: the period before the company's period
// 4) and of periods 1 to 3: Rent -900 / -2,700, Fees -100 / -300, Repairs
// 300 / 600; no budget for the other accounts. The Cash on Hand subtotal
// of balance-sheet accounts is not part of a comparison.
const Scenario budget = {
    {"Rent",
     {" 900 ", " 1,000 ", " 100 ", "   11.1 ", " 2,700 ", " 4,000 ", " 1,300 ", "   48.1 "}},
    {"Fees", {" 100 ", " 200 ", " 100 ", "  100.0 ", " 300 ", " 800 ", " 500 ", "  166.7 "}},
    {"Fees - Annex", {" 0 ", " 50 ", " 50 ", stars, " 0 ", " 150 ", " 150 ", stars}},
    {"Total Revenue",
     {" 1,000 ", " 1,250 ", " 250 ", "   25.0 ", " 3,000 ", " 4,950 ", " 1,950 ", "   65.0 "}},
    {"Opening Stock", {" 0 ", " 1,300 ", "(1,300)", stars, " 0 ", " 1,500 ", "(1,500)", stars}},
    {"Purchases", {" 0 ", " 400 ", "(400)", stars, " 0 ", " 1,200 ", "(1,200)", stars}},
    {"Closing Stock", {" 0 ", "(1,200)", " 1,200 ", stars, " 0 ", "(1,200)", " 1,200 ", stars}},
    {"Gross Profit",
     {" 1,000 ", " 750 ", "(250)", "  (25.0)", " 3,000 ", " 3,450 ", " 450 ", "   15.0 "}},
    {"Repairs", {" 300 ", " 250 ", " 50 ", "   16.7 ", " 600 ", " 700 ", "(100)", "  (16.7)"}},
    {"Cash Increase", {" 0 ", " 300 ", "(300)", stars, " 0 ", " 2,000 ", "(2,000)", stars}},
    {"Total Expenses",
     {" 300 ", " 560 ", "(260)", "  (86.7)", " 600 ", " 2,720 ", "(2,120)", " (353.3)"}},
    {"NET INCOME",
     {" 700 ", " 190 ", "(510)", "  (72.9)", " 2,400 ", " 730 ", "(1,670)", "  (69.6)"}},
};

TEST_F(IncomeStatementRun, BudgetComparisonWithAndWithoutItsColumnLabel) {
  loadCompany();
  load({{"BUDGL", "BUDGL.csv"}});
  EXPECT_TRUE(sameReport(report({"kind=3", "posted=1"}),
                         expectedReport("Budget Comparison Report", "Budget   ", budget)));
  EXPECT_TRUE(sameReport(report({"kind=4", "posted=1"}),
                         expectedReport("Budget Comparison Report", "", budget)));
}

// From the system menu: choice 8, its eight options and the disk file.
TEST_F(IncomeStatementRun, BudgetComparisonFromTheMenu) {
  loadCompany();
  load({{"BUDGL", "BUDGL.csv"}});
  const std::string options =
      "3<Enter>1<Enter><Enter><Enter><Enter><Enter><Enter>" + periodLine + "<Enter>";
  const RunResult r = runProcess(
      binary("gl"), {"--home", books_.home().string()},
      {{"GL_TIME", "10:00:00"}, {"GL_TYPE", "8<Enter>" + options + "D<Enter>MENU<Enter>"}});
  EXPECT_EQ(r.status, 3) << r.err;  // the menu is back and the keys are used up
  EXPECT_TRUE(sameReport(books_.report("MENU"),
                         expectedReport("Budget Comparison Report", "Budget   ", budget)));
}

TEST_F(IncomeStatementRun, LastYearComparisonOfAnUnpostedPeriod) {
  loadCompany();
  load({{"LASTYEAR", "LASTYEAR.csv"}, {"JOURTRAN", "JOURTRAN.csv"}});
  // Period 4 and periods 1 to 4 of last year: Rent -800 / -3,200, Repairs
  // 150 / 600; the closing stock takes its own record's period 4 (-1,100)
  // and period 3 (-1,000), as stored. The actual figures are those of the
  // unposted period (see the plain kinds).
  const Scenario lastYear = {
      {"Rent",
       {" 800 ", " 1,120 ", " 320 ", "   40.0 ", " 3,200 ", " 5,120 ", " 1,920 ", "   60.0 "}},
      {"Fees", {" 0 ", " 0 ", " 0 ", "    0.0 ", " 0 ", " 800 ", " 800 ", stars}},
      {"Fees - Annex", {" 0 ", " 0 ", " 0 ", "    0.0 ", " 0 ", " 150 ", " 150 ", stars}},
      {"Total Revenue",
       {" 800 ", " 1,120 ", " 320 ", "   40.0 ", " 3,200 ", " 6,070 ", " 2,870 ", "   89.7 "}},
      {"Opening Stock", {" 0 ", " 1,200 ", "(1,200)", stars, " 0 ", " 1,500 ", "(1,500)", stars}},
      {"Purchases", {" 0 ", " 0 ", " 0 ", "    0.0 ", " 0 ", " 1,200 ", "(1,200)", stars}},
      {"Closing Stock",
       {"(1,100)", "(1,200)", " 100 ", "    9.1 ", "(1,000)", "(1,200)", " 200 ", "   20.0 "}},
      {"Gross Profit",
       {" 1,900 ", " 1,120 ", "(780)", "  (41.1)", " 4,200 ", " 4,570 ", " 370 ", "    8.8 "}},
      {"Repairs", {" 150 ", " 100 ", " 50 ", "   33.3 ", " 600 ", " 800 ", "(200)", "  (33.3)"}},
      {"Cash Increase", {" 0 ", " 300 ", "(300)", stars, " 0 ", " 2,000 ", "(2,000)", stars}},
      {"Total Expenses",
       {" 150 ", " 400 ", "(250)", " (166.7)", " 600 ", " 2,820 ", "(2,220)", " (370.0)"}},
      {"NET INCOME",
       {" 1,750 ", " 720 ", "(1,030)", "  (58.9)", " 3,600 ", " 1,750 ", "(1,850)", "  (51.4)"}},
  };
  EXPECT_TRUE(sameReport(report({"kind=5", "posted=0"}),
                         expectedReport("Last Year Comparison Report", "Last Year", lastYear)));
  EXPECT_TRUE(sameReport(report({"kind=6", "posted=0"}),
                         expectedReport("Last Year Comparison Report", "", lastYear)));
}

}  // namespace
}  // namespace gl::test::is
