// The run of the special income statement: page breaks and the footing
// that fills each page to its 61st line, the room check once per statement
// record, a subtotal whose 99 blank lines start a new page, a SPECIAL record
// of the earlier layout, Esc, and the screen with its closing prompt.
#include <gtest/gtest.h>

#include "ledgerlib/files/statement.h"
#include "tests/special-income/special_run.h"
#include "tests/support/records.h"
#include "tests/support/screen_text.h"

namespace gl::test::si {
namespace {

// One column, Year (periods 1-12 of this year): 45 columns.
const std::string oneColumn =
    "percent_flag,column1_heading,column1_first_period,column1_last_period,column1_source\n"
    "N,Year,01,12,C\n";

std::vector<std::string> heading() {
  return {blanks(15) + "Acme Properties",
          " ",
          blanks(11) + "Statement of Operations",
          blanks(6) + periodLine,
          blanks(23),
          blanks(18) + "Unaudited",
          " ",
          headingRow({blanks(6) + "Year"}, false)};
}
std::vector<std::string> footing() {
  return {blanks(11) + "Prepared for the owners", blanks(23)};
}

class RunOfTheStatement : public SpecialIncomeRun {
 protected:
  void SetUp() override {
    load({{"NAMEGL", "NAMEGL.csv"}, {"INCTITL", "INCTITL.csv"}});
    books_.importText("SPECIAL", oneColumn, {.shared = false, .replace = true});
  }
};

// The type-20 account, accounts 4001 up to `last` of 1.00 in the year, a
// subtotal of them (4090) with `blankLines`, a left title (4095) and the
// end (9990).
void loadAccountsAndTotal(Books& books, int last, double blankLines) {
  std::vector<files::ChartRecord> chart{test::chartRecord("3900", 20)};
  std::vector<files::HistoryRecord> history;
  for (int a = 4001; a <= last; ++a) {
    files::ChartRecord r = test::chartRecord(std::to_string(a), 9);
    r.statementCode = 1;
    chart.push_back(r);
    history.push_back(test::historyRecord(r.key(), {1}));
  }
  files::ChartRecord total = test::chartRecord("4090", 17, {4000, 4089, blankLines}, "Total");
  total.statementCode = 1;
  chart.push_back(total);
  chart.push_back(test::chartRecord("4095", 12, {}, "After the break"));
  chart.push_back(test::chartRecord("9990", 20));
  books.importRecords("CHART", chart);
  books.importRecords("CHARTHST", history);
}

std::string account(int a, bool dollars) {
  return row("Account " + std::to_string(a), {{" 1.00 "}}, dollars);
}

TEST_F(RunOfTheStatement, PageBreaksAndASubtotalThatEndsItsPage) {
  // 55 accounts, their subtotal with 99 blank lines, a title after it.
  loadAccountsAndTotal(books_, 4055, 99);
  // Page 1: eight heading lines and 52 accounts reach 60 lines; the next
  // account starts page 2, whose first line has the dollar sign again.
  Pages expected(61, footing());
  expected.lines(heading());
  for (int a = 4001; a <= 4052; ++a) expected.line(account(a, a == 4001));
  expected.endPage().lines(heading());
  for (int a = 4053; a <= 4055; ++a) expected.line(account(a, a == 4053));
  expected.line(row("Total", {{" 55.00 "}}))
      .endPage()
      .lines(heading())
      .line(chartDescription("After the break"))
      .endPage();
  EXPECT_TRUE(sameReport(report({"posted=1"}), expected.text()));
}

TEST_F(RunOfTheStatement, ThePageIsCheckedForRoomOncePerStatementRecord) {
  // 52 accounts: the subtotal arrives at line 59 with account 4052 waiting.
  // Both lines go on the page (the footing still begins after line 61); the
  // title after them starts the next page.
  loadAccountsAndTotal(books_, 4052, 0);
  Pages expected(61, footing());
  expected.lines(heading());
  for (int a = 4001; a <= 4052; ++a) expected.line(account(a, a == 4001));
  expected.line(row("Total", {{" 52.00 "}}))
      .endPage()
      .lines(heading())
      .line(chartDescription("After the break"))
      .endPage();
  EXPECT_TRUE(sameReport(report({"posted=1"}), expected.text()));
}

TEST_F(RunOfTheStatement, ASpecialRecordOfTheEarlierLayoutPrintsAsItsConvertedForm) {
  // Rent is -900 in each of periods 1 to 3: the column of period 2 alone.
  load({{"CHART", "CHART_short.csv"}, {"CHARTHST", "CHARTHST.csv"}});
  const std::string header =
      "percent_flag,column1_heading,column1_first_period,column1_last_period,column1_source\n";
  books_.importText("SPECIAL", header + "N,April,02,02,C\n", {.shared = false, .replace = true});
  const std::string current = report({"posted=1"});
  EXPECT_NE(current.find(row("Rent", {{" 900.00 "}}, true)), std::string::npos) << current;
  // The same column in the earlier layout, written through the current
  // fields: the heading's 16th character and periods 02 and 02 from data
  // position 17 on, no source letter. Read unconverted it would be periods
  // 0 to 13.
  books_.importText("SPECIAL", header + "N,April,\" 0\",20,2\n",
                    {.shared = false, .replace = true});
  EXPECT_TRUE(sameReport(report({"posted=1"}), current));
}

TEST_F(RunOfTheStatement, EscAtThePageStartAbortsTheReport) {
  load({{"CHART", "CHART_short.csv"}});
  const RunResult r = run({"posted=1"}, {"--dest", "disk", "--file", "SI"}, "<Poll><Esc>");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(books_.report("SI"), "** PRINTING ABORTED **\r\n\f");
}

TEST_F(RunOfTheStatement, OnTheScreenTheLastPageWaitsForEnter) {
  load({{"CHART", "CHART_short.csv"}});
  const RunResult r = run({"posted=1"}, {"--dest", "screen"}, "x<Enter>");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> shown = screenRows(screen());
  ASSERT_EQ(shown.size(), 25u);
  const std::vector<std::string> lines = heading();
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(shown[i], lines[i] + blanks(80 - lines[i].size())) << i;
  EXPECT_EQ(shown[8], chartDescription("Revenue") + blanks(55));
  EXPECT_EQ(shown[24], blanks(27) + "Press <ENTER> to continue." + blanks(27));
}

}  // namespace
}  // namespace gl::test::si
