// The keys of the PC keyboard as the terminal console delivers them from a
// real terminal: tmux sends each key as a terminal would, under the terminal
// types in common use, and the show-keys tool shows the raw key that
// arrived. Also the start-up checks as a user in a terminal sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/tmux.h"

namespace gl::test {
namespace {

std::string showKeys(const std::string& environment) {
  return "env " + environment + " " + binary("show-keys").string() + "; echo exit=$?; sleep 60";
}

struct KeyCase {
  std::vector<std::string> send;  // tmux key names, sent in one go
  int delivered;                  // keys that arrive
  std::string last;               // bytes of the last one, in hex
};

// Raw keys: one character, or 00 and the PC scan code.
const KeyCase keyCases[] = {
    {{"F1"}, 1, "00 3B"},
    {{"F2"}, 1, "00 3C"},
    {{"F3"}, 1, "00 3D"},
    {{"F4"}, 1, "00 3E"},
    {{"F5"}, 1, "00 3F"},
    {{"F6"}, 1, "00 40"},
    {{"F7"}, 1, "00 41"},
    {{"F8"}, 1, "00 42"},
    {{"F9"}, 1, "00 43"},
    {{"F10"}, 1, "00 44"},
    {{"Up"}, 1, "00 48"},
    {{"Down"}, 1, "00 50"},
    {{"Left"}, 1, "00 4B"},
    {{"Right"}, 1, "00 4D"},
    {{"S-F2"}, 1, "00 55"},
    {{"C-F7"}, 1, "00 64"},
    {{"M-F2"}, 1, "00 69"},
    {{"M-F3"}, 1, "00 6A"},
    {{"M-F4"}, 1, "00 6B"},
    {{"M-F10"}, 1, "00 71"},
    {{"C-Home"}, 1, "00 77"},
    {{"Tab"}, 1, "09"},
    {{"BSpace"}, 1, "08"},
    {{"C-h"}, 1, "08"},
    {{"Enter"}, 1, "0D"},
    {{"Escape"}, 1, "1B"},
    {{"A"}, 1, "41"},
    {{"é"}, 1, "82"},  // the PC character set's e acute
    // The report pause key.
    {{"C-s"}, 1, "00 45"},
    {{"F12"}, 1, "00 45"},
    // Alt sent as an Esc prefix (and tmux's Esc then F4 in one go).
    {{"Escape", "F2"}, 1, "00 69"},
    {{"Escape", "F4"}, 1, "00 6B"},
    {{"Escape", "F10"}, 1, "00 71"},
    // Two Escs are two Escs; other Alt keys and unknown sequences vanish
    // instead of arriving as an Esc (which quits many screens) and letters.
    {{"Escape", "Escape"}, 2, "1B"},
    {{"M-x", "a"}, 1, "61"},
    {{"M-Up", "a"}, 1, "61"},
    {{"F11", "a"}, 1, "61"},
    {{"Escape", "[", "9", "9", "~", "a"}, 1, "61"},
    // The numeric keypad in application mode gives its characters.
    {{"KP1"}, 1, "31"},
    {{"KP5"}, 1, "35"},
    {{"KP0"}, 1, "30"},
    {{"KP."}, 1, "2E"},
    {{"KP-"}, 1, "2D"},
    {{"KPEnter"}, 1, "0D"},
    // Keys no screen uses still arrive as the PC's, not as Esc and letters.
    {{"Home"}, 1, "00 47"},
    {{"End"}, 1, "00 4F"},
    {{"PPage"}, 1, "00 49"},
    {{"DC"}, 1, "00 53"},
};

TEST(TerminalKeys, EveryKeyArrivesAsThePcKeyUnderEachTerminalType) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  for (const std::string term : {"tmux-256color", "xterm-256color", "screen"}) {
    SCOPED_TRACE(term);
    Tmux tmux(showKeys("LANG=C.UTF-8 TERM=" + term));
    ASSERT_TRUE(tmux.waitFor("READY")) << tmux.screen();
    int count = 0;
    for (const auto& c : keyCases) {
      std::string sent;
      for (const auto& k : c.send) sent += k + " ";
      SCOPED_TRACE(sent);
      tmux.keys(c.send);
      count += c.delivered;
      const std::string expected = "KEY " + std::to_string(count) + ": " + c.last + ".";
      EXPECT_TRUE(tmux.waitFor(expected)) << "expected " << expected << "\n" << tmux.screen();
    }
  }
}

TEST(TerminalKeys, TerminalSmallerThan80By25ShowsItsSizeAndIgnoresKeys) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  struct Size {
    int columns, rows;
    std::string term, shown;
  };
  // 16 colours and only 8 (where black on black is the default pair).
  for (const Size& s : {Size{79, 25, "tmux-256color", "the terminal has 79 x 25"},
                        Size{80, 24, "screen", "the terminal has 80 x 24"}}) {
    SCOPED_TRACE(s.shown);
    Tmux tmux(showKeys("LANG=C.UTF-8 TERM=" + s.term), s.columns, s.rows);
    ASSERT_TRUE(tmux.waitFor("needs 80 columns and 25 rows")) << tmux.screen();
    EXPECT_NE(tmux.screen().find(s.shown), std::string::npos) << tmux.screen();
    // Readable: grey (SGR 37) on black (SGR 40), never black on black.
    const std::string coloured = tmux.screenWithColours();
    const std::string before = coloured.substr(0, coloured.find("This screen needs"));
    EXPECT_NE(before.find("\x1b[37m"), std::string::npos) << before;
    EXPECT_EQ(before.find("\x1b[30m"), std::string::npos) << before;
    tmux.keys({"x"});
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.waitFor("READY")) << tmux.screen();
    // The x typed at the message never arrived: the first key is this one.
    tmux.keys({"a"});
    EXPECT_TRUE(tmux.waitFor("KEY 1: 61.")) << tmux.screen();
  }
}

TEST(TerminalKeys, LocaleWithoutUtf8IsRefusedWithAReason) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  for (const std::string locale : {"LANG=C LC_ALL=C", "LANG= LC_ALL=POSIX"}) {
    SCOPED_TRACE(locale);
    Tmux tmux(showKeys(locale + " TERM=tmux-256color"));
    ASSERT_TRUE(tmux.waitFor("exit=2")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("needs a UTF-8 locale"), std::string::npos) << tmux.screen();
    EXPECT_NE(tmux.screen().find("ANSI_X3.4-1968"), std::string::npos) << tmux.screen();
  }
}

}  // namespace
}  // namespace gl::test
