/*
 * Checks the ledger's line builders by comparing their lines, blanks included, with expected text
 * put together from counted blanks and dashes. The tests call the functions with plain values and
 * share nothing but small text helpers. Balance cases lie on both sides of several digit limits,
 * and the totals tests use sums below, at and above the wide-amount limit, where the number of
 * lines changes. As the expected strings spell out column counts, moving a column in the layout
 * means recounting them here.
 */
#include "programs/ytd-ledger/report_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gl::ytdledger {
namespace {

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
std::string dashes(int n) {
  return std::string(static_cast<std::size_t>(n), '-');
}
// Built apart from the code under test, so a changed rule width there shows up as a failure.
const std::string rule = dashes(79);

TEST(Balances, PositiveFromColumn62NegativeInParenthesesClosingAtColumn80) {
  struct Case {
    double balance;
    int index;  // of the parenthesised picture; 0 for a positive balance
    std::string text;
  } cases[] = {
      {0.0, 0, blanks(13) + "0.00"},
      {57389.1, 0, blanks(8) + "57,389.10"},
      {999999999.99, 0, blanks(3) + "999,999,999.99"},
      {-1234.56, 4, blanks(9) + "(1,234.56)"},
      // Rounds to zero cents: the smallest picture.
      {-0.004, 1, blanks(13) + "(0.00)"},
      {-0.5, 1, blanks(13) + "(0.50)"},
      {-9.99, 1, blanks(13) + "(9.99)"},
      {-10.0, 2, blanks(12) + "(10.00)"},
      {-999.99, 3, blanks(11) + "(999.99)"},
      // Rounded first: 999.995 is 1,000.00, four integer digits.
      {-999.995, 4, blanks(9) + "(1,000.00)"},
      {-123456.78, 6, blanks(7) + "(123,456.78)"},
      {-1234567.5, 7, blanks(5) + "(1,234,567.50)"},
      {-12345678901.23, 11, "(12,345,678,901.23)"},
      // Twelve integer digits still take the largest picture, which overflows.
      {-123456789012.0, 11, "(%123,456,789,012.00)"},
  };
  for (const Case& c : cases) {
    // Adds the balance to a failure message, as the cases share these assertions.
    SCOPED_TRACE(c.balance);
    EXPECT_EQ(balanceText(c.balance), c.text);
    if (c.index > 0) {
      EXPECT_EQ(negativePictureIndex(c.balance), c.index);
      // Index 11 is left out because the twelve-digit case overflows its picture and is 21
      // characters long, not 19. Its exact text is still compared above.
      if (c.index < 11) {
        EXPECT_EQ(c.text.size(), 19u);  // from column 62 to 80
      }
    } else {
      // Two characters shorter than a negative balance, so a positive one ends at column 78.
      EXPECT_EQ(c.text.size(), 17u);
    }
  }
}

TEST(Heading, EightLinesWithRunDateClientPageAndTime) {
  const HeadingTexts texts{"04/30/88", "ELM", centredCompanyName("Elm Street Apartments"),
                           centredDateLine("April 30, 1988")};
  // The 21-character name gets (79 - 21) / 2 = 29 blanks and the 14-character date (80 - 14) / 2 =
  // 33. The title follows 14 characters of time and 15 blanks.
  const std::vector<std::string> expected = {
      rule,
      "Run Date: 04/30/88              Client No. ELM                        Page   1",
      "Time: 09:00:00               YTD General Ledger",
      blanks(29) + "Elm Street Apartments",
      blanks(33) + "April 30, 1988",
      rule,
      "Gen  Sub    Description        J Ref        Debit         Credit        Balance",
      rule};
  EXPECT_EQ(headingLines(texts, 1, "09:00:00"), expected);
  // The page number grows to the right from a fixed start, so with three digits the text fills
  // columns 71-80.
  EXPECT_EQ(headingLines(texts, 124, "09:00:00")[1].substr(70), "Page   124");
}

TEST(Heading, CompanyNameCutAndCentredOn79DateLineOn80) {
  // The length 19 is given because a plain literal would end at its first zero byte. Cut to 15
  // characters, the name gets (79 - 15) / 2 = 32 blanks.
  EXPECT_EQ(centredCompanyName(std::string("ACME PROPERTIES\0\0  ", 19)),
            blanks(32) + "ACME PROPERTIES");
  // A blank name is cut to nothing, yet the 39 blanks of the left half are still written.
  EXPECT_EQ(centredCompanyName(std::string(50, ' ')), blanks(39));
  // (80 - 17) / 2 is 31.5; the half is dropped, which leaves 31 blanks on the left.
  EXPECT_EQ(centredDateLine("For the Year 1988"), blanks(31) + "For the Year 1988");
  // A 50-character date line fills from column 16.
  EXPECT_EQ(centredDateLine(std::string(50, 'x')), blanks(15) + std::string(50, 'x'));
}

TEST(MonthNames, NineCharactersTheThirteenthPeriodEleven) {
  EXPECT_EQ(monthName(1), "  January");
  EXPECT_EQ(monthName(9), "September");
  EXPECT_EQ(monthName(12), " December");
  EXPECT_EQ(monthName(13), "13th Period");
  // 0 finds the empty entry, while 14 and -1 would index outside the table without the range
  // check.
  EXPECT_EQ(monthName(0), "");
  EXPECT_EQ(monthName(14), "");
  EXPECT_EQ(monthName(-1), "");
}

TEST(AccountHeader, NumbersDescriptionAndBeginningBalance) {
  // 12 columns of numbers and gaps, 16 of description and 33 blanks reach column 61; the next
  // eight blanks come from the balance's own picture.
  EXPECT_EQ(
      accountHeaderLines("1010", "0000", "Cash - Operating", 48366.42),
      (std::vector<std::string>{"1010 0000   Cash - Operating" + blanks(33) + "        48,366.42",
                                std::string(32, '*'), " "}));
  // The description is cut to 25 characters; a credit balance closes at 80.
  const std::string line =
      accountHeaderLines("2010", "0001", "Accounts Payable - Trade Creditors", -1764.95)[0];
  // The cut falls after the blank behind "Trade", the 25th character. The text then ends at column
  // 37, and 24 blanks lead up to the balance.
  EXPECT_EQ(line, "2010 0001   Accounts Payable - Trade " + blanks(24) + "         (1,764.95)");
  EXPECT_EQ(line.size(), 80u);
}

TEST(JournalLines, DebitFromColumn40CreditFromColumn55) {
  // One record serves the four cases with just its amount changed, so the first 39 columns must
  // come out the same each time.
  files::JournalHistory r;
  r.account = "1010";
  r.sub = "0000";
  r.date = "880105";
  r.journal = "CR";
  r.description = "Rent deposit        ";
  r.reference = "D01A ";
  // A credit starts with 15 blanks, for the 14 debit columns and the gap after them. The last
  // amount is too wide for its picture: it gets a leading % and makes the line longer instead of
  // losing digits.
  struct Case {
    double amount;
    std::string amountPart;  // from column 40
  } cases[] = {
      {19401.45, "     19,401.45"},
      {-7600.0, blanks(15) + "      7,600.00"},
      // Zero counts as a credit.
      {0.0, blanks(15) + "          0.00"},
      {123456789012.0, "%123,456,789,012.00"},
  };
  for (const Case& c : cases) {
    r.amount = c.amount;
    EXPECT_EQ(journalLine(r), "01/05/88 Rent deposit         CR D01A  " + c.amountPart) << c.amount;
  }
}

TEST(MonthTotals, SumsUnderTheirColumnsAndTheRunningBalance) {
  // Dashes in columns 9-23, 40-53 and 55-68.
  const std::string rules = blanks(8) + dashes(15) + blanks(16) + dashes(14) + " " + dashes(14);
  EXPECT_EQ(monthTotalLines(1, 31274.36, 22251.68, 57389.1),
            (std::vector<std::string>{
                rules,
                blanks(10) + "January Total" + blanks(13) + "        31,274.36" + "      22,251.68",
                rules, blanks(61) + "        57,389.10", " "}));
  // The 13th period's longer name moves the sums two columns right; a
  // negative running balance takes its parentheses.
  EXPECT_EQ(monthTotalLines(13, 0, 50, -50)[1],
            blanks(8) + "13th Period Total" + blanks(13) + "             0.00" + "          50.00");
  // -50 has two integer digits, so 12 blanks and the 7 characters of (50.00) fill columns 62-80.
  EXPECT_EQ(monthTotalLines(13, 0, 50, -50)[3], blanks(61) + blanks(12) + "(50.00)");
}

TEST(MonthTotals, WideSumsWidenTheRuleAndMoveTheCreditsBelow) {
  // Debits past the limit: the rule under them starts four columns earlier.
  EXPECT_EQ(monthTotalLines(2, 1500000000, 10, 0)[2],
            blanks(8) + dashes(15) + blanks(12) + dashes(18) + " " + dashes(14));
  // Credits past the limit: below the rule from column 63, with their own
  // rule of 18; 7 lines in all.
  const std::vector<std::string> lines = monthTotalLines(2, 100, 2000000000, 5);
  // The sums line ends in the blank that otherwise parts the two columns, and the rule below it
  // has no credit part.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       blanks(8) + dashes(15) + blanks(16) + dashes(14) + " " + dashes(14),
                       blanks(9) + "February Total" + blanks(13) + "           100.00 ",
                       blanks(8) + dashes(15) + blanks(16) + dashes(14),
                       blanks(62) + "  %2,000,000,000.00", blanks(62) + dashes(18),
                       blanks(61) + "             5.00", " "}));
  // Exactly at the limit is not past it.
  EXPECT_EQ(monthTotalLines(2, 1000000000, 1000000000, 0).size(), 5u);
}

