/*
 * Works out expected screens and reads rows back from screen files. Screen keeps 25 rows of 80
 * code points and turns them into UTF-8 in text(), so columns are counted in characters there.
 * screenLine decodes a row back to code points, while screenRows and screenRow keep it as bytes.
 */
#include "tests/support/screen_text.h"

#include <algorithm>
#include <cstdlib>

namespace gl::test {

namespace {

// Handles code points up to U+FFFF, in one to three bytes; U+2192 becomes E2 86 92.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

Screen::Screen() : rows_(25, std::u32string(80, U' ')) {}

// Row and column count from 1, and the row must be 1 to 25. Text that runs past column 80 is cut,
// not wrapped.
Screen& Screen::at(int row, int column, std::u32string_view text) {
  auto& line = rows_[static_cast<std::size_t>(row - 1)];
  for (std::size_t i = 0; i < text.size() && column - 1 + i < 80; ++i)
    line[static_cast<std::size_t>(column - 1) + i] = text[i];
  return *this;
}

// Two characters start at (80 - 2) / 2 = column 39. The text must be 78 characters or shorter for
// the column to be at least 1.
Screen& Screen::centred(int row, std::u32string_view text) {
  return at(row, static_cast<int>((80 - text.size()) / 2), text);
}

std::string Screen::text() const {
  std::string out;
  for (const auto& line : rows_) {
    for (char32_t c : line) appendUtf8(out, c);
    out += '\n';
  }
  return out;
}

std::u32string screenLine(const std::string& screen, int row) {
  std::u32string out;
  int current = 1;
  for (std::size_t i = 0; i < screen.size();) {
    const auto c = static_cast<unsigned char>(screen[i]);
    char32_t code = c;
    std::size_t length = 1;
    if (c >= 0xF0) {
      code = c & 0x07, length = 4;
    } else if (c >= 0xE0) {
      code = c & 0x0F, length = 3;
    } else if (c >= 0xC0) {
      code = c & 0x1F, length = 2;
    }
    // Each further byte adds six bits: E2 86 92 starts as 2, becomes 0x86, then 0x2192.
    for (std::size_t k = 1; k < length && i + k < screen.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(screen[i + k]) & 0x3F);
    i += length;
    if (code == U'\n') {
      if (++current > row) break;
    } else if (current == row) {
      out += code;
    }
  }
  return out;
}

std::vector<std::string> screenRows(const std::string& screen) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < screen.size();) {
    std::size_t end = screen.find('\n', at);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

std::string onScreen(const std::string& line) {
  // The arrow takes three bytes in UTF-8, so a cut row is 80 columns wide but 82 bytes long.
  if (line.size() > 80) return line.substr(0, 79) + "\u2192";
  std::string row = line;
  row.resize(80, ' ');
  return row;
}

std::string screenRow(const std::string& screen, int row) {
  const std::vector<std::string> rows = screenRows(screen);
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  const std::string& line = rows[static_cast<std::size_t>(row - 1)];
  // For a row of blanks the search gives npos, and npos + 1 wraps to 0, which yields an empty
  // string.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::string centredRow(std::string_view text, int inputLength) {
  // The column is |80 - width| / 2, counted from 1.
  const int width = static_cast<int>(text.size()) + inputLength;
  // Ten characters with a field of 4 have width 14: column 33, so 32 blanks come first. The two
  // blanks before the dots are not part of the width.
  std::string row(static_cast<std::size_t>(std::abs(80 - width) / 2 - 1), ' ');
  row += text;
  if (inputLength > 0) row += "  " + std::string(static_cast<std::size_t>(inputLength), '.');
  return row;
}

}  // namespace gl::test
