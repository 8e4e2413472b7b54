// The working trial balance from the system menu on a real terminal (tmux):
// the menu's run date, the option prompts and the destination dialog typed as
// a terminal sends them, and the disk report afterwards.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gl::test::tb
