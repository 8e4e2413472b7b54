// The balance sheet end to end: a fixture company is loaded with gl import,
// the program runs through gl run with its options set as the menu leaves
// them, and the whole report file is compared with the text worked out by
// hand from the chart, its history and the title file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

const std::string crlf = "\r\n";

// A report line: each text starting at its column (counted from 1).
std::string line(const std::vector<std::pair<int, std::string>>& parts) {
  std::string out;
  for (const auto& [column, text] : parts) {
    out.resize(static_cast<std::size_t>(column - 1), ' ');
    out += text;
  }
  return out;
}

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
  return line({{3, d}, {column, amount(sign, text)}});
}

std::string underline(int column, char mark) {
  return line({{column + 1, std::string(16, mark)}});
}

std::string lines(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += t + crlf;
  return out;
}

// The heading of every page: company name, a blank, " Balance Sheet " (the
// title file's line 1 is blank), the period line, "Unaudited", line 3 blank
// as " ", and a blank, each centred on 80 columns.
std::string heading(const std::string& periodLine = "As of December 31, 1987") {
  return lines({std::string(32, ' ') + "Acme Properties", " ",
                std::string(32, ' ') + " Balance Sheet ",
                std::string((80 - periodLine.size()) / 2, ' ') + periodLine,
                std::string(35, ' ') + "Unaudited", std::string(40, ' '), " "});
}

// `blanks` lines holding one blank, then footing lines 4 and 5.
std::string footing(int blanks) {
  std::string out;
  for (int i = 0; i < blanks; ++i) out += " " + crlf;
  return out + lines({std::string(27, ' ') + "Prepared by the bookkeeper", std::string(40, ' ')});
}

std::string emptyLines(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += crlf;
  return out;
}

class BalanceSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = dir_.path() / "home";
    ASSERT_EQ(gl({"init", "--home", home_.string()}).status, 0);
    const RunResult created =
        gl({"company", "create", "ACME", "--home", home_.string(), "--name", "Acme Properties"});
    ASSERT_EQ(created.status, 0) << created.err;
    load("NAMEGL", "namegl.csv");
    load("BALTITL", "baltitl.csv");
  }

  RunResult gl(const std::vector<std::string>& args) { return runProcess(binary("gl"), args); }

  void load(const std::string& file, const std::string& fixture) {
    const fs::path csv = sourceFile("tests/balance-sheet/fixtures/" + fixture);
    const RunResult r =
        gl({"import", "--home", home_.string(), "--company", "ACME", file, csv.string()});
    ASSERT_EQ(r.status, 0) << file << ": " << r.err;
  }

  RunResult run(const std::vector<std::string>& extra) {
    std::vector<std::string> args{
        "run",  "balance-sheet", "--home",   home_.string(), "--company",
        "ACME", "--date",        "12/31/87", "--set",        "heading=As of December 31, 1987"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProcess(binary("gl"), args, {{"GL_TIME", "10:20:30"}});
  }

  // A run to the disk file BAL.OUT with these options; the whole report.
  std::string report(const std::vector<std::string>& options = {}, const std::string& keys = "") {
    std::vector<std::string> args{"--dest", "disk", "--file", "BAL", "--type", keys};
    for (const std::string& o : options) {
      args.push_back("--set");
      args.push_back(o);
    }
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return readFile(home_ / "ACME" / "BAL.OUT");
  }

  TempDir dir_;
  fs::path home_;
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
  return heading() + lines(body) + footing(60 - 7 - static_cast<int>(body.size()) + 1) + "\f";
}

TEST_F(BalanceSheet, CurrentBalancesOfTheWholeChart) {
  load("CHART", "chart.csv");
  EXPECT_EQ(report(), currentBalances(false));
}

TEST_F(BalanceSheet, ZeroAccountsAreKeptWhenAsked) {
  load("CHART", "chart.csv");
  EXPECT_EQ(report({"zeros=y"}), currentBalances(true));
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
    EXPECT_EQ(
        report({"source=" + c.source, "period=" + c.period}),
        heading() + lines(c.body) + footing(60 - 7 - static_cast<int>(c.body.size()) + 1) + "\f");
  }
}

