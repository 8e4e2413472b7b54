#include "screen_save.h"

#include <gtest/gtest.h>

namespace gl::journal {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

// A screen whose listed lines (1-8) hold something.
std::array<std::string, screenLines> screenWith(std::initializer_list<int> filled) {
  std::array<std::string, screenLines> lines;
  lines.fill(blankLine());
  for (int line : filled)
    setFieldText(lines[static_cast<std::size_t>(line - 1)], fld::journal, "GJ");
  return lines;
}

TEST(ScreenSave, NewLinesAreAppendedInScreenOrder) {
  const SavePlan plan = planScreenSave(screenWith({1, 2, 5}), false, 1, 3);
  EXPECT_EQ(plan.writes, (Pairs{{4, 1}, {5, 2}, {6, 5}}));
  EXPECT_TRUE(plan.moves.empty());
  EXPECT_EQ(plan.lineCount, 6);
  EXPECT_EQ(plan.previousLine, 5);
}

TEST(ScreenSave, ABlankScreenSavesNothing) {
  const SavePlan plan = planScreenSave(screenWith({}), false, 1, 4);
  EXPECT_TRUE(plan.writes.empty());
  EXPECT_EQ(plan.lineCount, 4);
  EXPECT_EQ(plan.previousLine, 0);
}

TEST(ScreenSave, ViewEditingClosesUpBehindARemovedLine) {
  // Lines 1-8 of a 9-line session with line 3 blanked.
  const SavePlan plan = planScreenSave(screenWith({1, 2, 4, 5, 6, 7, 8}), true, 1, 9);
  EXPECT_EQ(plan.writes, (Pairs{{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}));
  EXPECT_EQ(plan.moves, (Pairs{{9, 8}}));
  EXPECT_EQ(plan.lineCount, 8);
}

TEST(ScreenSave, ViewEditingOfAScrolledBackBlock) {
  struct Case {
    std::initializer_list<int> filled;
    int start, lineCount;
    Pairs writes, moves;
    int newCount;
  };
  const Case cases[] = {
      // Lines 2-9 of 12, unchanged: written back in place, nothing moves.
      {{1, 2, 3, 4, 5, 6, 7, 8},
       2,
       12,
       {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}},
       {},
       12},
      // The same with line 2 removed: 10-12 move up to 9-11.
      {{2, 3, 4, 5, 6, 7, 8},
       2,
       12,
       {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}},
       {{10, 9}, {11, 10}, {12, 11}},
       11},
      // Lines 5-9 of 9 with the three empty rows left empty.
      {{1, 2, 3, 4, 5}, 5, 9, {{5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}}, {}, 9},
      // The same with line 6 blanked.
      {{1, 3, 4, 5}, 5, 9, {{5, 1}, {6, 3}, {7, 4}, {8, 5}}, {}, 8},
  };
  for (const Case& c : cases) {
    const SavePlan plan = planScreenSave(screenWith(c.filled), true, c.start, c.lineCount);
    EXPECT_EQ(plan.writes, c.writes) << "start " << c.start;
    EXPECT_EQ(plan.moves, c.moves) << "start " << c.start;
    EXPECT_EQ(plan.lineCount, c.newCount) << "start " << c.start;
    EXPECT_EQ(plan.previousLine, 0);
  }
}

TEST(ScreenSave, LinesTypedIntoEmptyRowsInViewEditingJoinTheSession) {
  // Six saved lines, rows 7 and 8 typed: the session grows to 8 lines.
  SavePlan plan = planScreenSave(screenWith({1, 2, 3, 4, 5, 6, 7, 8}), true, 1, 6);
  EXPECT_EQ(plan.writes.back(), (std::pair<int, int>{8, 8}));
  EXPECT_EQ(plan.lineCount, 8);
  // Lines 5-9 of 9, line 6 blanked and row 7 typed: still one line per row.
  plan = planScreenSave(screenWith({1, 3, 4, 5, 7}), true, 5, 9);
  EXPECT_EQ(plan.writes, (Pairs{{5, 1}, {6, 3}, {7, 4}, {8, 5}, {9, 7}}));
  EXPECT_EQ(plan.lineCount, 9);
}

}  // namespace
}  // namespace gl::journal
