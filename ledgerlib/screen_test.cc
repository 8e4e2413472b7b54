/*
 * Checks the screen layer at the level of cells and key bytes: colour attributes, key translation,
 * direct writes, boxes and scrolling output. Tests push raw keys into the test console or draw
 * through the framework, then read back single cells with video() or whole rows as text with
 * row(). Cells hold one-byte character codes, while the row text is UTF-8, so a line-drawing
 * character counts as three bytes there.
 */
#include "ledgerlib/screen.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

std::string ch(int code) {
  return std::string(1, static_cast<char>(code));
}
std::string ext(int scan) {
  return platform::extendedKey(scan);
}

// Foregrounds of 16 and up lose 16 and set the top bit, and the background counts 16 times: 20 on
// 1 is 4 + 16 + 128 = 148.
TEST(Screen, AttributeFormula) {
  struct Case {
    int f, b, attr;
  } cases[] = {{7, 0, 7},    {0, 7, 112},  {15, 0, 15}, {31, 0, 143},
               {20, 1, 148}, {24, 7, 248}, {14, 1, 30}, {16, 0, 128}};
  for (const auto& c : cases) EXPECT_EQ(attribute(c.f, c.b), c.attr) << c.f << " on " << c.b;
}

TEST(Screen, FullGetKeyTranslatesAndDrops) {
  // Each raw key is followed by "z": a dropped key makes getKey return "z".
  struct Case {
    std::string raw, expected;
  } cases[] = {
      {"a", "a"},          {"}", "}"},          {" ", " "},          {ch(8), ch(8)},
      {ch(13), ch(13)},    {ch(16), ch(16)},    {ch(27), ch(27)},    {ch(28), ch(28)},
      {ch(29), ch(29)},    {ch(30), ch(29)},    {ch(31), ch(28)},    {"~", "z"},
      {ch(200), "z"},      {ch(9), "z"},        {ch(1), "z"},        {ch(26), "z"},
      {ext(59), ch(128)},  {ext(68), ch(137)},  {ext(72), ch(141)},  {ext(75), ch(144)},
      {ext(77), ch(146)},  {ext(80), ch(149)},  {ext(85), ch(154)},  {ext(100), ch(169)},
      {ext(105), ch(174)}, {ext(106), ch(175)}, {ext(107), ch(176)}, {ext(113), ch(182)},
      {ext(119), ch(188)}, {ext(71), "z"},      {ext(69), "z"},      {ext(84), "z"},
      {ext(104), "z"},     {ext(108), "z"},     {ext(114), "z"},     {ext(58), "z"},
  };
  TestProgram p("trial-balance");
  for (const auto& c : cases) {
    p.host.console.pushRaw(c.raw);
    p.host.console.pushRaw("z");
    EXPECT_EQ(getKey(p.fw), c.expected) << "raw key of " << c.raw.size() << " bytes, last "
                                        << int(static_cast<unsigned char>(c.raw.back()));
    // A key that was kept leaves its "z" waiting. It must be read here, or the next case would
    // start with it.
    if (c.expected != "z") {
      EXPECT_EQ(getKey(p.fw), "z");
    }
  }
  EXPECT_EQ(p.host.console.keysLeft(), 0u);
}

// The tab, the tilde and scan code 71 are dropped by the full version but returned here, and
// extended keys keep their raw form instead of becoming one byte.
TEST(Screen, CompactGetKeyReturnsKeysAsRead) {
  TestProgram p("balance-sheet");
  for (const std::string& raw : {ext(59), ch(9), std::string("~"), ext(71)}) {
    p.host.console.pushRaw(raw);
    EXPECT_EQ(getKey(p.fw), raw);
  }
}

TEST(Screen, GetKeyShowsTheScreenFirstAndCursorOnRequest) {
  TestProgram p("trial-balance", "x");
  writeDirect(p.fw, "HELLO", 3, 1, 7);
  EXPECT_EQ(getKeyShowingCursor(p.fw), "x");
  // Stops the test unless exactly one screen was shown, because the next lines index the first
  // one.
  ASSERT_EQ(p.host.console.shown.size(), 1u);
  EXPECT_EQ(test::rowText(p.host.console.shown[0], 3).substr(0, 5), "HELLO");
  EXPECT_TRUE(p.host.console.shown[0].cursorVisible);
}

