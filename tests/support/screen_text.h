// Screens in tests: a 25 x 80 screen worked out by hand (texts placed at row
// and column), and the rows of a screen file as the scripted console writes
// it (UTF-8, one line per row).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl::test {

class Screen {
 public:
  Screen();
  Screen& at(int row, int column, std::u32string_view text);
  // The text centred on the row as the screen services centre it.
  Screen& centred(int row, std::u32string_view text);
  // The screen file's text: 25 lines of 80 characters.
  std::string text() const;

 private:
  std::vector<std::u32string> rows_;
};

// Row `row` (1-25) of a screen file, as characters.
std::u32string screenLine(const std::string& screen, int row);
// Every row of a screen file, as UTF-8 text.
std::vector<std::string> screenRows(const std::string& screen);
// Row `row` (1-25) of a screen file as UTF-8 text, without trailing blanks.
std::string screenRow(const std::string& screen, int row);
// A row holding `text` centred as showMessage centres it, with the answer
// field of `inputLength` dots after it (none for 0), without trailing
// blanks: what screenRow reads back.
std::string centredRow(std::string_view text, int inputLength = 0);
// A report line (PC characters of the ASCII range) as a screen report
// shows it on its row: padded to 80 characters, or a wider one cut to 79
// and the mark "→" in column 80.
std::string onScreen(const std::string& line);

}  // namespace gl::test
