// The working trial balance's prompts and screens end to end: the option
// prompts and their Esc paths, a report on the screen, the empty chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/trial-balance/expected_report.h"
#include "tests/trial-balance/trial_balance_run.h"

namespace gl::test::tb {
namespace {

// Wrong answers ask again; Esc on a Y/N prompt goes back to the first
// prompt, whose new answer is the one printed.
TEST_F(TrialBalance, OptionPromptsAskAgainAndEscapeStartsOver) {
  load("one-section");
  const RunResult r =
      run("First try<Enter>x<Enter>N<Enter><Esc>" + answers("N", "N", "N", "N") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = diskReport("TB");
  EXPECT_NE(report.find(crlf + std::string(57, ' ') + "December 31, 2026" + crlf),
            std::string::npos);
  EXPECT_EQ(report.find("First try"), std::string::npos);
}

// Enter alone on the report date prompt leaves the date line empty (centred
// on 132 columns: 66 blanks), not the Enter key's code.
TEST_F(TrialBalance, ReportDateLineLeftEmpty) {
  load("one-section");
  const RunResult r = run("<Enter>N<Enter>N<Enter>N<Enter>N<Enter>" + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = diskReport("TB");
  const std::string companyLine = std::string(58, ' ') + "Acme Properties";
  EXPECT_NE(
      report.find(crlf + companyLine + crlf + " " + crlf + std::string(66, ' ') + crlf + rule),
      std::string::npos);
}

// The option prompts from column 13 on rows 10 to 18 below the title bar,
// each followed by two blanks and its dotted field; what was typed stays on
// the screen. A wrong answer is asked again on its own row.
TEST_F(TrialBalance, OptionPromptsScreen) {
  load("one-section");
  const RunResult r = run("December 31, 2026<Enter>x<Enter>N<Enter>N<Enter>Y<Enter>");
  EXPECT_EQ(r.status, 3) << r.err;  // waiting at the include prompt
  const std::vector<std::string> rows = screenRows(screen());
  ASSERT_EQ(rows.size(), 25u);
  std::vector<std::string> expected(25, std::string(80, ' '));
  expected[0] = padTo(std::string(27, ' ') + " Working Trial Balance ", 80);
  expected[1] = padTo(std::string(34, ' ') + "12/31/26", 80);
  // 40 dots from column 38, the first 17 covered by the typed line.
  expected[9] = padTo(
      std::string(12, ' ') + "Enter report date Line.  December 31, 2026" + std::string(23, '.'),
      80);
  expected[11] = padTo(std::string(12, ' ') + "Print an expanded trial balance? (Y/N)  N", 80);
  expected[13] = padTo(std::string(12, ' ') + "Print a skeleton trial balance ONLY? (Y/N)  N", 80);
  expected[15] = padTo(std::string(12, ' ') + "Print ZERO balance accounts? (Y/N)  Y", 80);
  expected[17] = padTo(
      std::string(12, ' ') + "Include current transactions in account balances? (Y/N)  .", 80);
  EXPECT_EQ(rows, expected);
}

// The destination dialog suggests wide paper for the 131-column report:
// row 15 inside the single-line frame of columns 1 to 79.
TEST_F(TrialBalance, DestinationDialogSuggestsWidePaper) {
  load("one-section");
  const RunResult r = run(answers("N", "N", "N", "N"));
  EXPECT_EQ(r.status, 3) << r.err;  // waiting in the dialog
  const std::vector<std::string> rows = screenRows(screen());
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[14], "\u2502" + std::string(8, ' ') +
                          "Suggested Paper Type : Standard 132 Columns" + std::string(26, ' ') +
                          "\u2502 ");
}

TEST_F(TrialBalance, EscapeOnTheFirstPromptEndsTheProgram) {
  load("one-section");
  const RunResult r = run("<Esc>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(books_.companyDirectory() / "TB.OUT"));
}

// On the screen a page holds 22 lines: four accounts (11 + 4 x 2 = 19) fit,
// the fifth starts page 2. Each 131-column line keeps its own row, cut at
// column 79 with the mark in column 80, so no line of the page is lost.
TEST_F(TrialBalance, ScreenPagesHoldTwentyTwoLines) {
  load("screen");
  const RunResult r = run(answers("N", "N", "N", "N") + "S<F10>");
  ASSERT_EQ(r.status, 0) << r.err;

  std::vector<std::string> expected;
  for (const auto& line : heading(2)) expected.push_back(onScreen(line));
  for (const auto& line : {account("1005-0000 Account 5", "", "20.25"), separator})
    expected.push_back(onScreen(line));
  for (const auto& line : {" ", " ", "End of Report"}) expected.push_back(onScreen(line));
  expected.resize(24, std::string(80, ' '));
  expected.push_back(
      padTo("  Press <ESC> to quit.    <CTRL NUM LOCK> to pause.     <ANY KEY> to continue.", 80));
  EXPECT_EQ(screenRows(screen()), expected);
}

// An empty chart: the message screen, repeated until Enter, then the menu.
TEST_F(TrialBalance, EmptyChartShowsItsMessage) {
  const std::string keys = answers("N", "N", "N", "N") + toDisk("TB") + "x<Enter>";
  RunResult r = run(keys);
  EXPECT_EQ(r.status, 3) << r.err;  // still waiting for Enter
  const std::vector<std::string> rows = screenRows(screen());
  ASSERT_EQ(rows.size(), 25u);
  // Title (23 characters) from column 28, run date from column 35.
  EXPECT_EQ(rows[0], padTo(std::string(27, ' ') + " Working Trial Balance ", 80));
  EXPECT_EQ(rows[1], padTo(std::string(34, ' ') + "12/31/26", 80));
  // 21 characters centred from column 29; the prompt with its field of one
  // (31 + 1 characters) from column 24, two blanks, the dot.
  EXPECT_EQ(rows[12], padTo(std::string(28, ' ') + "No Accounts in Chart.", 80));
  EXPECT_EQ(rows[14], padTo(std::string(23, ' ') + "Press <ENTER> to Return to Menu  .", 80));

  r = run(keys + "<Enter>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(diskReport("TB"), "");
}

}  // namespace
}  // namespace gl::test::tb
