// The balance sheet end to end: a fixture company is loaded with gl import,
// the program runs through gl run with its options set as the menu leaves
// them, and the whole report file is compared with the text worked out by
// hand from the chart, its history and the title file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/books.h"
#include "tests/support/report_text.h"
#include "tests/support/screen_text.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

// The sign place and a 16-character amount as the amount columns hold them.
std::string amount(char sign, const std::string& text) {
  return std::string(1, sign) + std::string(16 - text.size(), ' ') + text;
}

constexpr int col1 = 28, col2 = 46, col3 = 63;

// An account, subtotal or distribution line: description from column 3 as
// stored (25 characters), then the amount.
std::string entry(const std::string& description, int column, char sign, const std::string& text) {
  std::string d = description;
  d.resize(25, ' ');
  return columns({{3, d}, {column, amount(sign, text)}});
}

std::string underline(int column, char mark) {
  return columns({{column + 1, std::string(16, mark)}});
}

// The heading of every page: company name, a blank, " Balance Sheet " (the
// title file's line 1 is blank), the period line, "Unaudited", line 3 blank
// as " ", and a blank, each centred on 80 columns.
std::vector<std::string> heading() {
  return {std::string(32, ' ') + "Acme Properties",
          " ",
          std::string(32, ' ') + " Balance Sheet ",
          std::string(28, ' ') + "As of December 31, 1987",
          std::string(35, ' ') + "Unaudited",
          std::string(40, ' '),
          " "};
}

// `blanks` lines holding one blank, then footing lines 4 and 5.
std::vector<std::string> footing(int blanks) {
  std::vector<std::string> out(static_cast<std::size_t>(blanks), " ");
  out.push_back(std::string(27, ' ') + "Prepared by the bookkeeper");
  out.push_back(std::string(40, ' '));
  return out;
}

// A page of a printed statement: heading, body, the footing after
// `blanks` lines holding one blank, and its form feed.
std::string page(const std::vector<std::string>& body, int blanks) {
  return ReportText().lines(heading()).lines(body).lines(footing(blanks)).formFeed().text();
}

class BalanceSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    load("NAMEGL", "namegl.csv");
    load("BALTITL", "baltitl.csv");
  }

  void load(const std::string& file, const std::string& fixture) {
    books_.importCsv(file, sourceFile("tests/balance-sheet/fixtures/" + fixture));
  }

  RunResult run(const std::string& keys, std::vector<std::string> args) {
    args.insert(args.end(), {"--set", "heading=As of December 31, 1987"});
    return books_.run("balance-sheet",
                      {.keys = keys, .date = "12/31/87", .time = "10:20:30", .args = args});
  }

  // A run to the disk file BAL.OUT with these options; the whole report.
  std::string report(const std::vector<std::string>& options = {}, const std::string& keys = "") {
    std::vector<std::string> args{"--dest", "disk", "--file", "BAL"};
    for (const std::string& o : options) args.insert(args.end(), {"--set", o});
    const RunResult r = run(keys, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return books_.report("BAL");
  }

  Books books_;
};

// The current balances of the whole chart: three sub-accounts on one line, a
// zero account, a contra pair with its net, a type-24 subtotal counted again
// by the total after it, subtotals that restart the dollar sign, and the
// current earnings shared 60/40 over the two retained earnings accounts.
//
// The balance-sheet accounts net 600.60 + 100,000.00 - 30,000.00 - 1,250.50
// - 20,000.00 - 40,000.00 - 5,000.00 - 2,000.00 = 2,350.10: the first share
// is R(-0.6 x 2,350.10) = -1,410.06, the second the remainder -940.04.
std::string currentBalances(bool zeroKept) {
  std::vector<std::string> body = {
      std::string(37, ' ') + "ASSETS",
      "",
      entry("Cash - North", col1, '$', "600.60 "),
  };
  if (zeroKept) body.push_back(entry("Petty Cash", col1, ' ', "0.00 "));
  const std::vector<std::string> rest = {
      underline(col1, '-'),
      entry("Total Current Assets", col2, '$', "600.60 "),
      "",
      entry("Buildings", col2, ' ', "100,000.00 "),
      entry("Accum. Depreciation", col2, ' ', "30,000.00 ") + amount(' ', "70,000.00 "),
      underline(col3, '-'),
      entry("TOTAL ASSETS", col3, '$', "70,600.60 "),
      underline(col3, '='),
      std::string(29, ' ') + "LIABILITIES AND EQUITY",
      "",
      entry("Accounts Payable", col1, ' ', "1,250.50 "),
      entry("Mortgage", col1, ' ', "20,000.00 "),
      underline(col1, '-'),
      entry("Total Liabilities", col2, ' ', "21,250.50 "),
      "",
      "Equity                   ",
      entry("Capital", col1, ' ', "40,000.00 "),
      entry("Retained Earnings - A", col1, ' ', "5,000.00 "),
      entry("Retained Earnings - B", col1, ' ', "2,000.00 "),
      entry("Current Earnings - A", col1, ' ', "1,410.06 "),
      entry("Current Earnings - B", col1, ' ', "940.04 "),
      underline(col1, '-'),
      entry("Total Equity", col2, ' ', "49,350.10 "),
      "",
      underline(col3, '-'),
      entry("TOTAL LIAB. & EQUITY", col3, '$', "70,600.60 "),
      underline(col3, '='),
  };
  body.insert(body.end(), rest.begin(), rest.end());
  // 7 heading lines and the body; blanks up to line 60.
  return page(body, 60 - 7 - static_cast<int>(body.size()) + 1);
}