TEST(Screen, WriteDirectContinuesOnNextRowAndStaysInsideTheScreen) {
  TestProgram p("trial-balance");
  // Columns 79 and 80 take A and B; C and D run on into row 2.
  writeDirect(p.fw, "ABCD", 1, 79, 112);
  EXPECT_EQ(p.video().at(1, 79).ch, 'A');
  EXPECT_EQ(p.video().at(1, 80).ch, 'B');
  EXPECT_EQ(p.video().at(2, 1).ch, 'C');
  EXPECT_EQ(p.video().at(2, 2).ch, 'D');
  EXPECT_EQ(p.video().at(2, 2).attr, 112);
  // Column 79 of row 25 is cell 24 x 80 + 79 = 1999, so Y takes the last cell, 2000.
  writeDirect(p.fw, "XYZ", 25, 79, 7);  // "Z" would be cell 2001
  EXPECT_EQ(p.video().at(25, 80).ch, 'Y');
  writeDirect(p.fw, "QR", 1, 0, 7);  // column 0 is the last cell of row 0: dropped
  EXPECT_EQ(p.video().at(1, 1).ch, 'R');
  EXPECT_EQ(p.video().cursorRow, 1);  // the cursor does not move
  EXPECT_EQ(p.video().cursorColumn, 1);
}

TEST(Screen, DrawBoxUsesDoubleLinesInCurrentColours) {
  TestProgram p("trial-balance");
  // The text covers columns 6 to 11, one past the right border, to show that the border replaces
  // the letter in column 10 and the inside keeps the rest.
  writeDirect(p.fw, "inside", 4, 6, 7);
  setColour(p.fw, 14, 1);
  // Row 3, column 5, six wide and four high: the box covers rows 3 to 6 and columns 5 to 10.
  drawBox(p.fw, 3, 5, 6, 4);
  // Four blanks of one byte and six line characters of three bytes each.
  EXPECT_EQ(p.row(3).substr(0, 4 + 6 * 3), "    ╔════╗");
  EXPECT_EQ(p.row(4).substr(0, 4 + 3 + 4 + 3), "    ║insi║");
  EXPECT_EQ(p.row(5).substr(0, 4 + 3 + 4 + 3), "    ║    ║");
  EXPECT_EQ(p.row(6).substr(0, 4 + 6 * 3), "    ╚════╝");
  EXPECT_EQ(p.row(7), std::string(80, ' '));
  EXPECT_EQ(p.video().at(3, 5).ch, 201);
  EXPECT_EQ(p.video().at(3, 10).ch, 187);
  EXPECT_EQ(p.video().at(6, 5).ch, 200);
  EXPECT_EQ(p.video().at(6, 10).ch, 188);
  EXPECT_EQ(p.video().at(5, 10).ch, 186);
  EXPECT_EQ(p.video().at(3, 7).ch, 205);
  // The border takes the current colours, 14 on 1: 14 + 16 = 30.
  EXPECT_EQ(p.video().at(3, 7).attr, 30);
  EXPECT_EQ(p.video().at(4, 6).attr, 7);  // inside untouched
}

TEST(Screen, PrintWrapsAndScrollsRowsOneToTwentyFour) {
  TestProgram p("trial-balance");
  writeDirect(p.fw, "hint", 25, 1, 112);
  writeDirect(p.fw, "first", 1, 1, 7);
  writeDirect(p.fw, "second", 2, 1, 7);
  locate(p.fw, 24, 79);
  print(p.fw, "ab");  // fills row 24 to column 80; the cursor waits there
  EXPECT_EQ(p.video().at(24, 80).ch, 'b');
  EXPECT_EQ(p.row(1).substr(0, 5), "first");
  print(p.fw, "c");  // wraps: rows 1-24 scroll up, "c" starts the new row 24
  EXPECT_EQ(p.row(1).substr(0, 6), "second");
  EXPECT_EQ(p.video().at(23, 80).ch, 'b');
  EXPECT_EQ(p.row(24).substr(0, 2), "c ");
  // The hint row lies outside the scrolled area, so it stays put.
  EXPECT_EQ(p.row(25).substr(0, 4), "hint");
  // The line feed on row 24 scrolls once more and moves "c" up to row 23.
  print(p.fw, "\r\nd");
  EXPECT_EQ(p.row(23).substr(0, 1), "c");
  EXPECT_EQ(p.row(24).substr(0, 1), "d");
  EXPECT_EQ(p.video().cursorColumn, 2);
  // A form feed clears the text and takes the cursor back to row 1.
  print(p.fw, "\f");
  EXPECT_EQ(p.row(24), std::string(80, ' '));
  EXPECT_EQ(p.video().cursorRow, 1);
}

}  // namespace
}  // namespace gl