// The second retained earnings account comes after the distribution lines:
// the look-ahead to the type-20 account counts it, so the first line takes
// its 60 percent of the net 1,000.01, R(-600.006) = -600.01, and the second
// the remainder -400.00; together the whole net.
TEST_F(BalanceSheet, LookAheadCountsTheAccountsAfterTheDistribution) {
  load("CHART", "chart_lookahead.csv");
  const std::vector<std::string> body = {entry("Cash", col1, '$', "1,000.01 "),
                                         entry("Current Earnings - A", col1, ' ', "600.01 "),
                                         entry("Current Earnings - B", col1, ' ', "400.00 "),
                                         entry("Total Equity", col1, ' ', "1,000.01 ")};
  EXPECT_EQ(report(), heading() + lines(body) + footing(50) + "\f");
}

// A subtotal whose statement code names no column (4: its last digit is
// above 3) prints in column 1, and its amount 4 restarts the dollar sign of
// that column, the one it prints in.
TEST_F(BalanceSheet, SubtotalBeyondTheThreeColumnsRestartsColumnOne) {
  load("CHART", "chart_code4.csv");
  const std::vector<std::string> body = {entry("Cash", col1, '$', "100.00 "),
                                         entry("Bank", col1, ' ', "50.00 "),
                                         entry("Total Cash", col1, '$', "150.00 ")};
  EXPECT_EQ(report(), heading() + lines(body) + footing(51) + "\f");
}

// A page fills up (the title's 51 blank lines leave room for one line): the
// next account line starts page 2 after the footing and a form feed, with
// the dollar sign again; a type-16 record starts page 3.
TEST_F(BalanceSheet, PagesBreakWhenFullAndAtTheNewPageRecord) {
  load("CHART", "chart_break.csv");
  const std::string page1 = heading() + lines({"Current Assets           "}) + emptyLines(51) +
                            lines({entry("Cash", col1, '$', "100.00 ")}) + footing(1) + "\f";
  const std::string page2 =
      heading() +
      lines({entry("Bank", col1, '$', "200.00 "), entry("Land", col2, ' ', "300.00 ")}) +
      footing(52) + "\f";
  const std::string page3 =
      heading() + lines({entry("Payables", col1, ' ', "600.00 ")}) + footing(53) + "\f";
  EXPECT_EQ(report(), page1 + page2 + page3);
}

// The last account line fills a page just as the type-20 record arrives:
// it is printed on a new page without a heading, followed by the footing.
TEST_F(BalanceSheet, LastLineOnAPageOfItsOwn) {
  load("CHART", "chart_break_at_end.csv");
  const std::string page1 = heading() + lines({"Current Assets           "}) + emptyLines(51) +
                            lines({entry("Cash", col1, '$', "100.00 ")}) + footing(1) + "\f";
  const std::string page2 = lines({entry("Bank", col1, ' ', "200.00 ")}) + footing(60) + "\f";
  EXPECT_EQ(report(), page1 + page2);
}

// An empty chart: the message in the error box, no line in the report.
TEST_F(BalanceSheet, EmptyChartIsReported) {
  const fs::path screen = dir_.path() / "screen.txt";
  const RunResult r =
      run({"--dest", "disk", "--file", "BAL", "--type", "", "--screen", screen.string()});
  EXPECT_EQ(r.status, 3) << r.err;  // waiting for the key of the error box
  EXPECT_NE(readFile(screen).find("No chart of account records."), std::string::npos);
  EXPECT_EQ(run({"--dest", "disk", "--file", "BAL", "--type", "<Enter>"}).status, 0);
  EXPECT_EQ(readFile(home_ / "ACME" / "BAL.OUT"), "");
}

