// The PC character set (code page 437) and Unicode. Screens show every one
// of the 256 codes as its glyph (codes 1-31 and 127 as the PC draws them:
// smileys, arrows, the house); text conversions (CSV files, report text)
// keep codes 0-31 and 127 as the control characters they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gl::platform {

// The Unicode character a PC code is drawn as on the screen. Code 0 is drawn
// as a blank.
char32_t cp437Glyph(std::uint8_t code);
// The Unicode character a PC code stands for in text: 0-127 are themselves.
char32_t cp437Char(std::uint8_t code);
// The PC code of a Unicode character: 0-127 themselves, the characters of
// codes 128-255, and the screen glyphs of codes 1-31 and 127. Nothing for a
// character the PC set does not have.
std::optional<std::uint8_t> cp437Code(char32_t ch);

void appendUtf8(std::string& out, char32_t ch);

// PC text to UTF-8 as text (controls kept) or as screen glyphs.
std::string cp437ToUtf8(std::string_view bytes);
std::string cp437GlyphsToUtf8(std::string_view bytes);

// UTF-8 to PC text. Nothing when the UTF-8 is malformed or holds a character
// the PC set does not have; `error` then says which and at what byte.
std::optional<std::string> utf8ToCp437(std::string_view text, std::string& error);

}  // namespace gl::platform
