// The run of the income statement end to end: its three start-up errors,
// page breaks on the printer and on the screen, new-page records and blank
// lines that start a page, Esc, and charts that end early.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/config.h"
#include "tests/income-statement/statement_run.h"

namespace gl::test::is {
namespace {

const std::string title = "Statement of Operations";

// The two column-heading lines of kind 1 with both columns, no percents.
std::vector<std::string> columnHeadings() {
  return {at(at(at("", 35, "Current"), 45, blanks(7)), 59, "Year to      " + blanks(7)),
          at(at("", 35, "Period"), 61, "Date")};
}
std::vector<std::string> heading() {
  std::vector<std::string> lines = headingLines(80, title);
  for (const auto& l : columnHeadings()) lines.push_back(l);
  return lines;
}

// An account of the long chart: 1.00 in the period, 2.00 in the year.
std::string longAccount(int account, bool dollars) {
  const std::string sign = dollars ? "$" : " ";
  return plainRow("Account " + std::to_string(account), Col{sign, " 1.00 "}, Col{sign, " 2.00 "});
}

// A row of the screen with a text centred on it: the text from column
// (80 - length) / 2.
std::string onScreen(const std::string& text) {
  const std::size_t before = (80 - text.size()) / 2 - 1;
  return blanks(before) + text + blanks(80 - before - text.size());
}

std::string screenRow(const std::string& screen, int row) {
  std::istringstream lines(screen);
  std::string line;
  for (int r = 1; r <= row; ++r) std::getline(lines, line);
  return line;
}

TEST_F(IncomeStatementRun, StartUpErrorsEndTheRunInTheErrorBox) {
  const struct {
    const char* name;
    const char* type20;
    const char* comparison;
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {"no type-20 account", "3800", "4090", {}, "Type 20 Account Not Found."},
      {"no 100 comparison account",
       "3900",
       "4095",
       {"percent=y"},
       "100 Comparison Account not found."},
      {"a title as the 100 comparison account",
       "3900",
       "4000",
       {"percent=y"},
       "100 Comparison Account is Invalid Type."},
  };
  loadCompany();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    books_.importText("NAMEGL",
                      "name,period,current_date,fiscal_year_end,option2,type20_account,"
                      "comparison_account\nAcme Properties,4,043088,123188,N," +
                          std::string(c.type20) + "," + c.comparison + "\n",
                      {.shared = false, .replace = true});
    std::vector<std::string> options = c.options;
    options.push_back("posted=1");
    // Esc closes the box as any key does; the report stays empty.
    const RunResult r = run(options, {"--dest", "disk", "--file", "IS"}, "<Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    // The compact error box: the company label on row 23, the message two
    // rows below, each from the screen's centring column.
    EXPECT_EQ(screenRow(screen(), 23), onScreen("Property/Company ACME"));
    EXPECT_EQ(screenRow(screen(), 25), onScreen(c.message));
    // Nothing of the statement was printed.
    EXPECT_EQ(books_.report("IS"), "");
  }
  // Without percents (and in kinds 2 to 6) the 100 comparison account is
  // not looked at.
  EXPECT_EQ(run({"kind=2", "percent=y", "posted=1"}, {"--dest", "disk", "--file", "IS"}).status, 0);
}

TEST_F(IncomeStatementRun, PageBreaksOnThePrinterAfterSixtyLines) {
  loadCompany("NAMEGL.csv", "CHART_long.csv");
  // Page 1: nine heading lines and 51 accounts reach the page length; the
  // footing follows at once. Page 2: the other nine, "$" again.
  Pages expected(60, footingLines(80));
  expected.lines(heading());
  for (int a = 4001; a <= 4051; ++a) expected.line(longAccount(a, a == 4001));
  expected.endPage().lines(heading());
  for (int a = 4052; a <= 4060; ++a) expected.line(longAccount(a, a == 4052));
  expected.endPage();
  const RunResult r = run({"posted=1"}, {"--dest", "printer1"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Printer 1 of a new data home spools to spool/printer1.txt.
  EXPECT_TRUE(sameReport(readFile(books_.home() / "spool" / "printer1.txt"), expected.text()));
}

// Kinds 2 to 6 print in the printer's wide mode: its wide setup sequence
// goes first; kind 1 sends the normal one. The pages are those of the disk
// file.
TEST_F(IncomeStatementRun, WideKindsSendThePrintersWideSetup) {
  loadCompany();
  load({{"BUDGL", "BUDGL.csv"}});
  std::string error;
  auto config = platform::loadConfig(books_.home(), error);
  ASSERT_TRUE(config) << error;
  config->printers[0].setupNormal = "\x1b@";
  config->printers[0].setupWide = "\x1b\x0f";
  ASSERT_TRUE(platform::saveConfig(*config, error)) << error;
  const fs::path spool = books_.home() / "spool" / "printer1.txt";
  for (const auto& [kind, setup] : {std::pair{"kind=1", "\x1b@"}, std::pair{"kind=2", "\x1b\x0f"},
                                    std::pair{"kind=3", "\x1b\x0f"}}) {
    SCOPED_TRACE(kind);
    fs::remove(spool);
    const RunResult r = run({kind, "posted=1"}, {"--dest", "printer1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(spool), setup + report({kind, "posted=1"}));
  }
}

TEST_F(IncomeStatementRun, PagesOnTheScreenAndTheClosingPrompt) {
  loadCompany("NAMEGL.csv", "CHART_long.csv");
  // 22 lines a page: 13 accounts on each of four pages, the last 8 on the
  // fifth, which stays on the screen with the prompt until Enter.
  const RunResult r = run({"posted=1"}, {"--dest", "screen"}, "x<Enter>");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string shown = screen();
  const std::vector<std::string> lines = heading();
  for (int row = 1; row <= 9; ++row)
    EXPECT_EQ(screenRow(shown, row), lines[row - 1] + blanks(80 - lines[row - 1].size())) << row;
  for (int a = 4053; a <= 4060; ++a) {
    const std::string line = longAccount(a, a == 4053);
    EXPECT_EQ(screenRow(shown, 10 + a - 4053), line + blanks(80 - line.size())) << a;
  }
  EXPECT_EQ(screenRow(shown, 18), blanks(80));
  EXPECT_EQ(screenRow(shown, 25), blanks(27) + "Press <ENTER> to continue." + blanks(27));
}

TEST_F(IncomeStatementRun, NewPageRecordsAndBlankLinesThatStartAPage) {
  loadCompany("NAMEGL.csv", "CHART_pages.csv");
  // Revenue with two blank lines; a new-page record; a subtotal whose 99
  // blank lines exceed the page and start a new one instead.
  Pages expected(60, footingLines(80));
  expected.lines(heading())
      .line(chartDescription("Revenue"))
      .line(" ")
      .line(" ")
      .line(plainRow("Rent", Col{"$", " 1,000.00 "}, Col{"$", " 4,000.00 "}))
      .endPage()
      .lines(heading())
      .line(plainRow("Fees", Col{"$", " 200.00 "}, Col{"$", " 800.00 "}))
      .line(plainRow("Total", Col{" ", " 1,200.00 "}, Col{" ", " 4,800.00 "}))
      .endPage()
      .lines(heading())
      .line(chartDescription("Later"))
      .endPage();
  EXPECT_TRUE(sameReport(report({"posted=1"}), expected.text()));
}

TEST_F(IncomeStatementRun, ChartsThatEndEarly) {
  // Nothing after the type-20 account: the heading and the page's end.
  loadCompany("NAMEGL.csv", "CHART_bare.csv");
  EXPECT_TRUE(sameReport(report({"posted=1"}),
                         Pages(60, footingLines(80)).lines(heading()).endPage().text()));
  // No closing type 20: the end of the chart ends the statement, the
  // waiting account line printed first.
  load({{"CHART", "CHART_open.csv"}});
  EXPECT_TRUE(sameReport(report({"posted=1"}),
                         Pages(60, footingLines(80))
                             .lines(heading())
                             .line(chartDescription("Revenue"))
                             .line(plainRow("Rent", Col{"$", " 1,000.00 "}, Col{"$", " 4,000.00 "}))
                             .endPage()
                             .text()));
}

TEST_F(IncomeStatementRun, EscAtThePageStartAbortsTheReport) {
  loadCompany();
  const RunResult r = run({"posted=1"}, {"--dest", "disk", "--file", "IS"}, "<Poll><Esc>");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(books_.report("IS"), "** PRINTING ABORTED **\r\n\f");
}

}  // namespace
}  // namespace gl::test::is