// A distribution line with no type-20 account after it: the net cannot be
// known, so the statement ends before the distribution line with the message
// and the footing.
TEST_F(BalanceSheet, DistributionWithoutTheType20Account) {
  load("CHART", "chart_no_type20.csv");
  const fs::path screen = dir_.path() / "screen.txt";
  const RunResult waiting =
      run({"--dest", "disk", "--file", "BAL", "--type", "", "--screen", screen.string()});
  EXPECT_EQ(waiting.status, 3) << waiting.err;
  EXPECT_NE(readFile(screen).find("Did Not Encounter an Account Type 20."), std::string::npos);
  EXPECT_EQ(report({}, "<Enter>"), heading() +
                                       lines({entry("Cash", col1, '$', "500.00 "),
                                              entry("Retained Earnings", col1, ' ', "100.00 ")}) +
                                       footing(52) + "\f");
}

// A chart that just ends, without a type-20 account, still shows its last
// account line, then the footing (and no form feed).
TEST_F(BalanceSheet, ChartEndingWithoutTheType20Account) {
  load("CHART", "chart_no_end.csv");
  EXPECT_EQ(report(),
            heading() +
                lines({entry("Cash", col1, '$', "500.00 "), entry("Bank", col1, ' ', "250.00 ")}) +
                footing(52));
}

// Esc at the look before a record ends the run at once: the report gets the
// abort line and the session block's aborted flag is set (gl run says so).
TEST_F(BalanceSheet, EscapeEndsTheRunWithTheAbortLine) {
  load("CHART", "chart.csv");
  // The first look (at the page heading) takes the x, the second (before
  // the first record) the Esc.
  const RunResult r = run({"--dest", "disk", "--file", "BAL", "--type", "<Poll>x<Poll><Esc>"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("the report was aborted"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(home_ / "ACME" / "BAL.OUT"), heading() + "** PRINTING ABORTED **\r\n\f");
}

// From the system menu: choice 9, its four options and the disk file.
TEST_F(BalanceSheet, RunsFromTheMenu) {
  load("CHART", "chart.csv");
  const RunResult r = runProcess(
      binary("gl"), {"--home", home_.string()},
      {{"GL_TIME", "10:20:30"},
       {"GL_TYPE",
        "9<Enter>0<Enter>0<Enter>n<Enter>As of December 31, 1987<Enter>D<Enter>MENU<Enter>"}});
  EXPECT_EQ(r.status, 3) << r.err;  // the menu is back and the keys are used up
  EXPECT_EQ(readFile(home_ / "ACME" / "MENU.OUT"), currentBalances(false));
}

// On the screen there is no footing; the statement stays in sight with
// "Press <ENTER> to continue." on row 25 until Enter.
TEST_F(BalanceSheet, ScreenWaitsForEnterAtTheEnd) {
  load("CHART", "chart_history.csv");
  const fs::path screenFile = dir_.path() / "screen.txt";
  const RunResult waiting =
      run({"--dest", "screen", "--type", "x", "--screen", screenFile.string()});
  EXPECT_EQ(waiting.status, 3) << waiting.err;  // x is not Enter: still waiting
  std::vector<std::string> rows = {std::string(32, ' ') + "Acme Properties",
                                   "",
                                   std::string(32, ' ') + " Balance Sheet",
                                   std::string(28, ' ') + "As of December 31, 1987",
                                   std::string(35, ' ') + "Unaudited",
                                   "",
                                   "",
                                   entry("Cash", col1, '$', "500.00 "),
                                   entry("Receivables", col1, ' ', "300.00 "),
                                   entry("Payables", col1, ' ', "200.00 "),
                                   entry("Retained Earnings", col1, ' ', "100.00 "),
                                   entry("Current Earnings", col1, ' ', "500.00 "),
                                   underline(col1, '-'),
                                   entry("Total Liab. & Equity", col1, ' ', "800.00 ")};
  rows.resize(24);
  rows.push_back(line({{28, "Press <ENTER> to continue."}}));
  std::string screen;
  for (std::string& row : rows) {
    row.resize(80, ' ');
    screen += row + "\n";
  }
  EXPECT_EQ(readFile(screenFile), screen);
  EXPECT_EQ(run({"--dest", "screen", "--type", "<Enter>"}).status, 0);
}

}  // namespace
}  // namespace gl::test
