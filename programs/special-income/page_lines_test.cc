/*
 * Checks the page texts character by character, blanks included, since a column's place on the
 * page depends on exact lengths. The functions are called directly with literal values, so no data
 * files or session are needed. Amounts and percents are checked from tables of cases, and the line
 * tests then check how those parts are joined. Only the dollar sign test carries state from one
 * call to the next.
 */
#include "programs/special-income/page_lines.h"

#include <gtest/gtest.h>

namespace gl::specialincome {
namespace {

// The helper of the same name in page_lines.cc is in an unnamed namespace and can't be reached
// from here.
std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

// The other values are fillers, as columnHeadingLine reads only the heading.
files::SpecialColumn column(std::string heading) {
  return {std::move(heading), 1, 1, 'C'};
}

TEST(ReportWidth, NineteenPerColumnAndEightMoreWithPercents) {
  EXPECT_EQ(reportWidth(1, false), 45);
  EXPECT_EQ(reportWidth(4, false), 102);
  EXPECT_EQ(reportWidth(12, false), 254);
  EXPECT_EQ(reportWidth(1, true), 53);
  // Each column takes 19 + 8 = 27, so 26 + 12 * 27 = 350.
  EXPECT_EQ(reportWidth(12, true), 350);
}

TEST(Centring, HalfTheDifferenceRoundedUp) {
  EXPECT_EQ(centredOn("abcd", 10), blanks(3) + "abcd");
  EXPECT_EQ(centredOn("abc", 10), blanks(4) + "abc");  // 3.5 blanks round to 4
  // The difference is -2, which gives no blanks, and the text is not cut to the width.
  EXPECT_EQ(centredOn("abcdefghijkl", 10), "abcdefghijkl");
  // A title is centred on 80 when the report is not wider than it.
  EXPECT_EQ(centredTitleLine("INCOME STATEMENT", 45), blanks(15) + "INCOME STATEMENT");
  // A title exactly as wide as the report already switches to 80: (80 - 45 + 1) / 2 = 18 blanks.
  EXPECT_EQ(centredTitleLine(std::string(45, 'T'), 45), blanks(18) + std::string(45, 'T'));
  EXPECT_EQ(centredTitleLine(" ", 26), blanks(13) + " ");  // a blank line's replacement
  // A type-11 title is trimmed first.
  EXPECT_EQ(centredTitle("  STATEMENT OF INCOME    ", 45), blanks(13) + "STATEMENT OF INCOME");
}

TEST(ColumnHeadings, CentredInSixteenPaddedToNineteen) {
  EXPECT_EQ(centredHeading("April          "), blanks(6) + "April");  // 5.5 rounds up
  EXPECT_EQ(centredHeading("Year to Date   "), blanks(2) + "Year to Date");
  // With 15 characters the difference is 1, and (1 + 1) / 2 still puts one blank in front.
  EXPECT_EQ(centredHeading("ABCDEFGHIJKLMNO"), " ABCDEFGHIJKLMNO");
  const Columns two{column("April"), column("Year to Date")};
  // April takes 6 + 5 = 11 characters and gets 8 more to reach 19; Year to Date takes 2 + 12 = 14
  // and gets 5.
  EXPECT_EQ(columnHeadingLine(two, false),
            blanks(26) + blanks(6) + "April" + blanks(8) + blanks(2) + "Year to Date" + blanks(5));
  EXPECT_EQ(columnHeadingLine(two, true), blanks(26) + blanks(6) + "April" + blanks(8) + "PERCENT" +
                                              blanks(2) + "Year to Date" + blanks(5) + "PERCENT");
  EXPECT_EQ(columnHeadingLine({}, false), blanks(26));
}

TEST(AmountText, DigitsCommasEnclosureAndWholeUnits) {
  const struct {
    double value;
    int code;
    bool wholeUnits;
    std::string text;
  } cases[] = {
      // An income line (code 10 and above): credits are normal.
      {-1234.5, 12, false, " 1,234.50 "},
      {1234.5, 12, false, "(1,234.50)"},
      // An expense line: debits are normal.
      {-0.05, 1, false, "(.05)"},
      {0.05, 1, false, " .05 "},
      {0.004, 1, false, " 0.00 "},
      {-0.004, 1, false, " 0.00 "},  // rounds to nothing: no parentheses
      {0, 10, false, " 0.00 "},
      {999.99, 1, false, " 999.99 "},
      {999.994, 1, false, " 999.99 "},  // no comma before a rounded 999.99
      {999.996, 1, false, " 1,000.00 "},
      {1234567.891, 1, false, " 1,234,567.89 "},
      {-1234567890.12, 9, false, "(1,234,567,890.12)"},
      {1000000000, 1, false, " 1,000,000,000.00 "},
      // Whole units: the point and the cents go.
      {1234567.89, 1, true, " 1,234,568 "},
      {-1234.4, 1, true, "(1,234)"},
      {999.6, 1, true, " 1,000 "},
      {0.4, 1, true, " 0 "},
      {-0.4, 1, true, " 0 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(amountText(c.value, c.code, c.wholeUnits), c.text)
        << c.value << " code " << c.code << (c.wholeUnits ? " whole units" : "");
  // The amount text is 10 characters long with its outer blanks, so 6 more fill the 16 after the
  // dollar sign.
  EXPECT_EQ(amountPart(-1234.5, 12, false, '$'), " $" + blanks(6) + " 1,234.50 ");
  // These 13 blanks are the leading one, the one in place of the dollar sign and 11 of alignment.
  EXPECT_EQ(amountPart(0.05, 1, false, ' '), blanks(13) + " .05 ");
}

TEST(PercentText, TenthsCapAndEnclosure) {
  const struct {
    double ratio, value;
    int code;
    std::string text;
  } cases[] = {
      {0.1234, 5, 1, " 12.3"}, {1, 5, 1, " 100.0"},      {0.005, 5, 1, " .5"},
      {0.0004, 5, 1, " 0.0"},  {12.5, 5, 1, " 999.9"},   {-0.25, -5, 1, "(25.0)"},
      {0.25, 5, 11, "(25.0)"}, {-0.25, -5, 11, " 25.0"}, {0.25, 5, 10, "25.0"},
      {-0.25, -5, 10, "25.0"}, {0.1235, 5, 1, " 12.4"},  {0.0004, -5, 1, " 0.0"},
  };
  // The message repeats the inputs, so a failure shows which row of the table it came from.
  for (const auto& c : cases)
    EXPECT_EQ(percentText(c.ratio, c.value, c.code), c.text)
        << c.ratio << " of " << c.value << " code " << c.code;
  EXPECT_EQ(percentPart(-0.25, -5, 1), "  (25.0)");
  EXPECT_EQ(percentPart(1, 5, 10), "   100.0");
  // The capped percent in parentheses fills all 7 characters, leaving only the separating blank.
  EXPECT_EQ(percentPart(-9.999, -5, 1), " (999.9)");
}

// The three calls share one DollarSigns and must stay in this order: the first uses up both signs,
// the second gets none, and the restart brings them back.
TEST(AmountLines, DollarSignsInEveryColumnOfTheFirstLine) {
  DollarSigns dollars;
  // 25 characters, so with the leading blank the line reaches 26 and needs no padding.
  const std::string description = "Rent" + blanks(21);
  const Cell cells[] = {{-100, 0.5}, {-200, 1.0}};
  EXPECT_EQ(amountLine(description, cells, 12, false, dollars),
            " " + description + " $" + blanks(8) + " 100.00 " + "    50.0" + " $" + blanks(8) +
                " 200.00 " + "   100.0");
  const Cell plain[] = {{-100, std::nullopt}, {-200, std::nullopt}};
  EXPECT_EQ(amountLine(description, plain, 12, false, dollars),
            " " + description + blanks(10) + " 100.00 " + blanks(10) + " 200.00 ");
  dollars.restart();
  // A short description is padded to the same 26 characters: 1 + 5 + 20.
  EXPECT_EQ(amountLine("Short", plain, 12, true, dollars),
            " Short" + blanks(20) + " $" + blanks(11) + " 100 " + " $" + blanks(11) + " 200 ");
}

TEST(Underlines, AcrossEveryColumn) {
  EXPECT_EQ(underline('-', 2, false),
            blanks(26) + " " + std::string(17, '-') + " " + std::string(17, '-'));
  // The strokes cover 17 and 7 characters after a blank each, matching the 18 of an amount part
  // and the 8 of a percent part.
  EXPECT_EQ(underline('=', 1, true),
            blanks(26) + " " + std::string(17, '=') + " " + std::string(7, '='));
}

}  // namespace
}  // namespace gl::specialincome
