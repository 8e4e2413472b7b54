/*
 * Checks the message and prompt routine for full-screen and compact programs by running it with
 * scripted keys and reading back the cells, the cursor and the request fields. The tests build a
 * TestProgram by program name, set option flags on fw.msg first where they need them, and then
 * call showMessageAt or showMessage. The flags have to be set anew before a second call, because
 * the routine clears them on its way out. Some tests fill the screen beforehand, so that cleared
 * and untouched areas can be told apart.
 */
#include <gtest/gtest.h>

#include "ledgerlib/screen.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

// Columns from..to (1-based) of a row, as UTF-8.
std::string columns(const TestProgram& p, int row, int from, int to) {
  // substr counts bytes, so a column matches its index only while the row up to `to` holds
  // single-byte characters.
  return p.row(row).substr(static_cast<std::size_t>(from - 1),
                           static_cast<std::size_t>(to - from + 1));
}

std::string prompt(TestProgram& p, std::string_view text, int row, int column, int length) {
  return showMessageAt(p.fw, text, row, column, length);
}

TEST(FieldEditor, KeysGiveTheAnswerTheScreenAndTheCursor) {
  // "Name" at row 5, column 10, a field of 3: the dots are columns 16-18.
  struct Case {
    // `shown` is columns 10-18: the four letters, two blanks and the three cells of the field.
    // `cursor` is 16 plus the characters counted, so 19 after a full field.
    std::string_view program, keys, answer, shown;
    int cursor;
  } cases[] = {
      {"trial-balance", "ABC<Enter>", "ABC", "Name  ABC", 19},
      {"trial-balance", "ABC<Left><Enter>", "AB", "Name  ABC", 18},
      {"trial-balance", "AB<Esc>", "\x1b", "Name  AB.", 18},
      {"trial-balance", "<Enter>", "\r", "Name  ...", 16},
      {"trial-balance", "ABCD<Enter>", "ABC", "Name  ABC", 19},
      {"trial-balance", "AB<Backspace>C<Enter>", "ABC", "Name  ABC", 19},
      {"journal-entry", "AB<Backspace>C<Enter>", "AC", "Name  AC.", 18},
      {"journal-entry", "<Backspace><Backspace>A<Enter>", "A", "Name  A..", 17},
      {"trial-balance", "A<Right>C<Enter>", "A C", "Name  A.C", 19},
      {"trial-balance", "ABC<Left><Left><Left><Enter>", "\r", "Name  ABC", 16},
      {"trial-balance", "ABC<Left><Left>X<Enter>", "AX", "Name  AXC", 18},
      {"trial-balance", "AB<F2>", "AB", "Name  AB.", 18},
      {"trial-balance", "<F10>", "\x89", "Name  ...", 16},
      {"trial-balance", "A~<Tab>B<Enter>", "AB", "Name  AB.", 18},
      {"trial-balance", "<Left><Up><Down>A<Enter>", "A", "Name  A..", 17},
      {"trial-balance", "<lt>}<Right><Right><Enter>", "<} ", "Name  <}.", 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + std::string(c.keys));
    // A new program for each case keeps the screen and request fields of one from reaching the
    // next. In ABC<Left><Left>X the count goes 3, 2, 1, then X replaces B in column 17: the answer
    // is AX, while C stays on the screen.
    TestProgram p(c.program, c.keys);
    EXPECT_EQ(prompt(p, "Name", 5, 10, 3), c.answer);
    EXPECT_EQ(p.fw.msg.answer, c.answer);
    EXPECT_EQ(columns(p, 5, 10, 18), c.shown);
    EXPECT_EQ(p.video().cursorRow, 5);
    EXPECT_EQ(p.video().cursorColumn, c.cursor);
    // The last key of every script ends the field, so a key left over would mean that the editor
    // stopped too early.
    EXPECT_EQ(p.host.console.keysLeft(), 0u);
  }
}