TEST_F(BalanceSheet, CurrentBalancesOfTheWholeChart) {
  load("CHART", "chart.csv");
  EXPECT_TRUE(sameReport(report(), currentBalances(false)));
}

TEST_F(BalanceSheet, ZeroAccountsAreKeptWhenAsked) {
  load("CHART", "chart.csv");
  EXPECT_TRUE(sameReport(report({"zeros=y"}), currentBalances(true)));
}

// The balances at the end of a period: this year's closed periods from
// CHARTHST, last year's from LASTYEAR; the company's own period and period 0
// are the current balances. Receivables has no CHARTHST record (0). One
// retained earnings account takes the whole net.
TEST_F(BalanceSheet, BalancesAtAPeriodEnd) {
  load("CHART", "chart_history.csv");
  load("CHARTHST", "charthst.csv");
  load("LASTYEAR", "lastyear.csv");
  struct Case {
    std::string source, period;
    std::vector<std::string> body;
  };
  const std::string rule = underline(col1, '-');
  const std::vector<std::string> current = {
      entry("Cash", col1, '$', "500.00 "),
      entry("Receivables", col1, ' ', "300.00 "),
      entry("Payables", col1, ' ', "200.00 "),
      entry("Retained Earnings", col1, ' ', "100.00 "),
      entry("Current Earnings", col1, ' ', "500.00 "),
      rule,
      entry("Total Liab. & Equity", col1, ' ', "800.00 "),
  };
  const Case cases[] = {
      {"0",
       "2",
       {entry("Cash", col1, '$', "400.00 "), entry("Payables", col1, ' ', "150.00 "),
        entry("Retained Earnings", col1, ' ', "100.00 "),
        entry("Current Earnings", col1, ' ', "150.00 "), rule,
        entry("Total Liab. & Equity", col1, ' ', "400.00 ")}},
      // Period 3 closed with nothing in Payables and Retained Earnings.
      {"0",
       "3",
       {entry("Cash", col1, '$', "420.00 "), entry("Current Earnings", col1, ' ', "420.00 "), rule,
        entry("Total Liab. & Equity", col1, ' ', "420.00 ")}},
      {"0", "4", current},
      {"1",
       "12",
       {entry("Cash", col1, '$', "350.00 "), entry("Receivables", col1, ' ', "25.00 "),
        entry("Payables", col1, ' ', "120.00 "), entry("Retained Earnings", col1, ' ', "100.00 "),
        entry("Current Earnings", col1, ' ', "155.00 "), rule,
        entry("Total Liab. & Equity", col1, ' ', "375.00 ")}},
      {"1", "0", current},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("source " + c.source + " period " + c.period);
    EXPECT_TRUE(sameReport(report({"source=" + c.source, "period=" + c.period}),
                           page(c.body, 60 - 7 - static_cast<int>(c.body.size()) + 1)));
  }
}

// The second retained earnings account comes after the distribution lines:
// the look-ahead to the type-20 account counts it, so the first line takes
// its 60 percent of the net 1,000.01, R(-600.006) = -600.01, and the second
// the remainder -400.00; together the whole net.
TEST_F(BalanceSheet, LookAheadCountsTheAccountsAfterTheDistribution) {
  load("CHART", "chart_lookahead.csv");
  EXPECT_TRUE(sameReport(report(), page({entry("Cash", col1, '$', "1,000.01 "),
                                         entry("Current Earnings - A", col1, ' ', "600.01 "),
                                         entry("Current Earnings - B", col1, ' ', "400.00 "),
                                         entry("Total Equity", col1, ' ', "1,000.01 ")},
                                        50)));
}

// A subtotal whose statement code names no column (4: its last digit is
// above 3) prints in column 1, and its amount 4 restarts the dollar sign of
// that column, the one it prints in.
TEST_F(BalanceSheet, SubtotalBeyondTheThreeColumnsRestartsColumnOne) {
  load("CHART", "chart_code4.csv");
  EXPECT_TRUE(sameReport(
      report(), page({entry("Cash", col1, '$', "100.00 "), entry("Bank", col1, ' ', "50.00 "),
                      entry("Total Cash", col1, '$', "150.00 ")},
                     51)));
}

