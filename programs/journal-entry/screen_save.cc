/*
 * Works out record numbers only; saveScreen carries out the writes and then the moves in one
 * transaction.
 */
#include "screen_save.h"

#include <algorithm>

namespace gl::journal {

SavePlan planScreenSave(const std::array<std::string, screenLines>& lines, bool viewEditing,
                        int windowStart, int lineCount) {
  SavePlan plan;
  if (!viewEditing) {
    plan.lineCount = lineCount;
    for (int row = 1; row <= screenLines; ++row) {
      if (isEmptyLine(lines[static_cast<std::size_t>(row - 1)])) continue;
      plan.writes.emplace_back(++plan.lineCount, row);
      plan.previousLine = row;
    }
    return plan;
  }
  int removed = 0;
  for (int row = 1; row <= screenLines; ++row) {
    if (isEmptyLine(lines[static_cast<std::size_t>(row - 1)])) {
      ++removed;
      continue;
    }
    // Each emptied row above shifts the target down by one: with windowStart 5 and row 2 blank,
    // row 3 goes to 5 - 1 + 3 - 1 = 6.
    plan.writes.emplace_back(windowStart - removed + row - 1, row);
  }
  // The saved lines after the block follow the last line written.
  const int lastWritten = windowStart - 1 + static_cast<int>(plan.writes.size());
  int to = lastWritten;
  for (int from = windowStart + screenLines; from <= lineCount; ++from) {
    ++to;
    // `to` never passes `from`, so moves done in ascending order overwrite no line still to be
    // read.
    if (from != to) plan.moves.emplace_back(from, to);
  }
  plan.lineCount = std::max(to, lastWritten);
  return plan;
}

}  // namespace gl::journal
