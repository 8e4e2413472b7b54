/*
 * Pins the page texts of the income statement character by character, as each figure has to land
 * under its heading and above its underline. Amounts and percents are checked alone first, then
 * inside whole lines, then the headings, titles and underlines that share their columns. The line
 * tests pass one DollarSigns object from call to call, so the order of those calls decides where a
 * "$" is expected. Expected texts are built from blank counts and literals, which lets a width be
 * added up by eye.
 */
#include "programs/income-statement/report_lines.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"

namespace gl::incomestatement {
namespace {

std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

// The usual result is 16 characters, the last being ")" or a blank, so that digits line up whether
// enclosed or not: 7 blanks, "1,234.50" and a blank make 16. The sign is judged after rounding:
// -0.004 on an expense line is a credit, but prints as 0.00 without parentheses, while -0.05 keeps
// them.
TEST(AmountText, EnclosureDigitsCommasAndWholeUnits) {
  const struct {
    double amount;
    int code;
    bool wholeUnits;
    std::string text;
  } cases[] = {
      // An income line (code 10 and above): credits are normal.
      {-1234.5, 10, false, blanks(7) + "1,234.50" + " "},
      {1234.5, 10, false, blanks(6) + "(1,234.50)"},
      // An expense line (below 10): debits are normal.
      {-0.05, 1, false, blanks(10) + "(0.05)"},
      {0.004, 1, false, blanks(11) + "0.00" + " "},
      {-0.004, 1, false, blanks(11) + "0.00" + " "},
      {0.5, 1, false, blanks(11) + "0.50" + " "},
      {0.995, 1, false, blanks(11) + "1.00" + " "},  // rounds up to a whole unit
      {999.99, 1, false, blanks(9) + "999.99" + " "},
      {1234567.891, 1, false, blanks(3) + "1,234,567.89" + " "},
      {-1234567890.12, 9, false, "(1,234,567,890.12)"},  // wider than 16: kept whole
      {1234567.89, 1, true, blanks(6) + "1,234,568" + " "},
      {-1234567.89, 1, true, blanks(5) + "(1,234,568)"},
      {0.6, 1, true, blanks(14) + "1" + " "},
      {0.4, 1, true, blanks(14) + "0" + " "},
      {999.5, 1, true, blanks(10) + "1,000" + " "},
      {0, 10, false, blanks(11) + "0.00" + " "},
  };
  // The message names the inputs, as a failing text alone would not tell which row it came from.
  for (const auto& c : cases)
    EXPECT_EQ(amountText(c.amount, c.code, c.wholeUnits), c.text)
        << c.amount << " code " << c.code << (c.wholeUnits ? " whole units" : "");
}

// The ratio is scaled by 100 and rounded to tenths: 0.1234 gives 12.3 and 0.0006 gives .1, with no
// zero before the point. A ratio of 12.5 would be 1250 percent and stops at 999.9. Code 10 gives
// up the place of the closing parenthesis too, so its digits end one column further right than
// those of code 11.
TEST(PercentText, TenthsCapAndEnclosure) {
  const struct {
    double ratio, amount;
    int code;
    std::string text;
  } cases[] = {
      {1, 100, 1, " 100.0 "},     {12.5, 1, 1, " 999.9 "},  // capped
      {0.1234, 5, 1, "  12.3 "},  {0.0006, 5, 1, "    .1 "},
      {0, 0, 1, "    .0 "},       {-0.25, -5, 1, " (25.0)"},     // a credit on a debit line
      {0.25, 5, 11, " (25.0)"},                                  // a debit on a credit line
      {-0.25, -5, 11, "  25.0 "}, {0.25, 5, 10, "   25.0"},      // code 10: no enclosure at all
      {-0.25, -5, 10, "   25.0"}, {-0.00004, -1, 1, "    .0 "},  // nothing to enclose
  };
  for (const auto& c : cases)
    EXPECT_EQ(percentText(c.ratio, c.amount, c.code), c.text)
        << c.ratio << " of " << c.amount << " code " << c.code;
}

// The description fills 25 characters after one blank, so it ends at column 26 and the dollar sign
// stands at 28. The amount then takes 29 to 44 and the percent 46 to 52, and two blanks lead to
// the second dollar sign at 55.
TEST(PlainLine, ColumnsDollarSignsAndPercents) {
  const std::string d = "Rent - North Tower       ";
  const std::string b7 = blanks(7);
  DollarSigns dollars;
  // Both columns (28 and 55): "$" on the first line in each, none on the
  // next. Each column: sign, amount (16), blank, percent (7).
  EXPECT_EQ(plainLine(d, Columns::both, {-1500, 0.5}, {-4500, 0.25}, 10, false, dollars),
            " " + d + " " + "$" + b7 + "1,500.00 " + " " + "   50.0" + "  " + "$" + b7 +
                "4,500.00 " + " " + "   25.0");
  // Both dollar signs were used up by the line before, so blanks take their places. Missing ratios
  // leave seven blanks each, which keeps the year to date at column 55.
  EXPECT_EQ(
      plainLine(d, Columns::both, {-1500, {}}, {-4500, {}}, 10, false, dollars),
      " " + d + " " + " " + b7 + "1,500.00 " + " " + b7 + "  " + " " + b7 + "4,500.00 " + " " + b7);
  // The year to date alone, at column 55; the hidden current column still
  // took the first dollar sign.
  dollars.restart();
  EXPECT_EQ(plainLine(d, Columns::yearToDate, {1, {}}, {2, {}}, 1, false, dollars),
            " " + d + blanks(28) + "$" + blanks(11) + "2.00 " + " " + b7);
  // The hidden and the shown column of the line before counted as two, so this line has no sign
  // left.
  EXPECT_EQ(plainLine(d, Columns::yearToDate, {1, {}}, {2, {}}, 1, false, dollars),
            " " + d + blanks(28) + " " + blanks(11) + "2.00 " + " " + b7);
  // The current period alone ends after its column.
  dollars.restart();
  EXPECT_EQ(plainLine(d, Columns::current, {1, {}}, {2, {}}, 1, false, dollars),
            " " + d + " " + "$" + blanks(11) + "1.00 " + " " + b7);
}

// Each picture fills 14 characters, with the sign next to the figure instead of at a fixed column.
// The caller chooses the enclosing characters: 150 is positive here and still prints as "(150)",
// since "(" and ")" were passed in. Blanks in their place keep the digits where they would stand
// inside parentheses.
TEST(ComparisonFigures, PicturesByDigits) {
  const struct {
    double figure;
    char open, close;
    bool inCents;
    std::string text;
  } cases[] = {
      {0, ' ', ' ', false, blanks(10) + "$ 0 "},
      {5, ' ', ' ', false, blanks(10) + "$ 5 "},
      {150, '(', ')', false, blanks(8) + "$(150)"},
      {1234, ' ', ' ', false, blanks(6) + "$ 1,234 "},
      {123456789, ' ', ' ', false, "$ 123,456,789 "},
      {0.5, ' ', ' ', true, blanks(7) + "$ 0.50 "},
      {1234.56, '(', ')', true, blanks(3) + "$(1,234.56)"},
      {999999.99, ' ', ' ', true, " $ 999,999.99 "},
  };
  for (const auto& c : cases) {
    const std::string text = comparisonFigureText(c.figure, '$', c.open, c.close, c.inCents);
    EXPECT_EQ(text, c.text) << c.figure;
    // The width is checked apart from the text, so a miscounted blank in the table shows up as
    // well.
    EXPECT_EQ(text.size(), 14u) << c.figure;
  }
}

// Unlike the plain percents, a zero here keeps the digit before the point: "0.0" and not ".0".
TEST(ComparisonFigures, PercentColumn) {
  ComparisonColumn c;
  c.percent = -999.9;
  c.variance = -2400;
  EXPECT_EQ(comparisonPercentText(c), " (999.9)");
  c.percent = 12.5;
  c.variance = 10;
  EXPECT_EQ(comparisonPercentText(c), "   12.5 ");
  c.percent = 0;
  c.variance = 0;
  EXPECT_EQ(comparisonPercentText(c), "    0.0 ");
  // The percent is still 0 from the case above, so the stars come from the missing base together
  // with a variance other than 0.
  c.noBase = true;
  c.variance = -150;
  EXPECT_EQ(comparisonPercentText(c), "  *****");
}

// The variance is the comparison figure less the actual one: 100 - 2500 = -2400, which is -2400
// percent of 100 and is held at -999.9. In the year to date the base is 0 and the variance -150,
// so stars replace the percent. Figures are parted by one blank, but the percent follows its
// variance directly: 57 + 14 = 71.
TEST(ComparisonLine, EightColumnsAndOneDollarSignForTheLine) {
  FigureRules rules;  // whole units
  const ComparisonColumn current = comparisonColumn(100, 2500, rules);
  const ComparisonColumn yearToDate = comparisonColumn(0, 150, rules);
  DollarSigns dollars;
  const std::string description = "Repairs                  ";
  const std::string first = comparisonLine(description, current, yearToDate, 1, dollars);
  EXPECT_EQ(first, " " + description +                 // to column 26
                       blanks(8) + "$ 100 " +          // 27: budget
                       " " + blanks(6) + "$ 2,500 " +  // 42: actual
                       " " + blanks(6) + "$(2,400)" +  // 57: variance
                       " (999.9)" +                    // 71: percent
                       " " + blanks(10) + "$ 0 " +     // 80: budget
                       " " + blanks(8) + "$ 150 " +    // 95
                       " " + blanks(8) + "$(150)" +    // 110
                       "  *****");                     // 124
  // The first line used up the dollar signs for all its amounts. Blanks replace them, so the
  // length stays the same and the columns do not shift.
  const std::string next = comparisonLine(description, current, yearToDate, 1, dollars);
  EXPECT_EQ(next.find('$'), std::string::npos);
  EXPECT_EQ(next.size(), first.size());
}

// A heading keeps its column whether its neighbour is shown or not: "Year to" starts at column 59
// and "Date" at 61, both beside the current period and alone. Percents switched off leave seven
// trailing blanks.
TEST(Headings, ColumnHeadingsOfEveryKind) {
  EXPECT_EQ(plainColumnHeadings(Columns::both, true),
            (std::array<std::string, 2>{
                blanks(34) + "Current" + blanks(3) + "Percent" + blanks(7) + "Year to      Percent",
                blanks(34) + "Period" + blanks(20) + "Date"}));
  EXPECT_EQ(plainColumnHeadings(Columns::current, false),
            (std::array<std::string, 2>{blanks(34) + "Current" + blanks(3) + blanks(7),
                                        blanks(34) + "Period"}));
  EXPECT_EQ(
      plainColumnHeadings(Columns::yearToDate, false),
      (std::array<std::string, 2>{blanks(58) + "Year to      " + blanks(7), blanks(60) + "Date"}));
  const auto budget = comparisonColumnHeadings("Budget   ");
  EXPECT_EQ(budget[0], blanks(26) +
                           "----------------- Current Period -------------------  "
                           "----------------- Year To Date --------------------");
  // The label's trailing blanks are part of the spacing: the nine characters of "Budget   " fill
  // columns 34 to 42, and six more blanks put "Actual" at 49.
  EXPECT_EQ(budget[1], blanks(33) + "Budget         Actual       Variance  Percent        " +
                           "Budget         Actual       Variance  Percent");
  EXPECT_EQ(comparisonColumnHeadings("")[1],
            blanks(33) +
                "      Actual       Variance  Percent              Actual       "
                "Variance  Percent");
}

// Half of the free width goes in front, rounded down: (80 - 21) / 2 gives 29 blanks. Nothing is
// added behind the text. An empty text still yields half the width in blanks.
TEST(Headings, CentringTitlesAndSquareFeet) {
  EXPECT_EQ(centredText("Elm Street Apartments", 80), blanks(29) + "Elm Street Apartments");
  EXPECT_EQ(centredText("", 132), blanks(66));
  EXPECT_EQ(squareFeetLine(12500), "Amount Per 12500 Square Feet");
  EXPECT_EQ(squareFeetLine(1250.5), "Amount Per 1250.5 Square Feet");
  // Type 11: (80 - 7) / 2 + 1 = column 37.
  EXPECT_EQ(centredTitle("REVENUE                  ", 80), blanks(36) + "REVENUE");
  EXPECT_EQ(centredTitle("REVENUES", 132), blanks(62) + "REVENUES");
}

// The strokes start one column after the dollar sign, at 29 and 56, and cover the 16 characters of
// the amount. The percent's seven strokes give way to blanks when percents are off.
TEST(Underlines, PlainAndComparisonKinds) {
  EXPECT_EQ(plainUnderline('-', Columns::both, true),
            blanks(28) + std::string(16, '-') + " " + std::string(7, '-') + "   " +
                std::string(16, '-') + " " + std::string(7, '-'));
  EXPECT_EQ(plainUnderline('=', Columns::current, false),
            blanks(28) + std::string(16, '=') + " " + blanks(7));
  EXPECT_EQ(plainUnderline('-', Columns::yearToDate, false),
            blanks(55) + std::string(16, '-') + " " + blanks(7));
  // Three figures of 14 strokes with a blank after each reach from column 27 to 71, so the
  // percent's strokes begin at 72, one column into its 8-character field, and the second group
  // begins at 80.
  const std::string v = std::string(14, '=') + " ";
  EXPECT_EQ(comparisonUnderline('='),
            blanks(26) + v + v + v + std::string(7, '=') + " " + v + v + v + std::string(7, '='));
}

}  // namespace
}  // namespace gl::incomestatement
