// The menu on a real terminal (tmux): it gives the terminal to the program
// it starts and takes it back when the program ends.
#include <gtest/gtest.h>

#include <string>

#include "tests/front/fixture.h"
#include "tests/support/tmux.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

// A data home with ACME and the command that runs gl's menu on it in a
// terminal, leaving gl's exit status in `exitFile`.
struct MenuHome {
  TempDir dir;
  fs::path home = dir.path() / "home";
  fs::path exitFile = dir.path() / "exit";
  std::string command(const std::string& env = "") const {
    return "env LANG=C.UTF-8 TERM=xterm-256color " + env + binary("gl").string() + " --home " +
           home.string() + "; echo $? > " + exitFile.string() + "; sleep 60";
  }
};

TEST(MenuOnATerminal, HandsTheTerminalToTheProgramAndTakesItBack) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  MenuHome h;
  ASSERT_NO_FATAL_FAILURE(createHomeWithAcme(h.home));
  Tmux tmux(h.command());
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Company ACME   Acme Properties"), std::string::npos);
  tmux.keys({"6", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Enter report date Line.")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Working Trial Balance"), std::string::npos);
  tmux.keys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  tmux.keys({"q", "Enter"});
  EXPECT_EQ(waitForExitFile(h.exitFile), "0\n");
}

// The Backspace key of a real terminal erases in the menu's prompts, and
// Esc asks before gl ends.
TEST(MenuOnATerminal, BackspaceErasesAndEscAsksBeforeLeaving) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  MenuHome h;
  ASSERT_NO_FATAL_FAILURE(createHomeWithAcme(h.home));
  Tmux tmux(h.command());
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  tmux.keys({"d", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Run date (MM/DD/YY) ?")) << tmux.screen();
  tmux.text("03/31/92");
  tmux.keys({"BSpace", "BSpace"});
  ASSERT_TRUE(tmux.waitFor("Run date (MM/DD/YY) ?  03/31/..")) << tmux.screen();
  tmux.text("91");
  tmux.keys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("03/31/91"), std::string::npos) << tmux.screen();
  tmux.keys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("Leave gl? (Y/N)")) << tmux.screen();
  tmux.keys({"y", "Enter"});
  EXPECT_EQ(waitForExitFile(h.exitFile), "0\n");
}

// A compact program: the menu asks its destination on the terminal, the
// report is shown on the screen and then offered for reading again at the
// terminal's size until Enter, then the menu is back.
TEST(MenuOnATerminal, PostingPreparationToTheScreen) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  MenuHome h;
  ASSERT_NO_FATAL_FAILURE(createHomeWithAcme(h.home));
  Tmux tmux(h.command("GL_TIME=10:30:00 "));
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  tmux.keys({"2", "Enter"});
  ASSERT_TRUE(
      tmux.waitFor("Report destination (1, 2, 3 printer, S screen, D disk file, P PDF)  [1]"))
      << tmux.screen();
  tmux.keys({"s", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Lines 1-19 of 19")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("****  Total Errors   ======>     0"), std::string::npos)
      << tmux.screen();
  tmux.keys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Company ACME   Acme Properties"), std::string::npos);
  tmux.keys({"q", "Enter"});
  EXPECT_EQ(waitForExitFile(h.exitFile), "0\n");
}

}  // namespace
}  // namespace gl::test
