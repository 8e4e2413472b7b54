#include "platform/report_review.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"

namespace gl::platform {
namespace {

RawKey named(std::string_view name) {
  return *keyNamed(name);
}

// 60 lines of 132 columns, line i starting "Line i", one "Cash" among them.
std::vector<std::string> wideReport() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) {
    std::string line = "Line " + std::to_string(i);
    if (i == 7) line += "  cash at the bank";
    line.resize(132, '.');
    if (i == 40) line.replace(120, 4, "CASH");
    lines.push_back(line);
  }
  return lines;
}

TEST(ReportReview, StartsAtTheEndAndMovesByTheKeys) {
  const auto lines = wideReport();
  ReportReview view(lines, 24, 80);
  EXPECT_EQ(view.top(), 36);  // the last 24 lines in sight
  EXPECT_EQ(view.position(), "Lines 37-60 of 60, columns 1-80 of 132");
  struct Step {
    std::string_view key;
    int top, left;
  } steps[] = {
      {"Down", 36, 0},  {"PgUp", 12, 0}, {"Up", 11, 0},     {"PgUp", 0, 0},
      {"Up", 0, 0},     {"PgDn", 24, 0}, {"Right", 24, 40}, {"Right", 24, 52},
      {"Left", 24, 12}, {"Left", 24, 0}, {"Home", 0, 0},    {"End", 36, 0},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(view.key(named(s.key))) << s.key;
    EXPECT_EQ(view.top(), s.top) << s.key;
    EXPECT_EQ(view.left(), s.left) << s.key;
  }
  for (std::string_view leave : {"\r", "\x1b", "q"}) EXPECT_FALSE(view.key(RawKey(leave)));
  EXPECT_TRUE(view.key("x"));  // any other key stays
}

TEST(ReportReview, SearchFindsTheNextLineWithTheTextAndGoesRound) {
  const auto lines = wideReport();
  ReportReview view(lines, 24, 80);
  EXPECT_TRUE(view.search("cash"));  // after line 37: line 40, its column in sight
  EXPECT_EQ(view.top(), 36);         // line 40 is as high as the end allows
  EXPECT_EQ(view.left(), 44);
  EXPECT_EQ(view.position(), "Lines 37-60 of 60, columns 45-124 of 132");
  EXPECT_TRUE(view.key("n"));  // round to line 7
  EXPECT_EQ(view.top(), 6);
  EXPECT_EQ(view.left(), 8);  // "cash" from column 9
  EXPECT_FALSE(view.search("nowhere"));
  EXPECT_EQ(view.top(), 6);  // nothing moved
  EXPECT_EQ(view.lastSearch(), "nowhere");
}

TEST(ReportReview, ShortNarrowReportAndResize) {
  const std::vector<std::string> lines{"one", "two", "three"};
  ReportReview view(lines, 24, 80);
  EXPECT_EQ(view.top(), 0);
  EXPECT_EQ(view.position(), "Lines 1-3 of 3");
  EXPECT_TRUE(view.key(named("Right")));
  EXPECT_EQ(view.left(), 0);
  view.resize(2, 80);
  EXPECT_TRUE(view.key(named("End")));
  EXPECT_EQ(view.top(), 1);
  view.resize(50, 200);  // a larger terminal: all in sight again
  EXPECT_EQ(view.top(), 0);
}

}  // namespace
}  // namespace gl::platform
