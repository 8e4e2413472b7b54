/*
 * Checks the printed text character by character, so a shifted column or a missing blank fails.
 * The first tests take column choice, amounts, headings and dollar signs one at a time. The last
 * one puts the pieces together through LineBuilder, as whole account and contra lines, and adds a
 * title and underlines.
 */
#include "programs/balance-sheet/page_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace gl::balancesheet {
namespace {

TEST(AmountColumn, CodesAboveNineLoseTenAndOthersFallToColumnOne) {
  // Ten is taken off only once: 20 leaves 10 and 23 leaves 13, both outside 1-3, so they fall to
  // column 1.
  const std::pair<int, int> cases[] = {{1, 1},  {2, 2},  {3, 3},  {11, 1}, {12, 2},
                                       {13, 3}, {0, 1},  {4, 1},  {9, 1},  {10, 1},
                                       {14, 1}, {19, 1}, {23, 1}, {-2, 1}, {20, 1}};
  for (const auto& [code, column] : cases) EXPECT_EQ(amountColumn(code), column) << code;
  EXPECT_EQ(columnStart(1), 28);
  EXPECT_EQ(columnStart(2), 46);
  EXPECT_EQ(columnStart(3), 63);
}

TEST(AmountText, SignsCommasAndWholeUnits) {
  struct Case {
    double x;
    int code;
    bool whole;
    const char* text;
  };
  // Halves round away from zero: -123456789.125 shows .13, and with its parentheses it fills the
  // 16 characters exactly. In whole units the rounding comes before the grouping, so 999.5 gains a
  // comma as 1,000.
  const Case cases[] = {
      {30000, 2, false, "      30,000.00 "},
      {-30000, 12, false, "      30,000.00 "},  // a credit balance under a credit code
      {-30000, 2, false, "     (30,000.00)"},
      {30000, 12, false, "     (30,000.00)"},
      {0.05, 1, false, "            .05 "},
      {0.5, 1, false, "            .50 "},
      {12, 1, false, "          12.00 "},
      {0.004, 1, false, "           0.00 "},
      {-0.004, 1, false, "           0.00 "},  // too small for parentheses
      {0.006, 11, false, "           (.01)"},
      {999999.99, 1, false, "     999,999.99 "},
      {1000000, 1, false, "   1,000,000.00 "},
      {-123456789.125, 1, false, "(123,456,789.13)"},
      {1234567890.5, 1, false, " 1,234,567,890.50 "},  // wider than the column: not cut
      {999.5, 1, true, "          1,000 "},
      {-1234.4, 1, true, "         (1,234)"},
      {0.3, 1, true, "              0 "},
      {-2.375, 11, false, "           2.38 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(amountText(c.x, c.code, c.whole), c.text) << c.x << " code " << c.code;
}

TEST(HeadingText, TrimmedOfBlanksAndZeroBytesThenCentred) {
  // The 21 characters leave 59 blanks, and the odd one falls to the right: 29 stand before the
  // text.
  EXPECT_EQ(headingText("Elm Street Apartments   "),
            std::string(29, ' ') + "Elm Street Apartments");
  // The length 18 counts 14 characters of text, two zero bytes and two blanks; without it the
  // string would end at the first zero byte.
  EXPECT_EQ(headingText(std::string("As of 04/30/88\0\0  ", 18)),
            std::string(33, ' ') + "As of 04/30/88");
  EXPECT_EQ(headingText("   ", " Balance Sheet "), std::string(32, ' ') + " Balance Sheet ");
  // One blank is centred as 39 + 1 and the empty text below as 40 + 0, so both give 40 blanks.
  EXPECT_EQ(headingText("", " "), std::string(40, ' '));
  EXPECT_EQ(headingText(""), std::string(40, ' '));
  EXPECT_EQ(headingText(" inner  blanks kept"), std::string(30, ' ') + " inner  blanks kept");
}

TEST(DollarSigns, FirstAmountOfAColumnAfterAccountsAndSubtotals) {
  DollarSigns d;
  EXPECT_EQ(d.next(1, 1), '$');
  EXPECT_EQ(d.next(1, 2), ' ');
  EXPECT_EQ(d.next(2, 14), ' ');  // after an underline: blank, and column 2 keeps its sign
  EXPECT_EQ(d.next(2, 12), ' ');
  EXPECT_EQ(d.next(2, 20), ' ');
  EXPECT_EQ(d.next(2, 24), '$');
  EXPECT_EQ(d.next(2, 13), ' ');
  d.restart(2);
  // Restarting column 2 leaves column 1 alone, which had its sign at the first call.
  EXPECT_EQ(d.next(1, 25), ' ');
  EXPECT_EQ(d.next(2, 13), '$');
  d.clear();
  EXPECT_EQ(d.next(1, 0), '$');
  EXPECT_EQ(d.next(3, 25), '$');
}

TEST(Lines, AccountContraTitleAndUnderline) {
  LineBuilder account;
  accountPart(account, "Buildings                ");
  amountPart(account, 2, '$', amountText(100000, 2, false));
  // The 25-character description ends at column 27, and 18 blanks lead up to the sign at column
  // 46.
  EXPECT_EQ(account.finish(), std::vector<std::string>{"  Buildings" + std::string(16 + 18, ' ') +
                                                       "$     100,000.00 "});

  LineBuilder contra;
  accountPart(contra, "Accum. Depr.             ");
  amountPart(contra, 1, ' ', amountText(-30000, 11, false));
  amountPart(contra, 2, ' ', amountText(70000, 2, false));
  const auto lines = contra.finish();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "  Accum. Depr.             " + std::string(" ") + "      30,000.00 " + " " +
                          " " + "      70,000.00 ");
  // 27 characters stand before column 28; the sign and the amount's six leading blanks add 7.
  EXPECT_EQ(lines[0].find("30,000.00"), 27u + 7u);
  EXPECT_EQ(lines[0].rfind("70,000.00"), 45u + 7u);

  // A net that would go left of the first amount goes on the next line.
  LineBuilder back;
  accountPart(back, "Contra in column three   ");
  amountPart(back, 3, ' ', amountText(-5, 13, false));
  amountPart(back, 1, ' ', amountText(5, 1, false));
  const auto two = back.finish();
  ASSERT_EQ(two.size(), 2u);
  // The first line already reached column 79, so column 28 needs a new one: 27 blanks and the
  // blank sign make the 28.
  EXPECT_EQ(two[1], std::string(28, ' ') + "           5.00 ");

  EXPECT_EQ(centredTitle("  ASSETS                 "), std::string(37, ' ') + "ASSETS");
  // 62 blanks lead to column 63, and one more stands in the dollar sign's place.
  EXPECT_EQ(underline(3, '='), std::string(63, ' ') + std::string(16, '='));
  EXPECT_EQ(underline(1, '-'), std::string(28, ' ') + std::string(16, '-'));
}

}  // namespace
}  // namespace gl::balancesheet