TEST(FieldEditor, LastKeyAndResetOfTheOptionFields) {
  TestProgram p("trial-balance", "AB<F2>");
  p.fw.msg.bright = true;
  p.fw.msg.reverse = true;
  prompt(p, "Name", 5, 10, 3);
  // F2 ends the field and is reported here as code 129, while the answer keeps the typed AB.
  EXPECT_EQ(p.fw.msg.lastKey, "\x81");
  EXPECT_EQ(p.fw.msg.inputLength, 0);
  EXPECT_FALSE(p.fw.msg.bright || p.fw.msg.reverse || p.fw.msg.centre || p.fw.msg.flash ||
               p.fw.msg.title || p.fw.msg.clear);
  EXPECT_EQ(p.fw.msg.text, "Name");  // text and place survive the call
  EXPECT_EQ(p.fw.msg.row, 5);
  EXPECT_EQ(p.fw.msg.column, 10);
  EXPECT_EQ(p.fw.screen.foreground, 7);
  EXPECT_EQ(p.fw.screen.background, 0);
}

TEST(ShowMessage, PlacementAndCentring) {
  TestProgram p("trial-balance");
  // No answer field, column 0: a 28-character text starts at column 26.
  prompt(p, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12", 7, 0, 0);
  // (80 - 28) / 2 = 26, and the blanks at columns 25 and 54 show both ends of the text.
  EXPECT_EQ(columns(p, 7, 25, 54), " ABCDEFGHIJKLMNOPQRSTUVWXYZ12 ");
  EXPECT_FALSE(p.video().cursorVisible);
  // Row and column out of range: row 13, centred.
  prompt(p, "abcd", 30, 81, 0);
  EXPECT_EQ(columns(p, 13, 38, 41), "abcd");
  // Centre with a field of 1: "Continue (Y/N)?" plus one blank is centred
  // (column 32), the dot is at 49, whatever the row said.
  p.host.console.type("Y<Enter>");
  p.fw.msg.centre = true;
  prompt(p, "Continue (Y/N)?", 3, 5, 1);
  EXPECT_EQ(columns(p, 13, 31, 50), " Continue (Y/N)?  Y ");
  EXPECT_EQ(p.fw.msg.answer, "Y");
  // Centring overrides the valid row 3 passed in, so nothing may appear there.
  EXPECT_EQ(p.row(3), std::string(80, ' '));
}

TEST(ShowMessage, TitleBarAndClear) {
  TestProgram p("trial-balance");
  // Attribute 30 and the x's differ from a blank in 7 on 0, so a cell missed by the clearing shows
  // up.
  writeDirect(p.fw, std::string(2000, 'x'), 1, 1, 30);
  p.fw.msg.title = true;
  prompt(p, "", 10, 10, 0);  // an empty text: only the screen work
  // " Working Trial Balance " is 23 characters: column 28, reverse.
  EXPECT_EQ(p.row(1), std::string(27, ' ') + " Working Trial Balance " + std::string(30, ' '));
  EXPECT_EQ(p.video().at(1, 28).attr, 112);
  EXPECT_EQ(p.video().at(1, 50).attr, 112);
  EXPECT_EQ(p.video().at(1, 51).attr, 7);
  EXPECT_EQ(p.row(2), std::string(34, ' ') + "03/15/91" + std::string(38, ' '));
  EXPECT_EQ(p.row(25), std::string(80, ' '));
  EXPECT_EQ(p.video().at(25, 80).attr, 7);
  EXPECT_TRUE(p.host.console.shown.empty());  // no key was waited for

  p.fw.msg.clear = true;
  prompt(p, "Hello", 4, 1, 0);
  EXPECT_EQ(p.row(1), std::string(80, ' '));
  EXPECT_EQ(columns(p, 4, 1, 5), "Hello");
}

TEST(ShowMessage, ColoursOfTheLineAndOfTheField) {
  struct Case {
    bool flash, bright, reverse;
    int textAttr, dotAttr;
  } cases[] = {
      {false, false, false, 7, 7},   {true, false, false, 143, 7},
      {false, true, false, 15, 7},   {false, false, true, 112, 112},
      {true, false, true, 248, 248}, {true, true, false, 7, 7},  // 7 + 24 + 8 = 39
  };
  for (const auto& c : cases) {
    TestProgram p("trial-balance", "<Enter>");
    p.fw.msg.flash = c.flash;
    p.fw.msg.bright = c.bright;
    p.fw.msg.reverse = c.reverse;
    // The text takes columns 1-2 and the gap 3-4, so column 5 is the first dot. Flash alone gives
    // 7 + 24 = 31, which attribute() turns into 128 + 15 = 143.
    prompt(p, "Go", 20, 1, 2);
    EXPECT_EQ(p.video().at(20, 1).attr, c.textAttr) << c.flash << c.bright << c.reverse;
    EXPECT_EQ(p.video().at(20, 5).attr, c.dotAttr) << c.flash << c.bright << c.reverse;
    EXPECT_EQ(p.fw.screen.foreground, 7);
    EXPECT_EQ(p.fw.screen.background, 0);
  }
}

TEST(CompactMessage, ErrorStyleClearsTheAreaShowsLabelAndWaits) {
  TestProgram p("balance-sheet", "x");
  writeDirect(p.fw, std::string(2000, '#'), 1, 1, 7);
  p.fw.msg.errorRow = 22;
  p.fw.msg.error = true;
  p.fw.msg.text = "Disk Full Error";
  showMessage(p.fw);
  EXPECT_EQ(p.host.console.beeps, 1);
  EXPECT_EQ(p.row(21), std::string(80, '#'));
  // "Property/Company ACME" (21 characters) from column 29 of row 22, bright;
  // the message (15 characters) from column 32 of row 24.
  EXPECT_EQ(p.row(22), std::string(28, ' ') + "Property/Company ACME" + std::string(31, ' '));
  EXPECT_EQ(p.video().at(22, 30).attr, 15);
  EXPECT_EQ(p.row(23), std::string(80, ' '));
  EXPECT_EQ(p.row(24), std::string(31, ' ') + "Disk Full Error" + std::string(34, ' '));
  EXPECT_EQ(p.video().at(24, 33).attr, 15);
  EXPECT_EQ(p.row(25), std::string(80, ' '));
  EXPECT_EQ(p.fw.msg.lastKey, "x");
  EXPECT_FALSE(p.fw.msg.error);
  // errorRow is a setting that outlives the call, unlike error.
  EXPECT_EQ(p.fw.msg.errorRow, 22);
}

TEST(CompactMessage, PlainLineAndWait) {
  TestProgram p("income-statement", "<F1>");
  writeDirect(p.fw, std::string(2000, '#'), 1, 1, 7);
  p.fw.msg.title = true;
  p.fw.msg.flash = true;
  p.fw.msg.inputLength = 5;  // no answer fields on compact screens
  prompt(p, "Working", 3, 0, 5);
  EXPECT_EQ(p.row(1), std::string(80, ' '));
  EXPECT_EQ(columns(p, 3, 36, 42), "Working");  // centred on the text alone
  EXPECT_EQ(p.video().at(3, 36).attr, 143);
  // The F1 stays in the script because only wait or the error style makes a compact message read a
  // key.
  EXPECT_EQ(p.host.console.keysLeft(), 1u);  // no wait asked

  p.fw.msg.wait = true;
  prompt(p, "Press a key", 10, 5, 0);
  // Compact screens get the raw pair, zero and scan code 59 (";"), where a full screen would get
  // 59 + 69 = 128. The length 2 is needed because the literal begins with a zero character.
  EXPECT_EQ(p.fw.msg.lastKey, std::string("\0;", 2));  // F1 as read
  EXPECT_FALSE(p.fw.msg.wait);
  EXPECT_EQ(p.host.console.beeps, 0);
}

}  // namespace
}  // namespace gl
