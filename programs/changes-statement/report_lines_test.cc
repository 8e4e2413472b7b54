#include "programs/changes-statement/report_lines.h"

#include <gtest/gtest.h>

#include "programs/changes-statement/figures.h"

namespace gl::changes {
namespace {

// Halves go up (toward plus infinity), also for a sum of cent amounts that
// lands a hair beside its half.
TEST(WholeUnits, HalvesGoUp) {
  struct Case {
    double x, expected;
  } cases[] = {
      {2.5, 3}, {-2.5, -2}, {2.49, 2},      {-2.51, -3},
      {0.4, 0}, {-0.4, -0}, {1234.5, 1235}, {-9.97 + 4.47, -5},  // -5.500000000000001 as a double
  };
  for (const Case& c : cases) EXPECT_EQ(wholeUnits(c.x), c.expected) << c.x;
}

// The 17-character text: commas from the right, parentheses for the
// abnormal sign of the flag, none for an amount within 0.005 of zero, the
// dollar sign in the first place, and a text too long kept whole.
TEST(NumberText, DigitsEnclosureAndDollarSign) {
  struct Case {
    double x;
    int flag;
    bool dollar;
    std::string expected;
  };
  // `text` after `blanks` blanks.
  const auto at = [](int blanks, const std::string& text) {
    return std::string(static_cast<std::size_t>(blanks), ' ') + text;
  };
  const Case cases[] = {
      {0, 0, false, at(15, "0 ")},
      {0.004, 1, false, at(15, "0 ")},
      {-0.004, 1, false, at(15, "0 ")},
      {999, 1, false, at(13, "999 ")},
      {1000, 1, false, at(11, "1,000 ")},
      {-1234567, 1, false, at(6, "(1,234,567)")},
      {-1234567, 0, false, at(7, "1,234,567 ")},
      {1234567, 0, false, at(6, "(1,234,567)")},
      {1234567, 2, false, at(6, "(1,234,567)")},
      {-1234567, 2, false, at(7, "1,234,567 ")},
      {1234567890, 1, false, at(3, "1,234,567,890 ")},
      {-2.5, 1, false, at(14, "(2)")},
      {5000, 1, true, '$' + at(10, "5,000 ")},
      {5000, 0, true, '$' + at(9, "(5,000)")},
      {-99999999999.0, 1, true, "$(99,999,999,999)"},
      {-999999999999.0, 1, false, "(999,999,999,999)"},
      // More digits than the three commas group.
      {-9999999999999.0, 1, true, "$(9999,999,999,999)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(numberText(c.x, c.flag, c.dollar), c.expected);
  }
}

TEST(ReportLines, RowsAndTitles) {
  EXPECT_EQ(workingCapitalRow("Cash", {"A", "B"}), "Cash" + std::string(21, ' ') + " A B");
  EXPECT_EQ(fundsRow("  Working Capital Provided From Other Sources"),
            "  Working Capital Provided From Other Source");
  EXPECT_EQ(fundsRule('=').substr(44), ' ' + std::string(17, '=') + ' ' + std::string(17, '='));
  // Trailing blanks and zero bytes are cut before the text is centred.
  EXPECT_EQ(headingText(std::string("Title\0\0  ", 9)), std::string(37, ' ') + "Title");
  EXPECT_EQ(headingText("  ", " "), std::string(40, ' '));
  EXPECT_EQ(pageTitleLine(std::string(20, ' ') + "Title", 12),
            std::string(20, ' ') + "Title" + std::string(47, ' ') + "Page 12");
}

}  // namespace
}  // namespace gl::changes