// A company that keeps its statements in whole units (option 2): every
// amount loses its cents, halves rounding up, the subtotal adding the
// accounts in cents first.
TEST_F(BalanceSheet, WholeUnitsOfTheCompanyOption) {
  books_.importText("NAMEGL", "option2\nY\n");
  books_.importText("CHART",
                    "account,sub,description,type,statement_code,amount1,amount2,amount3,amount4,"
                    "amount5\n"
                    "1010,0000,Cash,1,1,999.50,0,0,0,0\n"
                    "1020,0000,Bank,1,1,-250.25,0,0,0,0\n"
                    "1095,0000,Total Cash,13,1,1000,1090,0,0,0\n"
                    "3900,0000,END OF BALANCE SHEET,20,0,0,0,0,0,0\n");
  EXPECT_TRUE(sameReport(
      report(), page({entry("Cash", col1, '$', "1,000 "), entry("Bank", col1, ' ', "(250)"),
                      entry("Total Cash", col1, ' ', "749 ")},
                     51)));
}

// The first page: a title whose 51 blank lines leave room for one line.
std::string fullFirstPage() {
  return ReportText()
      .lines(heading())
      .line("Current Assets           ")
      .emptyLines(51)
      .line(entry("Cash", col1, '$', "100.00 "))
      .lines(footing(1))
      .formFeed()
      .text();
}

// A page fills up: the next account line starts page 2 after the footing
// and a form feed, with the dollar sign again; a type-16 record starts
// page 3.
TEST_F(BalanceSheet, PagesBreakWhenFullAndAtTheNewPageRecord) {
  load("CHART", "chart_break.csv");
  EXPECT_TRUE(sameReport(
      report(),
      fullFirstPage() +
          page({entry("Bank", col1, '$', "200.00 "), entry("Land", col2, ' ', "300.00 ")}, 52) +
          page({entry("Payables", col1, ' ', "600.00 ")}, 53)));
}

// Blank lines that would reach the page length count on the page and a new
// page takes their place: the title on line 8 and its 53 lines make 61, so
// the footing follows the title at once. (Cash is printed as the type-20
// record arrives: no dollar sign.)
TEST_F(BalanceSheet, BlankLinesThatFillThePageStartTheNext) {
  load("CHART", "chart_blank_break.csv");
  EXPECT_TRUE(sameReport(report(), page({"Current Assets           "}, 0) +
                                       page({entry("Cash", col1, ' ', "100.00 ")}, 53)));
}

// The last account line fills a page just as the type-20 record arrives:
// it is printed on a new page without a heading, followed by the footing.
TEST_F(BalanceSheet, LastLineOnAPageOfItsOwn) {
  load("CHART", "chart_break_at_end.csv");
  EXPECT_TRUE(sameReport(report(), fullFirstPage() + ReportText()
                                                         .line(entry("Bank", col1, ' ', "200.00 "))
                                                         .lines(footing(60))
                                                         .formFeed()
                                                         .text()));
}

// An empty chart: the message in the error box, no line in the report.
TEST_F(BalanceSheet, EmptyChartIsReported) {
  const RunResult waiting = run("", {"--dest", "disk", "--file", "BAL"});
  EXPECT_EQ(waiting.status, 3) << waiting.err;  // waiting for the key of the error box
  EXPECT_NE(books_.screen.find("No chart of account records."), std::string::npos);
  EXPECT_EQ(report({}, "<Enter>"), "");
}

// A distribution line with no type-20 account after it: the net cannot be
// known, so the statement ends before the distribution line with the message
// and the footing.
TEST_F(BalanceSheet, DistributionWithoutTheType20Account) {
  load("CHART", "chart_no_type20.csv");
  const RunResult waiting = run("", {"--dest", "disk", "--file", "BAL"});
  EXPECT_EQ(waiting.status, 3) << waiting.err;
  EXPECT_NE(books_.screen.find("Did Not Encounter an Account Type 20."), std::string::npos);
  EXPECT_TRUE(sameReport(
      report({}, "<Enter>"),
      page({entry("Cash", col1, '$', "500.00 "), entry("Retained Earnings", col1, ' ', "100.00 ")},
           52)));
}

// A chart that just ends, without a type-20 account, still shows its last
// account line, then the footing (and no form feed). The last account is a
// contra account: its net is with the buildings before it.
TEST_F(BalanceSheet, ChartEndingWithoutTheType20Account) {
  load("CHART", "chart_no_end.csv");
  EXPECT_TRUE(sameReport(report(), ReportText()
                                       .lines(heading())
                                       .line(entry("Cash", col1, '$', "500.00 "))
                                       .line(entry("Bank", col1, ' ', "250.00 "))
                                       .line(entry("Buildings", col2, '$', "100,000.00 "))
                                       .line(entry("Accum. Depreciation", col2, ' ', "30,000.00 ") +
                                             amount('$', "70,000.00 "))
                                       .lines(footing(50))
                                       .text()));
}

