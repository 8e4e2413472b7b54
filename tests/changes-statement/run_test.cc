// The statement of changes' run end to end: the date prompt and its answers,
// long sections over several pages, Esc while printing, the report on the
// screen and the empty chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/changes-statement/statement_run.h"
#include "tests/support/screen_text.h"

namespace gl::test::changes {
namespace {

std::string padTo(std::string text, std::size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

// Cash rising by 2,000 over the year, and the year's rent: every computed
// line that follows from the net income (1, 3, 8 and 13) is 1,000 for the
// period and 4,000 for the year.
std::vector<files::ChartRecord> cashAndRent() {
  return {chartRecord("1010", 1, {10000, 3000, -1000, 0, 0}, "Cash"),
          chartRecord("4010", 8, {-1000, -4000, 0, 0, 0}, "Rent")};
}

FundsFigures rentFunds() {
  FundsFigures f = noFunds();
  for (const int i : {1, 3, 8, 13}) f[static_cast<std::size_t>(i - 1)] = {"1,000", "4,000"};
  return f;
}

std::vector<std::string> cashPage(const std::string& date = dateLine) {
  std::vector<std::string> page = workingCapitalHeading(1, "Current Assets", date);
  for (const std::vector<std::string>& part :
       {std::vector<std::string>{dollarRow("Cash", "8,000", "10,000", "2,000")},
        sectionTotal("     Total Current Assets", "8,000", "10,000", "2,000"),
        summary("8,000", "10,000", "2,000")})
    page.insert(page.end(), part.begin(), part.end());
  return page;
}

std::string cashAndRentReport(const std::string& date = dateLine) {
  return printedPage(cashPage(date)) + printedPage(fundsPage(2, rentFunds(), date));
}

// Enter alone at the prompt: both headings carry a line holding one blank.
TEST_F(ChangesStatement, DateLineLeftEmpty) {
  acme_.loadChart(cashAndRent());
  EXPECT_TRUE(sameReport(acme_.report("<Enter>" + toDisk("CHG")), cashAndRentReport(" ")));
}

// From the system menu: item 11 on the run date set there, the program's
// own prompts, and the menu again.
TEST_F(ChangesStatement, RunsFromTheMenu) {
  acme_.loadChart(cashAndRent());
  const RunResult r = runProcess(
      binary("gl"), {"--home", acme_.books.home().string()},
      {{"GL_TYPE", "D<Enter>12/31/87<Enter>11<Enter>" + dateAnswer + toDisk("CHG") + "Q<Enter>"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(sameReport(acme_.books.report("CHG"), cashAndRentReport()));
}

// The prompt, centred with its 40-character field on row 13 of a screen
// cleared with the title bar; Esc there ends the program without a report.
TEST_F(ChangesStatement, DatePromptAndEscape) {
  acme_.loadChart(cashAndRent());
  RunResult r = acme_.run("");
  EXPECT_EQ(r.status, 3) << r.err;  // waiting at the prompt
  std::vector<std::string> expected(25, std::string(80, ' '));
  expected[0] = padTo(std::string(28, ' ') + " Statement of Changes ");
  expected[1] = padTo(std::string(34, ' ') + "12/31/87");
  // 40 blanks and the 16-character text centre from column 12.
  expected[12] = padTo(std::string(11, ' ') + "Enter DATE Line:  " + std::string(40, '.'));
  EXPECT_EQ(screenRows(acme_.books.screen), expected);

  r = acme_.run("<Esc>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(acme_.books.companyDirectory() / "CHG.OUT"));
}

// 30 current assets and 46 current liabilities: the liabilities open a new
// page when more than 40 lines are on the page (11 + 30 + 3 = 44), and an
// account line needs a new page when more than 55 are (the 46th liability:
// 11 + 45 = 56). Only the first line of each section has dollar signs.
TEST_F(ChangesStatement, LongSectionsTurnThePage) {
  std::vector<files::ChartRecord> chart;
  const auto numbered = [](const std::string& text, int n) {
    return text + (n < 10 ? " 0" : " ") + std::to_string(n);
  };
  for (int i = 1; i <= 30; ++i)
    chart.push_back(
        chartRecord(std::to_string(1000 + i), 1, {100, 100, 0, 0, 0}, numbered("Asset", i)));
  for (int i = 1; i <= 46; ++i)
    chart.push_back(
        chartRecord(std::to_string(2000 + i), 4, {-10, 0, -10, 0, 0}, numbered("Liability", i)));
  acme_.loadChart(chart);

  std::vector<std::string> page1 = workingCapitalHeading(1, "Current Assets");
  page1.push_back(dollarRow("Asset 01", "0", "100", "100"));
  for (int i = 2; i <= 30; ++i) page1.push_back(row(numbered("Asset", i), "0", "100", "100"));
  for (const std::string& l : sectionTotal("     Total Current Assets", "0", "3,000", "3,000"))
    page1.push_back(l);

  std::vector<std::string> page2 = workingCapitalHeading(2, "Current Liabilities");
  page2.push_back(dollarRow("Liability 01", "0", "10", "10"));
  for (int i = 2; i <= 45; ++i) page2.push_back(row(numbered("Liability", i), "0", "10", "10"));

  std::vector<std::string> page3 = workingCapitalHeading(3, "Current Liabilities");
  page3.push_back(row("Liability 46", "0", "10", "10"));
  for (const std::vector<std::string>& part :
       {sectionTotal("     Total Current Liab.", "0", "460", "460"),
        summary("0", "2,540", "2,540")})
    page3.insert(page3.end(), part.begin(), part.end());

  EXPECT_TRUE(sameReport(acme_.report(), printedPage(page1) + printedPage(page2) +
                                             printedPage(page3) +
                                             printedPage(fundsPage(4, noFunds()))));
}

// The keyboard is looked at before every chart record and at every page
// start: before Cash, at page 1, before Rent, at page 2. Keys for those
// looks that are not Esc are passed over.
std::string passOver(int looks) {
  std::string keys;
  for (int i = 0; i < looks; ++i) keys += "<Poll>x";
  return keys;
}

// Esc while printing: the abort line and a form feed end the output, and
// the program asks for a new date line; the next statement starts afresh
// (its figures are not added to those of the first).
TEST_F(ChangesStatement, EscapeWhilePrintingAsksForANewDateLine) {
  acme_.loadChart(cashAndRent());
  std::vector<std::string> beforeRent = workingCapitalHeading(1, "Current Assets");
  beforeRent.push_back(dollarRow("Cash", "8,000", "10,000", "2,000"));
  struct Case {
    std::string name, keys;
    std::vector<std::string> printed;
  } cases[] = {
      {"before the second record", passOver(2) + "<Poll><Esc>", beforeRent},
      {"at the sources page", passOver(3) + "<Poll><Esc>", cashPage()},
  };
  const std::string january = std::string(33, ' ') + "January 1988";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r =
        acme_.run(dateAnswer + toDisk("CHG") + c.keys + "January 1988<Enter>" + toDisk("CHG2"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the report was aborted"), std::string::npos) << r.err;
    EXPECT_TRUE(sameReport(acme_.books.report("CHG"),
                           ReportText().lines(c.printed).text() + "** PRINTING ABORTED **\r\n\f"));
    EXPECT_TRUE(sameReport(acme_.books.report("CHG2"), cashAndRentReport(january)));
  }
}

// On the screen the pages have no footing; the sources page scrolls up
// as it is printed, the row-25 hint stays below it.
TEST_F(ChangesStatement, StatementOnTheScreen) {
  acme_.loadChart(cashAndRent());
  const RunResult r = acme_.run(dateAnswer + "S<F10>");
  ASSERT_EQ(r.status, 0) << r.err;
  // 39 lines printed from row 1: lines 16 to 39 on rows 1 to 24 (the last
  // line end moves on only when more text follows).
  const std::vector<std::string> page = fundsPage(2, rentFunds());
  std::vector<std::string> expected;
  for (std::size_t i = 15; i < page.size(); ++i) expected.push_back(padTo(page[i]));
  expected.push_back(
      padTo("  Press <ESC> to quit.    <CTRL NUM LOCK> to pause.     <ANY KEY> to continue."));
  EXPECT_EQ(screenRows(acme_.books.screen), expected);
}

// An empty chart: the message, and its prompt until Enter; then the menu.
TEST_F(ChangesStatement, EmptyChartShowsItsMessage) {
  const std::string keys = dateAnswer + toDisk("CHG") + "x<Enter>";
  RunResult r = acme_.run(keys);
  EXPECT_EQ(r.status, 3) << r.err;  // still waiting for Enter
  const std::vector<std::string> rows = screenRows(acme_.books.screen);
  ASSERT_EQ(rows.size(), 25u);
  // The title (22 characters) from column 29.
  EXPECT_EQ(rows[0], padTo(std::string(28, ' ') + " Statement of Changes "));
  // 21 characters centred from column 29; the prompt with its field of one
  // (1 + 32 characters) from column 23, two blanks, the dot.
  EXPECT_EQ(rows[12], padTo(std::string(28, ' ') + "No Accounts in Chart."));
  EXPECT_EQ(rows[14], padTo(std::string(22, ' ') + "Press <ENTER> to Return to Menu.  ."));

  r = acme_.run(keys + "<Enter>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(acme_.books.report("CHG"), "");
}

}  // namespace
}  // namespace gl::test::changes
