/*
 * Checks the code page 437 conversions with picked codes, a round trip of the whole byte range,
 * UTF-8 literals and input that must be refused. The round trips go through both output forms, so
 * a wrong or doubled table entry shows up as a changed byte or a short glyph set.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace gl::platform {
namespace {

TEST(Cp437, KnownCodes) {
  // The two characters differ where the screen draws a control code: 13 is a note as a glyph but
  // stays a carriage return as text. The code is an int so that a failure prints it as a number,
  // not as a character.
  struct Case {
    int code;
    char32_t glyph;
    char32_t text;
  } cases[] = {
      {0, U' ', 0},      {1, U'☺', 1},      {13, U'♪', 13},    {27, U'←', 27},    {31, U'▼', 31},
      {32, U' ', U' '},  {65, U'A', U'A'},  {126, U'~', U'~'}, {127, U'⌂', 127},  {128, U'Ç', U'Ç'},
      {154, U'Ü', U'Ü'}, {158, U'₧', U'₧'}, {179, U'│', U'│'}, {186, U'║', U'║'}, {187, U'╗', U'╗'},
      {188, U'╝', U'╝'}, {191, U'┐', U'┐'}, {192, U'└', U'└'}, {196, U'─', U'─'}, {200, U'╚', U'╚'},
      {201, U'╔', U'╔'}, {205, U'═', U'═'}, {217, U'┘', U'┘'}, {218, U'┌', U'┌'}, {219, U'█', U'█'},
      {225, U'ß', U'ß'}, {227, U'π', U'π'}, {241, U'±', U'±'}, {248, U'°', U'°'}, {253, U'²', U'²'},
      {254, U'■', U'■'}, {255, 0xA0, 0xA0},
  };
  for (const auto& c : cases) {
    auto code = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(cp437Glyph(code), c.glyph) << c.code;
    EXPECT_EQ(cp437Char(code), c.text) << c.code;
  }
}

TEST(Cp437, TextRoundTripsAllCodesAndGlyphsAreDistinct) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  std::string error;
  auto back = utf8ToCp437(cp437ToUtf8(all), error);
  // Stops the test here on failure, because the next line dereferences the result.
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, all);

  // Every code but 0 (drawn blank like 32) has a glyph of its own, and a
  // screen dump reads back as the same codes.
  std::set<char32_t> glyphs;
  for (int c = 1; c < 256; ++c) glyphs.insert(cp437Glyph(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(glyphs.size(), 255u);
  // Code 0 is left out because its blank would read back as 32.
  auto fromGlyphs = utf8ToCp437(cp437GlyphsToUtf8(all.substr(1)), error);
  ASSERT_TRUE(fromGlyphs) << error;
  EXPECT_EQ(*fromGlyphs, all.substr(1));
}

TEST(Cp437, Utf8Encoding) {
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(cp437ToUtf8("Caf\x82"), "Café");
  // The explicit length keeps the zero byte; converted as a plain literal, the text would end
  // after the first byte.
  EXPECT_EQ(cp437GlyphsToUtf8(std::string("\x01\x00\x7F", 3)), "☺ ⌂");
  EXPECT_EQ(cp437ToUtf8(std::string("a\tb\r\n", 5)), "a\tb\r\n");
}

TEST(Cp437, RejectsMalformedAndForeignText) {
  struct Case {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      {"ab\xC3", "malformed UTF-8 at byte 3"},
      {"\xC3(", "malformed UTF-8 at byte 1"},
      {"\xC0\xAF", "malformed UTF-8 at byte 1"},      // overlong "/"
      {"\xED\xA0\x80", "malformed UTF-8 at byte 1"},  // surrogate
      {"\xFF", "malformed UTF-8 at byte 1"},
      {"x€",
       "the character \"€\" (U+20AC) at byte 2 is not in code page 437, the PC character set"},
      {"\u201Cq",
       "the character \"\u201C\" (U+201C) at byte 1 is not in code page 437, the PC "
       "character set"},
      // A control character is named by its code point only.
      {"\xC2\x85",
       "the character (U+0085) at byte 1 is not in code page 437, the PC character set"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by an earlier one cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(utf8ToCp437(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace gl::platform