// Esc at the look before a record ends the run at once: the report gets the
// abort line and the session block's aborted flag is set (gl run says so).
TEST_F(BalanceSheet, EscapeEndsTheRunWithTheAbortLine) {
  load("CHART", "chart.csv");
  // The first look (at the page heading) takes the x, the second (before
  // the first record) the Esc.
  const RunResult r = run("<Poll>x<Poll><Esc>", {"--dest", "disk", "--file", "BAL"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("the report was aborted"), std::string::npos) << r.err;
  EXPECT_TRUE(
      sameReport(books_.report("BAL"),
                 ReportText().lines(heading()).line("** PRINTING ABORTED **").formFeed().text()));
}

// From the system menu: choice 10, its four options and the disk file.
TEST_F(BalanceSheet, RunsFromTheMenu) {
  load("CHART", "chart.csv");
  const RunResult r = runProcess(binary("gl"), {"--home", books_.home().string()},
                                 {{"GL_TIME", "10:20:30"},
                                  {"GL_TYPE",
                                   "10<Enter>0<Enter>0<Enter>n<Enter>As of December 31, "
                                   "1987<Enter>D<Enter>MENU<Enter>"}});
  EXPECT_EQ(r.status, 3) << r.err;  // the menu is back and the keys are used up
  EXPECT_TRUE(sameReport(books_.report("MENU"), currentBalances(false)));
}

// As a cron job writes it: standard input not a terminal and no key script.
// The statement to a disk file asks nothing and runs to its end; the same
// statement on the screen would wait for Enter, so it ends with status 3,
// says why and leaves its screen in the --screen file.
TEST_F(BalanceSheet, RunsWithoutATerminalOrKeys) {
  load("CHART", "chart.csv");
  const std::vector<std::string> common{
      "run",    "balance-sheet", "--home", books_.home().string(),
      "--date", "12/31/87",      "--set",  "heading=As of December 31, 1987"};
  auto withArgs = [&](std::vector<std::string> more) {
    more.insert(more.begin(), common.begin(), common.end());
    return runProcess(binary("gl"), more, {{"GL_TIME", "10:20:30"}});
  };
  const RunResult disk = withArgs({"--dest", "disk", "--file", "CRON"});
  ASSERT_EQ(disk.status, 0) << disk.err;
  // Only the line that says where the report went.
  EXPECT_EQ(disk.err, "gl run: balance-sheet: Report to disk file: " +
                          std::filesystem::absolute(books_.home() / "ACME" / "CRON.OUT").string() +
                          "\n");
  EXPECT_TRUE(sameReport(books_.report("CRON"), currentBalances(false)));

  const auto screenFile = books_.scratch() / "cron-screen.txt";
  const RunResult screen = withArgs({"--dest", "screen", "--screen", screenFile.string()});
  EXPECT_EQ(screen.status, 3);
  EXPECT_NE(readFile(screenFile).find("Press <ENTER> to continue."), std::string::npos);
  EXPECT_NE(screen.err.find("the key script ran out while the program waited for a key"),
            std::string::npos)
      << screen.err;
  EXPECT_NE(screen.err.find("standard input is not a terminal"), std::string::npos) << screen.err;
}

// On the screen there is no footing; the statement stays in sight with
// "Press <ENTER> to continue." on row 25 until Enter.
TEST_F(BalanceSheet, ScreenWaitsForEnterAtTheEnd) {
  load("CHART", "chart_history.csv");
  const RunResult waiting = run("x", {"--dest", "screen"});
  EXPECT_EQ(waiting.status, 3) << waiting.err;  // x is not Enter: still waiting
  Screen expected;
  expected.at(1, 33, U"Acme Properties")
      .at(3, 34, U"Balance Sheet")
      .at(4, 29, U"As of December 31, 1987")
      .at(5, 36, U"Unaudited")
      .at(8, 3, U"Cash                     $         500.00")
      .at(9, 3, U"Receivables                        300.00")
      .at(10, 3, U"Payables                           200.00")
      .at(11, 3, U"Retained Earnings                  100.00")
      .at(12, 3, U"Current Earnings                   500.00")
      .at(13, 29, U"----------------")
      .at(14, 3, U"Total Liab. & Equity               800.00")
      .at(25, 28, U"Press <ENTER> to continue.");
  EXPECT_EQ(books_.screen, expected.text());
  EXPECT_EQ(run("<Enter>", {"--dest", "screen"}).status, 0);
}

}  // namespace
}  // namespace gl::test