TEST(AccountTotals, YearToDateSumsAndBalance) {
  EXPECT_EQ(accountTotalLines(90737.04, 78142.06, 60961.4),
            (std::vector<std::string>{
                blanks(39) + "============== ==============",
                blanks(24) + "***YTD Total" + "        90,737.04" + "      78,142.06",
                blanks(39) + dashes(14) + " " + dashes(14), blanks(61) + "        60,961.40", " ",
                rule}));
  // Both sums are wide. No text opens the rule here, so 35 blanks stand before its 18 dashes, and
  // the credits add two lines.
  const std::vector<std::string> wide = accountTotalLines(1500000000, 1500000000, -0.001);
  // ASSERT ends the test on a wrong size, before the indexing below could read past the end.
  ASSERT_EQ(wide.size(), 8u);
  EXPECT_EQ(wide[1], blanks(24) + "***YTD Total" + "  %1,500,000,000.00 ");
  EXPECT_EQ(wide[2], blanks(35) + dashes(18));
  EXPECT_EQ(wide[3], blanks(62) + "  %1,500,000,000.00");
  EXPECT_EQ(wide[4], blanks(62) + dashes(18));
  // -0.001 is below zero but has no cents, so it takes the smallest parenthesised picture.
  EXPECT_EQ(wide[5], blanks(61) + blanks(13) + "(0.00)");
}

