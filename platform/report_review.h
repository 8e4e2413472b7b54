// The review of a screen report at its end: where the window of a terminal
// stands over the report's lines (any number, any width), moved by the
// keys a reader expects, and the search. The terminal console draws it; it
// is kept apart so that its moves can be tested without a terminal.
//
// Keys: Up/Down a line, PgUp/PgDn a window, Home/End the first and last
// lines, Left/Right half a window sideways (for lines wider than the
// window), "n" the next match of the last search; Enter, Esc and "q" leave.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl::platform {

class ReportReview {
 public:
  // `height` and `width` are the window's size for the lines (the terminal
  // without its status row). It starts at the end, so the last page is in
  // sight.
  ReportReview(std::span<const std::string> reportLines, int height, int width);

  void resize(int height, int width);
  // Moves for one key; false when the key leaves the review.
  bool key(const RawKey& key);
  // Finds `text` (letters without regard to case) in the lines after the
  // top one, going round to the first; the match's line becomes the top and
  // its column comes into sight. False, with nothing moved, when no line
  // has it.
  bool search(std::string_view text);
  // The last search again, from the line after its last match.
  bool searchAgain();

  int top() const { return top_; }    // index of the first line in sight
  int left() const { return left_; }  // index of the first column in sight
  const std::string& lastSearch() const { return lastSearch_; }
  // "Lines 1-24 of 60", with ", columns 41-120 of 132" for wide lines.
  std::string position() const;

 private:
  int lastTop() const;
  int lastLeft() const;
  void clamp();
  bool find(std::string_view text, int after);

  std::span<const std::string> lines_;
  int rows_, columns_;
  int width_ = 0;  // the widest line
  int top_ = 0, left_ = 0;
  std::string lastSearch_;
  std::optional<int> lastMatch_;
};

}  // namespace gl::platform
