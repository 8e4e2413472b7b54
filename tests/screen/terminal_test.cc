// A program's screens on a real terminal (tmux running the ncurses console):
// the PC's box characters, the destination dialog driven by arrow keys, a
// disk report, a terminal too small, a locale without UTF-8, and the
// terminal's modes after an interrupt and after an error screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
  std::string program(const std::string& term = "xterm-256color") const {
    return "env LANG=C.UTF-8 TERM=" + term + " " + binary("gl").string() +
           " run trial-balance --home " + home.string() + " --date 03/15/91";
  }
  std::string command(const std::string& term = "xterm-256color") const {
    return program(term) + "; echo $? > " + (dir.path() / "exit").string() + "; sleep 60";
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
    // The dialog's last row: the terminal may show the screen in more than
    // one write.
    ASSERT_TRUE(tmux.waitFor("Press <F10> to start printing.")) << tmux.screen();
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

// The progress line of the opens is in sight while an open waits (strace
// holds up the open of the journal file), not only once the first screen
// after it is drawn.
TEST(TerminalConsole, TheOpenProgressLineIsSeenWhileAnOpenWaits) {
  if (!Tmux::available() || !hasStrace()) GTEST_SKIP() << "tmux or strace is not installed";
  Home h;
  Tmux tmux("/usr/bin/strace -f -qq -o /dev/null -P " + (h.home / "ACME" / "JOURTRAN").string() +
            " -e trace=openat -e inject=openat:delay_enter=3000000:when=1 " + h.command());
  ASSERT_TRUE(tmux.waitFor("Preparing Your Selection")) << tmux.screen();
  const std::string shown = tmux.screen();
  EXPECT_EQ(line(shown, 25).rfind("     Preparing Your Selection  . .", 0), 0u) << shown;
  EXPECT_EQ(shown.find("Enter report date Line."), std::string::npos) << shown;
  ASSERT_TRUE(tmux.waitFor("Enter report date Line.")) << tmux.screen();
  tmux.keys({"Escape"});
  EXPECT_EQ(h.exitStatus(), "0\n") << tmux.screen();
}

TEST(TerminalConsole, TooSmallTerminalShowsAMessageUntilEnlarged) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  Home h;
  Tmux tmux(h.command(), 70, 20);
  ASSERT_TRUE(tmux.waitFor("needs 80 columns and 25 rows")) << tmux.screen();
  // The message breaks between words at the terminal's width.
  EXPECT_EQ(line(tmux.screen(), 1),
            "This screen needs 80 columns and 25 rows; the terminal has 70 x 20.");
  EXPECT_EQ(line(tmux.screen(), 2), "Please make it larger.");
  EXPECT_EQ(tmux.screen().find("Enter report date"), std::string::npos);
  tmux.keys({"x"});  // typed at a screen the user cannot see: ignored
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.waitFor("Enter report date Line.")) << tmux.screen();
  EXPECT_NE(line(tmux.screen(), 10).find("Enter report date Line.  ....."), std::string::npos)
      << tmux.screen();
  tmux.keys({"Escape"});
  EXPECT_EQ(h.exitStatus(), "0\n") << tmux.screen();
}

// The terminal's line settings on the way out, as `stty -a` words.
bool hasSetting(const std::string& stty, const std::string& word) {
  return (" " + stty + " ").find(" " + word + " ") != std::string::npos ||
         stty.find(" " + word + "\n") != std::string::npos || stty.starts_with(word + " ");
}

TEST(TerminalConsole, TerminalIsRestoredAfterAnInterruptAndAfterAnErrorScreen) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    std::string name;
    bool removeChart;        // the chart missing: the record-manager error screen
    std::string shownFirst;  // what the program shows before the keys
    std::vector<std::string> keys;
  } cases[] = {
      {"Ctrl-C at the first prompt", false, "Enter report date Line.", {"C-c"}},
      {"Enter at the error screen", true, "Btrieve Error -  12 on CHART", {"Enter"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Home h;
    if (c.removeChart) fs::remove(h.home / "ACME" / "CHART");
    const auto stty = h.dir.path() / "stty";
    // The shell outlives the interrupt (a trap) and records the modes the
    // program left the terminal in.
    Tmux tmux("trap : INT; " + h.program() + "; stty -a > " + stty.string() + ".part; mv " +
              stty.string() + ".part " + stty.string() + "; sleep 60");
    ASSERT_TRUE(tmux.waitFor(c.shownFirst)) << tmux.screen();
    tmux.keys(c.keys);
    const std::string modes = waitForExitFile(stty);
    ASSERT_NE(modes, "(none)") << tmux.screen();
    for (const char* word : {"icanon", "echo", "icrnl", "ixon", "onlcr"})
      EXPECT_TRUE(hasSetting(modes, word)) << word << " in\n" << modes;
    // The program's screen is gone: the terminal shows what it showed before.
    EXPECT_EQ(tmux.screen().find(c.shownFirst), std::string::npos) << tmux.screen();
  }
}

TEST(TerminalConsole, RefusesALocaleWithoutUtf8) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  Home h;
  const fs::path err = h.dir.path() / "err";
  Tmux tmux("env LANG=C LC_ALL=C TERM=xterm " + binary("gl").string() +
            " run trial-balance --home " + h.home.string() + " --date 03/15/91 2> " + err.string() +
            "; echo $? > " + (h.dir.path() / "exit").string() + "; sleep 60");
  EXPECT_EQ(h.exitStatus(), "2\n");
  EXPECT_NE(readFile(err).find("needs a UTF-8 locale"), std::string::npos) << readFile(err);
}

}  // namespace
}  // namespace gl::test
