// The plain special income statement of the fixture company, whole report
// files compared with the pages worked out by hand.
//
// SPECIAL: April (period 4, this year), Year to Date (1-4, this year),
// Budget YTD (1-4, the budget) and Last Year (period 3, last year), each
// with its percent of Total Revenue. Periods 1-3 of this year are posted
// (CHARTHST); April is not: its JOURTRAN lines count. Rent: CHARTHST -900
// in each of 1-3; April's lines -1,100 and -20; a prior-period line PP of
// -5 dated in March adds to period 3; a PY line of -7 dated March 1987 adds
// to last year's period 3 (LASTYEAR -800); a May line is after the current
// date. So Rent is -1,120 / -3,825 (-900 -900 -905 -1,120) / -3,800 / -807.
// Fees -600 and its sub-account 0100 -150 in the year make one line-table
// entry; Dormant is all zero.
//
// The inventory pair 5100 (opening, 22) and 5120 (closing, 23) on the base
// Stock 1300 (type 21, 1,200.00): the opening line's group is, per column,
// the periods after the column's last up to April (0, except last year's
// period 4 of 5100, 40, in the Last Year column) plus 1,200.00; its line
// adds its own periods (this year 30 in each of 1-3, last year 25 in 3):
// 1,200 / 1,290 / 1,200 / 1,265. The closing line turns the group's sign:
// -1,200 / -1,200 / -1,200 / -1,240.
//
// Gross Profit (24 over 4000-5480) counts again in NET INCOME (17 over
// 5490-8980, dollar signs restarted); Hidden (statement code 0: 30 in the
// year) is summed but not printed; Cash on Hand (24 over 1000-1000, below
// the type-20 account) sums Cash's own history: 5,000 + 5,200 + 5,400 and
// April's unposted 75.
#include <gtest/gtest.h>

#include "tests/special-income/special_run.h"

