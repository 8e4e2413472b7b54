// The figures of the statement of changes end to end: a chart of typed
// records, the whole report file compared with the text worked out by hand
// from its amounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/changes-statement/statement_run.h"

namespace gl::test::changes {
namespace {

// A chart with every kind of record the statement reads: current assets
// (type 1, and 21) rising and falling, one with a credit balance, current
// liabilities rising and falling, one with a debit balance, fixed assets
// and their contra account, a mortgage, capital and retained earnings, the
// income accounts (types 8, 9, 10, 22), and layout records whose amounts
// are parameters.
std::vector<files::ChartRecord> chart() {
  return {
      chartRecord("1000", 11, {0, 0, 1, 0, 0}, "ASSETS"),
      chartRecord("1010", 1, {10000, 3000, -1000, 800, -300}, "Cash"),
      chartRecord("1020", 1, {-250.50, 100, -350.50, 0, 0}, "Overdrawn Account"),
      chartRecord("1100", 1, {500, 200, -1200, 0, 0}, "Receivables"),
      chartRecord("1200", 1, {1234.50, 1234.50, 0, 0, 0}, "Prepaid Insurance"),
      chartRecord("1300", 21, {2000.49, 500, 0, 0, 0}, "Inventory"),
      chartRecord("1395", 13, {1000, 1390, 1, 0, 0}, "Total Current Assets"),
      chartRecord("1500", 2, {50000, 8000, -3000, 2000, -1000}, "Equipment"),
      chartRecord("1510", 3, {-20000, 1500, -6500, 500, -2000}, "Accum. Depreciation"),
      chartRecord("2000", 11, {0, 0, 1, 0, 0}, "LIABILITIES"),
      chartRecord("2010", 4, {-5000, 4000, -1500, 1000, -500}, "Accounts Payable"),
      chartRecord("2020", 4, {-3000, 0, -2000, 0, -1000}, "Accrued Taxes"),
      chartRecord("2030", 4, {300, 300, 0, 0, 0}, "Customer Deposits"),
      chartRecord("2100", 5, {-30000, 4000, -10000, 1000, -2500}, "Mortgage"),
      chartRecord("3010", 6, {-40000, 2500, -7000, 1000, -2000}, "Capital"),
      chartRecord("3100", 7, {-9000, 600, -1200, 400, -300}, "Retained Earnings"),
      chartRecord("3900", 20, {}, "INCOME STATEMENT"),
      chartRecord("4010", 8, {-12000, -30000, 0, 0, 0}, "Rent"),
      chartRecord("5100", 22, {-500, -1000, 1300, 0, 0}, "Beginning Stock"),
      chartRecord("6010", 9, {3000.50, 9000, 0, 0, 0}, "Expenses"),
      chartRecord("7010", 10, {2000, 5000, 0, 0, 0}, "Depreciation"),
      chartRecord("9990", 20, {}, "END OF INCOME STATEMENT"),
  };
}

std::vector<files::ChartRecord> negated(std::vector<files::ChartRecord> records) {
  for (files::ChartRecord& r : records)
    for (double& a : r.amount) a = -a;
  return records;
}

// Section 1: beginning of year A1 - A3 - A2, now A1, change A2 + A3, each
// rounded to whole units, halves up: the overdrawn account's -250.50 is
// -250, prepaid insurance's 1,234.50 is 1,235, inventory's 2,000.49 is
// 2,000. Negative figures are in parentheses (sign flag 1). Totals 11,000,
// 13,485 and 2,485.
//
// Section 2: payables -7,500, -5,000, +2,500; taxes -1,000, -3,000, -2,000;
// deposits 0, 300, 300. Positive figures are in parentheses (sign flag 2).
// Totals -8,500, -7,700, 800. Working capital 2,500 and 5,785, up 3,285.
//
// The computed lines (current period; year to date):
//  1 net income: -12,000 + 3,000.50 + 2,000 - 500 = -7,499.50, printed
//    7,499 (halves up); -30,000 + 9,000 + 5,000 - 1,000 = -17,000
//  2 depreciation 2,000; 5,000
//  3 -7,499.50 - 2,000 = -9,499.50 (9,499); -22,000
//  4 equipment credits, contra credits and debits, depreciation:
//    -1,000 - 2,000 + 500 + 2,000 = -500; -3,000 + 1,500 - 6,500 + 5,000 = -3,000
//  5 capital credits -2,000; capital and retained earnings credits -8,200
//  6 mortgage credits -2,500; -10,000
//  7 -5,000; -21,200
//  8 -14,499.50 (14,499); -43,200
//  9 equipment debits 2,000; 8,000
// 10 capital and retained earnings debits 1,400; capital debits 2,500
// 11 mortgage debits 1,000; 4,000
// 12 4,400; 14,500
// 13 -10,099.50 (10,099); -28,700
// Sources are credits: printed plain when negative (flag 0); uses plain
// when positive (flag 1).
TEST_F(ChangesStatement, StatementOfAChart) {
  acme_.loadChart(chart());
  std::vector<std::string> page1 = workingCapitalHeading(1, "Current Assets");
  for (const std::vector<std::string>& part : std::vector<std::vector<std::string>>{
           {dollarRow("Cash", "8,000", "10,000", "2,000"),
            row("Overdrawn Account", "0", "(250)", "(250)"),
            row("Receivables", "1,500", "500", "(1,000)"),
            row("Prepaid Insurance", "0", "1,235", "1,235"),
            row("Inventory", "1,500", "2,000", "500")},
           sectionTotal("     Total Current Assets", "11,000", "13,485", "2,485"),
           liabilitiesOpening(),
           {dollarRow("Accounts Payable", "7,500", "5,000", "(2,500)"),
            row("Accrued Taxes", "1,000", "3,000", "2,000"),
            row("Customer Deposits", "0", "(300)", "(300)")},
           sectionTotal("     Total Current Liab.", "8,500", "7,700", "(800)"),
           summary("2,500", "5,785", "3,285")})
    page1.insert(page1.end(), part.begin(), part.end());

  const FundsFigures funds = {{{"7,499", "17,000"},
                               {"2,000", "5,000"},
                               {"9,499", "22,000"},
                               {"500", "3,000"},
                               {"2,000", "8,200"},
                               {"2,500", "10,000"},
                               {"5,000", "21,200"},
                               {"14,499", "43,200"},
                               {"2,000", "8,000"},
                               {"1,400", "2,500"},
                               {"1,000", "4,000"},
                               {"4,400", "14,500"},
                               {"10,099", "28,700"}}};
  EXPECT_TRUE(sameReport(acme_.report(), printedPage(page1) + printedPage(fundsPage(2, funds))));
}

// Every amount of the other sign: what was plain is in parentheses and the
// other way round, and the halves now go up the other way: 250.50 is 251,
// -1,234.50 is -1,234, 7,499.50 is 7,500.
TEST_F(ChangesStatement, AmountsOfTheOtherSign) {
  acme_.loadChart(negated(chart()));
  std::vector<std::string> page1 = workingCapitalHeading(1, "Current Assets");
  for (const std::vector<std::string>& part : std::vector<std::vector<std::string>>{
           {dollarRow("Cash", "(8,000)", "(10,000)", "(2,000)"),
            row("Overdrawn Account", "0", "251", "251"),
            row("Receivables", "(1,500)", "(500)", "1,000"),
            row("Prepaid Insurance", "0", "(1,234)", "(1,234)"),
            row("Inventory", "(1,500)", "(2,000)", "(500)")},
           sectionTotal("     Total Current Assets", "(11,000)", "(13,483)", "(2,483)"),
           liabilitiesOpening(),
           {dollarRow("Accounts Payable", "(7,500)", "(5,000)", "2,500"),
            row("Accrued Taxes", "(1,000)", "(3,000)", "(2,000)"),
            row("Customer Deposits", "0", "300", "300")},
           sectionTotal("     Total Current Liab.", "(8,500)", "(7,700)", "800"),
           summary("(2,500)", "(5,783)", "(3,283)")})
    page1.insert(page1.end(), part.begin(), part.end());

  const FundsFigures funds = {{{"(7,500)", "(17,000)"},
                               {"(2,000)", "(5,000)"},
                               {"(9,500)", "(22,000)"},
                               {"(500)", "(3,000)"},
                               {"(2,000)", "(8,200)"},
                               {"(2,500)", "(10,000)"},
                               {"(5,000)", "(21,200)"},
                               {"(14,500)", "(43,200)"},
                               {"(2,000)", "(8,000)"},
                               {"(1,400)", "(2,500)"},
                               {"(1,000)", "(4,000)"},
                               {"(4,400)", "(14,500)"},
                               {"(10,100)", "(28,700)"}}};
  EXPECT_TRUE(sameReport(acme_.report(), printedPage(page1) + printedPage(fundsPage(2, funds))));
}

// A chart without current liabilities prints the assets, their total and
// the summary with nothing for the liabilities; one without current assets
// still has its heading and a zero asset total before the liabilities; with
// a single current asset only the first liability has dollar signs, as in
// any section. With no income accounts and no other movement every computed
// line is 0.
TEST_F(ChangesStatement, ChartsWithFewCurrentAccounts) {
  struct Case {
    std::string name;
    std::vector<files::ChartRecord> chart;
    std::vector<std::vector<std::string>> parts;
  };
  const Case cases[] = {
      {"no current liabilities",
       {chartRecord("1010", 1, {10000, 3000, -1000, 0, 0}, "Cash"),
        chartRecord("2110", 5, {-5000, 0, 0, 0, 0}, "Mortgage")},
       {{dollarRow("Cash", "8,000", "10,000", "2,000")},
        sectionTotal("     Total Current Assets", "8,000", "10,000", "2,000"),
        summary("8,000", "10,000", "2,000")}},
      {"no current assets",
       {chartRecord("2010", 4, {-5000, 0, -5000, 0, 0}, "Accounts Payable")},
       {sectionTotal("     Total Current Assets", "0", "0", "0"),
        liabilitiesOpening(),
        {dollarRow("Accounts Payable", "0", "5,000", "5,000")},
        sectionTotal("     Total Current Liab.", "0", "5,000", "5,000"),
        summary("0", "(5,000)", "(5,000)")}},
      {"one current asset",
       {chartRecord("1010", 1, {10000, 3000, -1000, 0, 0}, "Cash"),
        chartRecord("2010", 4, {-5000, 0, -5000, 0, 0}, "Accounts Payable"),
        chartRecord("2020", 4, {-1000, 0, -1000, 0, 0}, "Accrued Taxes")},
       {{dollarRow("Cash", "8,000", "10,000", "2,000")},
        sectionTotal("     Total Current Assets", "8,000", "10,000", "2,000"),
        liabilitiesOpening(),
        {dollarRow("Accounts Payable", "0", "5,000", "5,000"),
         row("Accrued Taxes", "0", "1,000", "1,000")},
        sectionTotal("     Total Current Liab.", "0", "6,000", "6,000"),
        summary("8,000", "4,000", "(4,000)")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Acme acme;
    acme.loadChart(c.chart);
    std::vector<std::string> page1 = workingCapitalHeading(1, "Current Assets");
    for (const auto& part : c.parts) page1.insert(page1.end(), part.begin(), part.end());
    EXPECT_TRUE(
        sameReport(acme.report(), printedPage(page1) + printedPage(fundsPage(2, noFunds()))));
  }
}

}  // namespace
}  // namespace gl::test::changes
