// A program's screens on a real terminal (tmux running the ncurses console):
// the PC's box characters, the destination dialog driven by arrow keys, a
// disk report, a terminal too small, and a locale without UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/tmux.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

struct Home {
  TempDir dir;
  fs::path home = dir.path() / "home";
  Home() {
    EXPECT_EQ(runProcess(binary("gl"), {"init", "--home", home.string()}).status, 0);
    EXPECT_EQ(
        runProcess(binary("gl"), {"company", "create", "ACME", "--home", home.string()}).status, 0);
  }
  // The trial balance in the terminal; its exit status goes to a file.
  std::string command(const std::string& term = "xterm-256color") const {
    return "env LANG=C.UTF-8 TERM=" + term + " " + binary("gl").string() +
           " run trial-balance --home " + home.string() + " --date 03/15/91; echo $? > " +
           (dir.path() / "exit").string() + "; sleep 60";
  }
  std::string exitStatus() const { return waitForExitFile(dir.path() / "exit"); }
};

std::string line(const std::string& screen, int row) {
  std::size_t at = 0;
  for (int r = 1; r < row && at != std::string::npos; ++r) {
    at = screen.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return {};
  return screen.substr(at, screen.find('\n', at) - at);
}

TEST(TerminalConsole, DestinationDialogWithArrowKeysAndADiskReport) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  for (const std::string term : {"xterm-256color", "screen"}) {
    SCOPED_TRACE(term);
    Home h;
    Tmux tmux(h.command(term));
    ASSERT_TRUE(tmux.waitFor("Enter report date Line.")) << tmux.screen();
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("(Y/N)")) << tmux.screen();
    for (const char* next : {"ONLY? (Y/N)", "ZERO balance accounts? (Y/N)", "balances? (Y/N)"}) {
      tmux.keys({"N", "Enter"});
      ASSERT_TRUE(tmux.waitFor(next)) << tmux.screen();
    }
    tmux.keys({"N", "Enter"});
    ASSERT_TRUE(tmux.waitFor("Report Destination")) << tmux.screen();
    const std::string dialog = tmux.screen();
    // capture-pane drops trailing blanks.
    EXPECT_EQ(
        line(dialog, 11), "┌" + [] {
          std::string rule;
          for (int i = 0; i < 77; ++i) rule += "─";
          return rule;
        }() + "┐");
    EXPECT_EQ(line(dialog, 13),
              "│        Report Destination   : 1 / 2 / 3 / Screen / Disk File                │");
    EXPECT_EQ(line(dialog, 18), "               Press <F10> to start printing.    <Esc> to quit.");
    // Left from 1 is Disk File, Left again Screen, Right Disk File; Enter
    // there asks for the name.
    tmux.keys({"Left", "Left", "Right", "Enter"});
    ASSERT_TRUE(tmux.waitFor(":   ........")) << tmux.screen();
    tmux.keys({"tb", "Enter"});
    // The new company's chart is empty: the report stops with its message.
    ASSERT_TRUE(tmux.waitFor("No Accounts in Chart.")) << tmux.screen();
    EXPECT_TRUE(fs::exists(h.home / "ACME" / "TB.OUT"));
    tmux.keys({"Enter"});
    EXPECT_EQ(h.exitStatus(), "0\n") << tmux.screen();
  }
}

TEST(TerminalConsole, TooSmallTerminalShowsAMessageUntilEnlarged) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  Home h;
  Tmux tmux(h.command(), 70, 20);
  ASSERT_TRUE(tmux.waitFor("needs 80 columns and 25 rows")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Enter report date"), std::string::npos);
  tmux.keys({"x"});  // typed at a screen the user cannot see: ignored
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.waitFor("Enter report date Line.")) << tmux.screen();
  EXPECT_NE(line(tmux.screen(), 10).find("Enter report date Line.  ....."), std::string::npos)
      << tmux.screen();
  tmux.keys({"Escape"});
  EXPECT_EQ(h.exitStatus(), "0\n") << tmux.screen();
}

TEST(TerminalConsole, RefusesALocaleWithoutUtf8) {
  Home h;
  auto r = runProcess(binary("gl"),
                      {"run", "trial-balance", "--home", h.home.string(), "--date", "03/15/91"},
                      {{"LANG", "C"}, {"LC_ALL", "C"}, {"TERM", "xterm"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("needs a UTF-8 locale"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gl::test