namespace gl::test::si {
namespace {

std::vector<std::string> heading() {
  return {blanks(60) + "Acme Properties",
          " ",
          blanks(56) + "Statement of Operations",
          blanks(50) + periodLine,
          blanks(68),  // a blank title line is one blank, centred
          blanks(63) + "Unaudited",
          " ",
          headingRow({blanks(6) + "April", blanks(2) + "Year to Date", blanks(3) + "Budget YTD",
                      blanks(4) + "Last Year"},
                     true)};
}
std::vector<std::string> footing() {
  return {blanks(56) + "Prepared for the owners", blanks(68)};
}

// The statement; `dormant` keeps the line whose amounts are all zero.
std::string expectedStatement(bool dormant) {
  Pages pages(61, footing());
  pages.raw("<W>").lines(heading());
  pages.line(blanks(59) + "SPECIAL STATEMENT")
      .line(" ")
      .line(chartDescription("Company Only"))  // sub-account 0002: the plain statement's only
      .line(chartDescription("Revenue"))
      .line(row("Rent",
                {{" 1,120.00 ", "100.0"},
                 {" 3,825.00 ", "83.6"},
                 {" 3,800.00 ", "81.9"},
                 {" 807.00 ", "89.0"}},
                true))
      .line(row(
          "Fees",
          {{" 0.00 ", "0.0"}, {" 600.00 ", "13.1"}, {" 840.00 ", "18.1"}, {" 100.00 ", "11.0"}}))
      .line(row("Fees - Annex",
                {{" 0.00 ", "0.0"}, {" 150.00 ", "3.3"}, {" 0.00 ", "0.0"}, {" 0.00 ", "0.0"}}));
  if (dormant)
    pages.line(row("Dormant",
                   {{" 0.00 ", "0.0"}, {" 0.00 ", "0.0"}, {" 0.00 ", "0.0"}, {" 0.00 ", "0.0"}}));
  pages.line(underline('-', 4, true))
      .line(row("Total Revenue", {{" 1,120.00 ", "100.0"},
                                  {" 4,575.00 ", "100.0"},
                                  {" 4,640.00 ", "100.0"},
                                  {" 907.00 ", "100.0"}}))
      .line(" ")
      .line(chartDescription("Cost of Sales"))
      // Debit lines: a percent of a credit base has one blank in front, or
      // parentheses for a credit.
      .line(row("Opening Stock", {{" 1,200.00 ", " 107.1"},
                                  {" 1,290.00 ", " 28.2"},
                                  {" 1,200.00 ", " 25.9"},
                                  {" 1,265.00 ", " 139.5"}}))
      .line(row("Purchases", {{" 410.00 ", " 36.6"},
                              {" 1,610.00 ", " 35.2"},
                              {" 1,520.00 ", " 32.8"},
                              {" 350.00 ", " 38.6"}}))
      .line(row("Closing Stock", {{"(1,200.00)", "(107.1)"},
                                  {"(1,200.00)", "(26.2)"},
                                  {"(1,200.00)", "(25.9)"},
                                  {"(1,240.00)", "(136.7)"}}))
      .line(underline('-', 4, true))
      .line(row("Gross Profit", {{" 710.00 ", "63.4"},
                                 {" 2,875.00 ", "62.8"},
                                 {" 3,120.00 ", "67.2"},
                                 {" 532.00 ", "58.7"}}))
      .line(" ")
      .line(chartDescription("Expenses"))
      .line(row("Repairs", {{" 100.00 ", " 8.9"},
                            {" 700.00 ", " 15.3"},
                            {" 800.00 ", " 17.2"},
                            {" 150.00 ", " 16.5"}}))
      .line(underline('-', 4, true))
      .line(row("Total Expenses", {{" 100.00 ", " 8.9"},
                                   {" 730.00 ", " 16.0"},
                                   {" 800.00 ", " 17.2"},
                                   {" 150.00 ", " 16.5"}}))
      .line(" ")
      .line(underline('-', 4, true))
      .line(row("NET INCOME",
                {{" 610.00 ", "54.5"},
                 {" 2,145.00 ", "46.9"},
                 {" 2,320.00 ", "50.0"},
                 {" 382.00 ", "42.1"}},
                true))
      .line(underline('=', 4, true))
      .line(row("Cash on Hand", {{" 75.00 ", " 6.7"},
                                 {" 15,675.00 ", " 342.6"},
                                 {" 0.00 ", " 0.0"},
                                 {" 0.00 ", " 0.0"}}));
  return pages.endPage().text();
}

TEST_F(SpecialIncomeRun, ColumnsFromAllThreeSourcesWithPercentsAndTheUnpostedLines) {
  loadCompany();
  markSetupSequences();
  // 134 columns: the wide setup sequence first. Zero lines print by default.
  EXPECT_TRUE(sameReport(report({}), expectedStatement(true)));
  EXPECT_TRUE(sameReport(report({"zeros=y"}), expectedStatement(true)));
}

TEST_F(SpecialIncomeRun, ZeroLinesLeftOut) {
  loadCompany();
  markSetupSequences();
  // Dormant goes; Fees and Fees - Annex stay for their other columns, and
  // the underlines stay.
  EXPECT_TRUE(sameReport(report({"zeros=n"}), expectedStatement(false)));
}

TEST_F(SpecialIncomeRun, OneColumnIsNarrowAndTwelveAreWide) {
  load({{"NAMEGL", "NAMEGL.csv"}, {"INCTITL", "INCTITL.csv"}, {"CHART", "CHART_short.csv"}});
  // A short chart: Rent's twelve periods this year are -100, -200, ...,
  // -1,200 (posted: no journal lines read).
  books_.importText("CHARTHST",
                    "account,sub,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11,p12,p13\n"
                    "4010,0000,-100,-200,-300,-400,-500,-600,-700,-800,-900,-1000,-1100,-1200,0\n",
                    {.shared = false, .replace = true});
  markSetupSequences();

  // One column over the year: 45 columns, ordinary print.
  books_.importText("SPECIAL",
                    "percent_flag,column1_heading,column1_first_period,column1_last_period,"
                    "column1_source\nN,Year,01,12,C\n",
                    {.shared = false, .replace = true});
  Pages one(61, {blanks(11) + "Prepared for the owners", blanks(23)});
  one.raw("<N>")
      .lines({blanks(15) + "Acme Properties", " ", blanks(11) + "Statement of Operations",
              blanks(6) + periodLine, blanks(23), blanks(18) + "Unaudited", " ",
              headingRow({blanks(6) + "Year"}, false)})
      .line(chartDescription("Revenue"))
      .line(row("Rent", {{" 7,800.00 "}}, true))
      .line(underline('-', 1, false))
      .line(row("Total Revenue", {{" 7,800.00 "}}))
      .endPage();
  EXPECT_TRUE(sameReport(report({"posted=1"}), one.text()));

  // Twelve columns, one period each: 254 columns, wide print.
  std::string header = "percent_flag", values = "N";
  std::vector<std::string> headings;
  std::vector<Col> rent;
  for (int p = 1; p <= 12; ++p) {
    const std::string c = "column" + std::to_string(p) + "_";
    header += "," + c + "heading," + c + "first_period," + c + "last_period," + c + "source";
    values += ",P" + std::to_string(p) + "," + std::to_string(p) + "," + std::to_string(p) + ",C";
    headings.push_back(blanks(7) + "P" + std::to_string(p));
    rent.push_back(
        {p < 10 ? ' ' + std::to_string(p) + "00.00 " : " 1," + std::to_string(p - 10) + "00.00 "});
  }
  books_.importText("SPECIAL", header + "\n" + values + "\n", {.shared = false, .replace = true});
  Pages twelve(61, {blanks(116) + "Prepared for the owners", blanks(128)});
  twelve.raw("<W>")
      .lines({blanks(120) + "Acme Properties", " ", blanks(116) + "Statement of Operations",
              blanks(110) + periodLine, blanks(128), blanks(123) + "Unaudited", " ",
              headingRow(headings, false)})
      .line(chartDescription("Revenue"))
      .line(row("Rent", rent, true))
      .line(underline('-', 12, false))
      .line(row("Total Revenue", rent))
      .endPage();
  EXPECT_TRUE(sameReport(report({"posted=1"}), twelve.text()));
}

}  // namespace
}  // namespace gl::test::si
