// The subsidiary schedules' dialogue and screens end to end: the prompts,
// their answers and Esc paths, the message when no schedule is defined, and
// a report on the screen with its 22-line pages and closing prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/schedules/expected_report.h"
#include "tests/schedules/schedules_run.h"
#include "tests/support/screen_text.h"

namespace gl::test::sched {
namespace {

const std::string titleRow = padTo(std::string(28, ' ') + " Subsidiary Schedules ", 80);
const std::string dateRow = padTo(std::string(34, ' ') + "12/31/26", 80);

// The zero-balance prompt on row 12 and the account-number prompt on row 14,
// each centred with its one-character field; a wrong answer is asked again.
TEST_F(Schedules, YesNoPromptsScreen) {
  loadChart();
  const RunResult r = run("x<Enter>Y<Enter>");
  EXPECT_EQ(r.status, 3) << r.err;  // waiting at the account-number prompt
  std::vector<std::string> expected(25, std::string(80, ' '));
  expected[0] = titleRow;
  expected[1] = dateRow;
  // 34 characters and a field of 1: from column 22; 28 and 1: from 25.
  expected[11] = padTo(std::string(21, ' ') + "Print zero balance accounts? (Y/N)  Y", 80);
  expected[13] = padTo(std::string(24, ' ') + "Print account numbers? (Y/N)  .", 80);
  EXPECT_EQ(screenRows(screen()), expected);
}

// The date line on a screen of its own, centred on row 13 with 50 dots.
TEST_F(Schedules, DateLinePromptScreen) {
  loadChart();
  const RunResult r = run("Y<Enter>N<Enter>");
  EXPECT_EQ(r.status, 3) << r.err;  // waiting at the date line
  std::vector<std::string> expected(25, std::string(80, ' '));
  expected[0] = titleRow;
  expected[1] = dateRow;
  expected[12] = padTo(std::string(6, ' ') + "Enter Date Line   " + std::string(50, '.'), 80);
  EXPECT_EQ(screenRows(screen()), expected);
}

// Esc on the account-number prompt and on the date line goes back to the
// zero-balance prompt; the answers given last are the ones used. Enter
// alone on the date line prints a line of one blank.
TEST_F(Schedules, EscapeGoesBackToTheFirstPrompt) {
  loadChart();
  define({{"0010", "Schedule of Cash", 1000, 1199}});
  const RunResult r =
      run("Y<Enter><Esc>Y<Enter>Y<Enter><Esc>" + answers("N", "N", "") + toDisk("SCHED"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected(false, " ");
  cashWithoutZeros(expected.page(1)).end();
  EXPECT_TRUE(sameReport(diskReport("SCHED"), expected.text()));
}

TEST_F(Schedules, EscapeOnTheFirstPromptEndsTheProgram) {
  loadChart();
  define({{"0010", "Schedule of Cash", 1000, 1199}});
  const RunResult r = run("<Esc>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(books_.companyDirectory() / "SCHED.OUT"));
}

// No schedule defined: the message and the prompt to return; any answer
// ends the program, the report file left empty.
TEST_F(Schedules, NoSchedulesShowsItsMessage) {
  loadChart();
  const std::string keys = answers("Y", "Y") + toDisk("SCHED");
  const RunResult waiting = run(keys);
  EXPECT_EQ(waiting.status, 3) << waiting.err;
  std::vector<std::string> expected(25, std::string(80, ' '));
  expected[0] = titleRow;
  expected[1] = dateRow;
  expected[12] = padTo(std::string(25, ' ') + "No Schedule Records Defined.", 80);
  expected[14] = padTo(std::string(21, ' ') + "Press ENTER to return to the menu.  .", 80);
  EXPECT_EQ(screenRows(screen()), expected);

  const RunResult r = run(keys + "x<Enter>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(diskReport("SCHED"), "");
}

// On the screen a page holds 22 lines: the cash schedule's three lines fit
// on page 1 (12 + 3), its total does not (15 + 8) and goes to page 2 under
// the headers again. The end shows the closing prompt on row 25 and waits
// for Enter.
TEST_F(Schedules, ScreenPagesHoldTwentyTwoLines) {
  loadChart();
  define({{"0010", "Schedule of Cash", 1000, 1199}});
  const std::string keys = answers("Y", "Y") + "S<F10>";
  const RunResult waiting = run(keys + "x");
  EXPECT_EQ(waiting.status, 3) << waiting.err;  // the closing prompt passes over x

  Report page2;
  page2.page(2).header("Schedule of Cash", false).total("2,900.00");
  std::vector<std::string> expected;
  for (const std::string& row : screenRows(page2.text().substr(1)))  // without the form feed
    expected.push_back(padTo(row.substr(0, row.size() - 1), 80));    // nor the CR
  ASSERT_EQ(expected.size(), 20u);
  expected.resize(24, std::string(80, ' '));
  expected.push_back(padTo(std::string(27, ' ') + "Press <ENTER> to continue.", 80));
  EXPECT_EQ(screenRows(screen()), expected);

  EXPECT_EQ(run(keys + "x<Enter>").status, 0);
}

}  // namespace
}  // namespace gl::test::sched
