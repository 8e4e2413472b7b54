// A short session on a real terminal (tmux): keys as a terminal sends them,
// the entry screen and menu as the terminal shows them, and the lines in
// JOURTRAN afterwards.
#include <gtest/gtest.h>

#include "tests/journal-entry/books.h"
#include "tests/support/locked_terminal.h"
#include "tests/support/tmux.h"

namespace gl::test::je {
namespace {

// Two lines of 123.45 typed on the entry screen and the screen saved: the
// saved lines show in the box.
void typeABalancedScreen(Tmux& tmux) {
  tmux.text("GJ031591CASH SALE");
  tmux.keys({"Enter"});
  tmux.text("101");
  tmux.keys({"Enter"});
  tmux.text("1000000012345");
  tmux.keys({"Enter", "Enter"});
  EXPECT_TRUE(tmux.waitFor("CASH IN BANK")) << tmux.screen();
  EXPECT_TRUE(tmux.waitFor("TOTAL:             123.45")) << tmux.screen();
  // The second line repeats the first up to the account.
  tmux.keys({"F8", "F8", "F8", "F8", "F8", "F8"});
  tmux.text("40000000");
  tmux.keys({"Enter"});
  tmux.text("12345");
  tmux.keys({"Enter", "F10"});
  EXPECT_TRUE(
      tmux.waitFor("GJ 03/15/91 CASH SALE            101   4000-0000          0.00        123.45"))
      << tmux.screen();
  EXPECT_NE(tmux.screen().find(
                "GJ 03/15/91 CASH SALE            101   1000-0000        123.45          0.00"),
            std::string::npos);
}

TEST(JournalEntryTerminal, ShortSessionOnARealTerminal) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  Books books;
  const fs::path exitFile = fs::path(books.home()) / "exit";
  Tmux tmux("env LANG=C.UTF-8 TERM=xterm-256color GL_TIME=10:30:00 " + binary("gl").string() +
            " run journal-entry --home " + books.home() +
            " --company ACME --date 03/15/91; echo $? > " + exitFile.string() + "; sleep 60");
  ASSERT_TRUE(tmux.waitFor("Increment Reference field? (Y/N)")) << tmux.screen();
  tmux.keys({"N", "Enter"});
  ASSERT_TRUE(tmux.waitFor("JR   Date       Description")) << tmux.screen();
  typeABalancedScreen(tmux);
  tmux.keys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("Current Session is: In - Balance")) << tmux.screen();
  tmux.keys({"4", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Do You Wish To Continue Entering Transactions? (Y/N)"))
      << tmux.screen();
  tmux.keys({"N", "Enter"});
  EXPECT_EQ(waitForExitFile(exitFile), "0\n");

  const auto journal = books.journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].account, "1000");
  EXPECT_DOUBLE_EQ(journal[0].amount, 123.45);
  EXPECT_EQ(journal[1].account, "4000");
  EXPECT_DOUBLE_EQ(journal[1].amount, -123.45);
  EXPECT_EQ(journal[1].reference, "101  ");
  EXPECT_EQ(books.company().status, '1');
}

// Recording waits while another program holds the journal; once it is let
// go, the recording screen takes the waiting screen's place and stays in
// sight while the lines are written.
TEST(JournalEntryTerminal, TheRecordingScreenIsSeenAfterTheWait) {
  if (!LockedTerminalRun::available()) GTEST_SKIP() << "tmux or strace is not installed";
  Books books;
  // The work file is written first: the journal's own commit is held up.
  LockedTerminalRun run(books, "journal-entry", "03/15/91", "JOURTRAN");
  Tmux& tmux = run.terminal();
  ASSERT_TRUE(tmux.waitFor("Increment Reference field? (Y/N)")) << tmux.screen();
  tmux.keys({"N", "Enter"});
  ASSERT_TRUE(tmux.waitFor("JR   Date       Description")) << tmux.screen();
  typeABalancedScreen(tmux);
  tmux.keys({"Escape"});
  const std::string shown =
      run.answerThenLetGo("Enter desired selection ?", "4", "Recording Entry Session");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(screenRow(shown, 13), centredRow("Recording Entry Session")) << shown;
  EXPECT_EQ(screenRow(shown, 12), "") << shown;
  EXPECT_EQ(screenRow(shown, 15), "") << shown;

  ASSERT_TRUE(tmux.waitFor("Do You Wish To Continue Entering Transactions? (Y/N)"))
      << tmux.screen();
  tmux.keys({"N", "Enter"});
  EXPECT_EQ(run.exitStatus(), "0\n") << tmux.screen();
  EXPECT_EQ(books.journal().size(), 2u);
}

}  // namespace
}  // namespace gl::test::je