TEST(GroupTotals, PlusSignsTitleSumsAndBalance) {
  const std::string pluses(32, '+');
  // The label again fills 36 columns, here as 15 blanks, 9 characters of text and 12 blanks, which
  // puts the sums under the same columns as in the other totals.
  EXPECT_EQ(groupTotalLines(100, 90288, -90188),
            (std::vector<std::string>{
                " ", pluses, "   *** Total ***", pluses,
                "               *** TOTAL" + blanks(12) + "           100.00" + "      90,288.00",
                blanks(39) + dashes(14) + " " + dashes(14), blanks(61) + "        (90,188.00)", " ",
                rule}));
  // One cent above the limit is enough for the two extra credit lines: 9 become 11.
  EXPECT_EQ(groupTotalLines(0, 1000000000.01, 0).size(), 11u);
}

TEST(LedgerTotals, TwentySevenLinesTypeTotalsAsAbsoluteValuesDifferencesSigned) {
  // Assets, equity and income go in negative and must come out without a sign, while the
  // difference 1,000 - 1,250.50 must keep its minus.
  LedgerTotals t;
  t.totalDebits = 1000;
  t.totalCredits = 1250.5;
  t.assets = -300;
  t.liabilities = 200;
  t.equity = -50;
  t.income = -1200;
  t.expense = 1100.25;
  t.beginningDebits = 5000;
  t.beginningCredits = 5000;
  t.endingDebits = 4000;
  t.endingCredits = 3999.99;
  const std::string under = blanks(37) + "-------------";
  // Rebuilds a line from 10 blanks, an 18-character label, the arrow with its two blanks and the
  // amount right-aligned in 17, which ends at column 50. An amount longer than 17 characters would
  // make the count of blanks negative.
  const auto item = [](const std::string& label, const std::string& amount) {
    return blanks(10) + label + "-->  " + blanks(17 - static_cast<int>(amount.size())) + amount;
  };
  const std::vector<std::string> expected = {" ",
                                             blanks(10) + " ***** Transaction Totals *****",
                                             " ",
                                             item("Total Debits      ", "1,000.00"),
                                             item("Total Credits     ", "1,250.50"),
                                             item("Difference        ", "-250.50"),
                                             under,
                                             "",
                                             item("Total Assets      ", "300.00"),
                                             item("Total Liabilities ", "200.00"),
                                             item("Total Equity      ", "50.00"),
                                             item("Total Income      ", "1,200.00"),
                                             item("Total Expense     ", "1,100.25"),
                                             "",
                                             rule,
                                             "",
                                             blanks(10) + "*****  Ledger Totals  *****",
                                             "",
                                             item("Beginning Debits  ", "5,000.00"),
                                             item("Beginning Credits ", "5,000.00"),
                                             item("Difference        ", "0.00"),
                                             under,
                                             " ",
                                             item("Ending Debits     ", "4,000.00"),
                                             item("Ending Credits    ", "3,999.99"),
                                             item("Difference        ", "0.01"),
                                             under};
  // Compares the whole vectors, so the number and order of lines matter, and so does "" against "
  // ".
  EXPECT_EQ(ledgerTotalLines(t), expected);
}

}  // namespace
}  // namespace gl::ytdledger
