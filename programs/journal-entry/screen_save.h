// Where the lines of a finished entry screen go in the work file.
//
// Normally every screen line with something typed into it is appended to
// the session (`isEmptyLine`). In view editing the screen holds saved lines
// loaded from the review window start on; an emptied line is removed, the
// others are written back in order, and the saved lines after the edited
// block close up behind them. Lines typed into the empty rows beyond the
// last saved line join the session: the line count always ends as the
// number of lines the session now holds.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "entry_fields.h"

namespace gl::journal {

struct SavePlan {
  // (record number, screen line 1-8) pairs: write that screen line there.
  std::vector<std::pair<int, int>> writes;
  // (from, to) record numbers, to be done in order after the writes.
  std::vector<std::pair<int, int>> moves;
  int lineCount = 0;
  // Screen line (1-8) that becomes the previous-line buffer; 0 for none.
  int previousLine = 0;
};

SavePlan planScreenSave(const std::array<std::string, screenLines>& lines, bool viewEditing,
                        int windowStart, int lineCount);

}  // namespace gl::journal
