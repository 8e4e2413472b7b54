/*
 * Drives the shared prompts with scripted key strings and checks the answers they return and the
 * rows they leave on the screen. Each screen test gives its script to a TestProgram, calls the
 * prompt inside run, then reads the result. The count of unread keys shows how often a prompt
 * asked: a prompt that stopped too early leaves keys behind. The last test calls the two answer
 * helpers directly, without a script.
 */
#include <gtest/gtest.h>

#include "ledgerlib/screen.h"
#include "ledgerlib/shell.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

TEST(Prompts, YesNoAsksUntilYOrNOrEsc) {
  struct Case {
    std::string_view keys;
    std::optional<bool> answer;
  } cases[] = {
      {"y<Enter>", true},         {"N<Enter>", false},
      {"x<Enter>Y<Enter>", true}, {"<Enter><F10>n<Enter>", false},
      {"<Esc>", std::nullopt},    {"Y<Esc>", std::nullopt},  // Esc even after typing
      {"yes<Enter>", true},  // a one-character field keeps the first letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys));
    TestProgram p("trial-balance", c.keys);
    std::optional<bool> answer;
    p.run([&] { answer = askYesNo(p.fw, "Print it? (Y/N)", 12, 13); });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p.host.console.keysLeft(), 0u);
    // Column 13 is index 12. The question's 15 characters and the two blanks before the field make
    // 17, so the typed letter is left out.
    EXPECT_EQ(p.row(12).substr(12, 17), "Print it? (Y/N)  ");
  }
}

TEST(Prompts, TitleCentringAndEnter) {
  // The x is refused and uses up the first Enter; the n answers the second round.
  TestProgram p("journal-entry", "x<Enter>n<Enter>");
  std::optional<bool> answer;
  p.run([&] { answer = askYesNo(p.fw, "Cancel Batch?  (Y/N)", 11, 0, true); });
  EXPECT_EQ(answer, false);
  // Centred with its one-character field; the title bar above.
  const int column = centreColumn(" Cancel Batch?  (Y/N)", 80);
  // Columns count from 1, hence the minus one. The 23 characters are the question's 20, two blanks
  // and the typed n.
  EXPECT_EQ(p.row(11).substr(static_cast<std::size_t>(column - 1), 23), "Cancel Batch?  (Y/N)  n");
  EXPECT_NE(p.row(1).find(" Enter Journal Transactions "), std::string::npos);
  EXPECT_EQ(p.host.console.keysLeft(), 0u) << "x is no answer: asked again";

  TestProgram q("journal-entry", "a<Enter>");
  q.run([&] { pressEnterToContinue(q.fw, 23, 1); });
  // Text before Enter is accepted here: 26 characters, two blanks and the typed a make 29.
  EXPECT_EQ(q.row(23).substr(0, 29), "Press <Enter> to continue.  a");
  EXPECT_EQ(q.host.console.keysLeft(), 0u);

  // The trailing x must stay unread, which shows that the wait ended at the second Enter.
  TestProgram r("trial-balance", "a<Enter><Enter>x");
  r.run([&] { waitForEnter(r.fw, "Press <ENTER> to Return to Menu", 15, 0); });
  EXPECT_EQ(r.host.console.keysLeft(), 1u) << "typed text is no Enter; the bare Enter ends it";
}

TEST(Prompts, AWordTypedInFullInCapitalsOrSmallLetters) {
  struct Case {
    std::string_view keys;
    bool typed;
    int asked;  // times the question was shown
  } cases[] = {
      {"CLOSE<Enter>", true, 1},
      {"close<Enter>", true, 1},
      {"Close<Enter>CLOSE<Enter>", true, 2},  // mixed case is no answer
      {"CLOS<Enter><Enter>close<Enter>", true, 3},
      {"<Esc>", false, 1},
      {"CLO<Esc>", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys));
    TestProgram p("period-update", c.keys);
    int asked = 0;
    bool typed = false;
    p.run([&] {
      typed = askForWord(p.fw, "CLOSE", 17, [&] {
        // Counts the rounds, since askForWord calls this once before each answer.
        ++asked;
        p.fw.msg.title = true;
        showMessageAt(p.fw, "Type 'CLOSE' and press <ENTER>.", 13, 0);
      });
    });
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(p.host.console.keysLeft(), 0u);
    EXPECT_NE(p.row(13).find("Type 'CLOSE' and press <ENTER>."), std::string::npos);
  }
}

TEST(Prompts, EscapeAndTypedText) {
  TestProgram p("trial-balance");
  EXPECT_TRUE(isEscape(p.fw, "\x1b"));
  EXPECT_FALSE(isEscape(p.fw, "\x1b\x1b"));
  EXPECT_FALSE(isEscape(p.fw, "\r"));
  EXPECT_EQ(typedText(p.fw, "\r"), "");
  EXPECT_EQ(typedText(p.fw, std::string(1, static_cast<char>(key::f1))), "");
  EXPECT_EQ(typedText(p.fw, std::string(1, static_cast<char>(key::f10))), "");
  // The up arrow is one byte too, but lies outside the F1 to F10 range and so is kept.
  EXPECT_EQ(typedText(p.fw, std::string(1, static_cast<char>(key::up))), "\x8d");
  EXPECT_EQ(typedText(p.fw, "March 1991"), "March 1991");
}

}  // namespace
}  // namespace gl
