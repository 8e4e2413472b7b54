// The working trial balance from the system menu on a real terminal (tmux):
// the menu's run date, the option prompts and the destination dialog typed as
// a terminal sends them, and the disk report afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/tmux.h"
#include "tests/trial-balance/expected_report.h"
#include "tests/trial-balance/trial_balance_run.h"

namespace gl::test::tb {
namespace {

TEST_F(TrialBalance, FromTheMenuOnARealTerminal) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  load("one-section");
  const std::filesystem::path exitFile = books_.scratch() / "exit";
  Tmux tmux("env LANG=C.UTF-8 TERM=xterm-256color GL_TIME=10:30:00 " + binary("gl").string() +
            " --home " + books_.home().string() + "; echo $? > " + exitFile.string() +
            "; sleep 60");
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  tmux.keys({"D", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Run date (MM/DD/YY) ?")) << tmux.screen();
  tmux.keys({"12/31/26", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  tmux.keys({"6", "Enter"});

  ASSERT_TRUE(tmux.waitFor("Enter report date Line.")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("12/31/26"), std::string::npos) << tmux.screen();
  tmux.keys({"December 31, 2026", "Enter"});
  const char* prompts[] = {"Print an expanded trial balance? (Y/N)",
                           "Print a skeleton trial balance ONLY? (Y/N)",
                           "Print ZERO balance accounts? (Y/N)",
                           "Include current transactions in account balances? (Y/N)"};
  for (const char* prompt : prompts) {
    ASSERT_TRUE(tmux.waitFor(prompt)) << tmux.screen();
    tmux.keys({"n", "Enter"});
  }
  ASSERT_TRUE(tmux.waitFor("Report Destination   : 1 / 2 / 3 / Screen / Disk File"))
      << tmux.screen();
  tmux.keys({"d", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Disk File Name       :   ........")) << tmux.screen();
  tmux.keys({"TB", "Enter"});

  // The report ends the program; the menu is back.
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  tmux.keys({"q", "Enter"});
  EXPECT_EQ(waitForExitFile(exitFile), "0\n");

  EXPECT_TRUE(sameReport(diskReport("TB"), oneSectionReport()));
}

// The report on the screen of a real terminal larger than the PC screen:
// page 1 stays until a key (the hint names Ctrl-S), the wide lines keep
// their rows, and at the end the whole report can be read again at the
// terminal's size: Home, Right for the columns beyond, "/" to search, and
// Enter to leave.
TEST_F(TrialBalance, ScreenReportWaitsForEachPageAndScrollsAtTheEnd) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  load("screen");
  const std::filesystem::path exitFile = books_.scratch() / "exit";
  Tmux tmux("env LANG=C.UTF-8 TERM=xterm-256color GL_TIME=10:30:00 " + binary("gl").string() +
                " run trial-balance --home " + books_.home().string() +
                " --date 12/31/26; echo $? > " + exitFile.string() + "; sleep 60",
            100, 30);
  ASSERT_TRUE(tmux.waitFor("Enter report date Line.")) << tmux.screen();
  tmux.keys({"December 31, 2026", "Enter"});
  for (const char* prompt : {"expanded", "skeleton", "ZERO", "Include current"}) {
    ASSERT_TRUE(tmux.waitFor(prompt)) << tmux.screen();
    tmux.keys({"n", "Enter"});
  }
  ASSERT_TRUE(tmux.waitFor("Report Destination")) << tmux.screen();
  tmux.keys({"s", "F10"});

  ASSERT_TRUE(tmux.waitFor("1004-0000 Account 4")) << tmux.screen();
  const std::string page1 = tmux.screen();
  EXPECT_NE(page1.find("Press <ESC> to quit.    <CTRL-S> to pause."), std::string::npos) << page1;
  // A 131-column line on its own row, cut at column 80 with the mark.
  EXPECT_NE(page1.find("1001-0000 Account 1             I            10.00 I                  I"),
            std::string::npos)
      << page1;
  EXPECT_NE(page1.find("\u2192"), std::string::npos) << page1;
  // No timed pause: the page is still there a while later.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(tmux.screen().find("Account 5"), std::string::npos) << tmux.screen();
  tmux.keys({"Space"});

  // Page 2 ends the report: the review shows its last 29 of 35 lines.
  ASSERT_TRUE(tmux.waitFor("Lines 7-35 of 35, columns 1-100 of 131")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("End of Report"), std::string::npos) << tmux.screen();
  tmux.keys({"Home"});
  ASSERT_TRUE(tmux.waitFor("Lines 1-29 of 35")) << tmux.screen();
  tmux.keys({"Right"});
  ASSERT_TRUE(tmux.waitFor("columns 32-131 of 131")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Page   1"), std::string::npos) << tmux.screen();
  tmux.keys({"/"});
  tmux.text("account 5");
  tmux.keys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Lines 7-35 of 35, columns 11-110 of 131")) << tmux.screen();
  tmux.keys({"Enter"});
  EXPECT_EQ(waitForExitFile(exitFile), "0\n");
}

}  // namespace
}  // namespace gl::test::tb
