/*
 * Keeps a window's top line and left column over a report and turns raw keys and searches into
 * moves of the two. Moves may overshoot, since each path ends in clamp(), which pulls both back
 * into range. The lines are only viewed, so the caller must keep them alive and unchanged, as
 * their width is measured once.
 */
#include "platform/report_review.h"

#include <algorithm>
#include <cctype>

#include "platform/keys.h"

namespace gl::platform {

namespace {

char folded(char c) {
  // toupper is undefined for negative values, which a plain char above 0x7F may have, hence the
  // cast.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::size_t findFolded(std::string_view line, std::string_view text) {
  const auto at = std::search(line.begin(), line.end(), text.begin(), text.end(),
                              [](char a, char b) { return folded(a) == folded(b); });
  return at == line.end() ? std::string_view::npos : static_cast<std::size_t>(at - line.begin());
}

}  // namespace

ReportReview::ReportReview(std::span<const std::string> reportLines, int height, int width)
    : lines_(reportLines), rows_(std::max(1, height)), columns_(std::max(1, width)) {
  for (const auto& l : lines_) width_ = std::max(width_, static_cast<int>(l.size()));
  top_ = lastTop();
}

void ReportReview::resize(int height, int width) {
  rows_ = std::max(1, height);
  columns_ = std::max(1, width);
  clamp();
}

int ReportReview::lastTop() const {
  // 60 lines in 24 rows give 36; a report shorter than the window gives 0.
  return std::max(0, static_cast<int>(lines_.size()) - rows_);
}

int ReportReview::lastLeft() const {
  return std::max(0, width_ - columns_);
}

void ReportReview::clamp() {
  top_ = std::clamp(top_, 0, lastTop());
  left_ = std::clamp(left_, 0, lastLeft());
}

bool ReportReview::key(const RawKey& k) {
  if (k == "\r" || k == "\x1b" || k == "q" || k == "Q") return false;
  // At least 1, so that a one-column window still moves.
  const int sideways = std::max(1, columns_ / 2);
  if (k == extendedKey(scan::up))
    --top_;
  else if (k == extendedKey(scan::down))
    ++top_;
  else if (k == extendedKey(scan::pageUp))
    top_ -= rows_;
  else if (k == extendedKey(scan::pageDown))
    top_ += rows_;
  else if (k == extendedKey(scan::home))
    top_ = 0;
  else if (k == extendedKey(scan::end))
    top_ = lastTop();
  else if (k == extendedKey(scan::left))
    left_ -= sideways;
  else if (k == extendedKey(scan::right))
    left_ += sideways;
  else if (k == "n" || k == "N")
    searchAgain();
  clamp();
  return true;
}

bool ReportReview::search(std::string_view text) {
  return find(text, top_);
}

bool ReportReview::searchAgain() {
  return !lastSearch_.empty() && find(lastSearch_, lastMatch_.value_or(top_));
}

bool ReportReview::find(std::string_view text, int after) {
  if (text.empty() || lines_.empty()) return false;
  lastSearch_ = std::string(text);
  const auto count = lines_.size();
  for (std::size_t step = 1; step <= count; ++step) {
    // The last step comes back to `after` itself, so a sole match there is found again.
    const std::size_t i = (static_cast<std::size_t>(after) + step) % count;
    const auto column = findFolded(lines_[i], text);
    if (column == std::string_view::npos) continue;
    top_ = static_cast<int>(i);
    // Kept before clamp() lowers top_: a match at index 39 may leave top_ at 36, and a repeat from
    // 36 would find 39 again.
    lastMatch_ = top_;
    const int from = static_cast<int>(column);
    const int to = from + static_cast<int>(text.size());
    // Moves sideways no further than needed: a match over columns 120 to 124 in an 80-column
    // window sets left_ to 44.
    if (from < left_)
      left_ = from;
    else if (to > left_ + columns_)
      left_ = to - columns_;
    clamp();
    // A match near the end cannot be the top; it stays in sight lower down.
    return true;
  }
  return false;
}

std::string ReportReview::position() const {
  const int count = static_cast<int>(lines_.size());
  const int last = std::min(count, top_ + rows_);
  std::string out = "Lines " + std::to_string(count == 0 ? 0 : top_ + 1) + "-" +
                    std::to_string(last) + " of " + std::to_string(count);
  if (width_ > columns_) {
    out += ", columns " + std::to_string(left_ + 1) + "-" +
           std::to_string(std::min(width_, left_ + columns_)) + " of " + std::to_string(width_);
  }
  return out;
}

}  // namespace gl::platform
