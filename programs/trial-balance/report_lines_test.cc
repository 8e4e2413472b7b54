/*
 * Pins the report lines character by character, since a shift of one column would break the ruled
 * layout. The fixed texts are checked for width and separator positions, then the centring, the
 * account and entry lines, and the total and difference lines. Expected account and entry lines
 * end in the shared handColumns, which covers columns 71 to 131.
 */
#include "programs/trial-balance/report_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gl::trialbalance {
namespace {

// Columns 71-131 of every account and entry line: the hand-written columns.
const std::string handColumns = "I          |   I          |   I          .   I          .   I";

// Returns the positions counted from 1, as the layout does, so index 32 is reported as column 33.
std::vector<int> columnsHolding(const std::string& line, char c) {
  std::vector<int> columns;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == c) columns.push_back(static_cast<int>(i) + 1);
  return columns;
}

// Written out again here instead of taken from the code under test, so a changed column there
// makes the test fail.
const std::vector<int> separators = {33, 52, 71, 86, 101, 116, 131};

TEST(FixedTexts, RuledLinesHaveTheirSeparatorsAtTheSevenColumns) {
  const FixedTexts t = buildFixedTexts("12/31/26");
  EXPECT_EQ(t.ruleLine, std::string(131, '-'));

  ASSERT_EQ(t.separatorLine.size(), 131u);
  EXPECT_EQ(columnsHolding(t.separatorLine, 'I'), separators);
  // With seven separators found, 124 dashes account for the rest of the 131 columns and leave no
  // room for a stray character.
  EXPECT_EQ(columnsHolding(t.separatorLine, '-').size(), 131u - 7u);

  ASSERT_EQ(t.blankRuledLine.size(), 131u);
  EXPECT_EQ(columnsHolding(t.blankRuledLine, 'I'), separators);
  EXPECT_EQ(columnsHolding(t.blankRuledLine, ' ').size(), 131u - 7u);
}

// The captions are compared as whole strings; the width check also ties both headings to the 131
// columns of the rule lines.
TEST(FixedTexts, HeadingLinesPlaceTheirCaptionsBetweenTheSeparators) {
  const FixedTexts t = buildFixedTexts("12/31/26");
  EXPECT_EQ(t.headingLine1,
            "Account #   Description         I         G/L Trial Balance           I"
            "         Adjustments         I   Adjusted Trial Balance    I");
  EXPECT_EQ(t.headingLine1.size(), 131u);
  EXPECT_EQ(t.headingLine2,
            "                                I      Debit       I      Credit      I"
            "    Debit     I    Credit    I    Debit     I    Credit    I");
  EXPECT_EQ(t.headingLine2.size(), 131u);
}

// The title has 21 characters, so centring on 132 leaves 55 blanks before it. It ends at column
// 76, and 47 blanks lead to the page number at 124.
TEST(FixedTexts, TitleCarriesRunDateAndPageNumber) {
  const FixedTexts t = buildFixedTexts("12/31/26");
  // The title starts at column 56; the run date covers its first 18 columns.
  EXPECT_EQ(t.titleLine,
            "Run Date: 12/31/26                                     Working Trial Balance");
  EXPECT_EQ(pageTitleLine(t, 1),
            "Run Date: 12/31/26                                     Working Trial Balance"
            "                                               Page   1");
  // Index 123 is column 124; a three-digit page number fills the picture and ends the line at
  // column 131.
  EXPECT_EQ(pageTitleLine(t, 123).substr(123), "Page 123");
}

// Fifteen characters leave (132 - 15) / 2 = 58 blanks in front, rounded down. The second text
// needs an explicit length because its zero bytes would otherwise end the literal. A blank text is
// cut to nothing, which leaves only the 66 blanks up to the middle.
TEST(HeadingTexts, CentringOn132ColumnsCutsBlanksAndZeroBytes) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"ACME PROPERTIES", std::string(58, ' ') + "ACME PROPERTIES"},
      {std::string("ACME PROPERTIES\0\0  ", 19), std::string(58, ' ') + "ACME PROPERTIES"},
      {"For the Month Ended December 31, 2026   ",
       std::string(47, ' ') + "For the Month Ended December 31, 2026"},
      {std::string(50, ' '), std::string(66, ' ')},
  };
  for (const Case& c : cases) EXPECT_EQ(centredLine(c.text), c.expected) << c.text;
}

// Covers a debit, zero, a credit, an amount that fills all 17 characters, and no balance at all.
// Every case must still give a 131-column line.
TEST(AccountLines, BalanceGoesToTheDebitOrCreditColumn) {
  struct Case {
    std::optional<double> balance;
    std::string expected;
  } cases[] = {
      {1234.5,
       "1010-0000 Cash in Bank          I         1,234.50 I                  " + handColumns},
      {0.0, "1010-0000 Cash in Bank          I             0.00 I                  " + handColumns},
      {-125.5,
       "1010-0000 Cash in Bank          I                  I           125.50 " + handColumns},
      {12345678901.25,
       "1010-0000 Cash in Bank          I12,345,678,901.25 I                  " + handColumns},
      {std::nullopt,
       "1010-0000 Cash in Bank          I                  I                  " + handColumns},
  };
  for (const Case& c : cases) {
    const std::string line = accountLine("1010", "0000", "Cash in Bank             ", c.balance);
    // The -1 only labels a failure of the case without a balance; it takes no part in the
    // comparison.
    EXPECT_EQ(line, c.expected) << c.balance.value_or(-1);
    EXPECT_EQ(line.size(), 131u);
  }
}

// The 22 characters kept end in "Buildi" at column 32, so the separator follows with no blank
// between.
TEST(AccountLines, DescriptionIsCutTo22Characters) {
  EXPECT_EQ(accountLine("4010", "0001", "Rental Income - Building A", std::nullopt),
            "4010-0001 Rental Income - Buildi"
            "I                  I                  " +
                handColumns);
}

TEST(AccountLines, EmptyEntryLineIsRuledOnly) {
  EXPECT_EQ(emptyEntryLine(),
            "                                I                  I                  " + handColumns);
}

// The difference stands under the larger total, as the first two cases show from either side;
// equal totals print 0.00 under the debit column. A skeleton report keeps the caption but drops
// the figures even when totals are passed.
TEST(SectionTotals, TotalLineAndDifferenceUnderTheLargerSide) {
  EXPECT_EQ(totalLine(false, 1000, 900),
            "**Total                         "
            "         1,000.00             900.00");
  EXPECT_EQ(totalLine(true, 1000, 900), "**Total");

  struct Case {
    double debit, credit;
    std::string expected;
  } cases[] = {
      // Credit total the smaller: under the credit column, from 52.
      {1000, 900, std::string(51, ' ') + "           100.00"},
      // Debit total the smaller: under the debit column, from 33.
      {900, 1000, std::string(32, ' ') + "           100.00"},
      {250.25, 250.25, std::string(32, ' ') + "             0.00"},
      // Sums of cents that differ only by binary noise are equal totals.
      {0.1 + 0.2, 0.3, std::string(32, ' ') + "             0.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(differenceLine(c.debit, c.credit), c.expected) << c.debit << " " << c.credit;
}

}  // namespace
}  // namespace gl::trialbalance
