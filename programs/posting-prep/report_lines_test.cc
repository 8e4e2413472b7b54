/*
 * Compares the built lines with exact strings, so a shift by a single blank in a picture or a
 * column fails a test. One sample transaction serves the error line and later period cases, which
 * change the fields they are about.
 */
#include "programs/posting-prep/report_lines.h"

#include <gtest/gtest.h>

namespace gl::postingprep {
namespace {

// The description is longer than its 16 positions on purpose, so that every error line made from
// this record also shows the cutting.
files::JournalTransaction transaction() {
  files::JournalTransaction t;
  t.journal = "GJ";
  t.sequence = 12;
  t.date = "860115";
  t.reference = "R1   ";
  t.description = "Office supplies bought";
  t.account = "1010";
  t.sub = "0000";
  t.amount = -1234.5;
  return t;
}

TEST(ErrorLine, LaysOutEveryFieldAndCutsTheDescription) {
  EXPECT_EQ(errorLine(transaction(), accountNotFound),
            "  12 GJ 01/15/86 Office supplies  R1    1010-0000     -1,234.50 Acct Not Found ");
  files::JournalTransaction t = transaction();
  t.sequence = 7;
  t.amount = 1234567.891;
  // Month 13 and day 00 must come out unchanged as 13/00/86, because this line is what shows the
  // user the bad date.
  t.date = "861300";
  EXPECT_EQ(errorLine(t, invalidDate),
            "   7 GJ 13/00/86 Office supplies  R1    1010-0000  1,234,567.89 Invalid Date   ");
}

TEST(Heading, PlacesTitlePageTimeClientAndName) {
  const platform::LocalTime time{1986, 4, 30, 9, 5, 3};
  const std::vector<std::string> lines =
      headingLines(1, time, "ACME", centredName("ACME Holdings"));
  const std::string rule(79, '-');
  // The title fills columns 29 to 55, so 15 blanks lead to the page number at 71. The 13
  // characters of the name leave 67 columns, of which 33 go before it.
  const std::vector<std::string> expected{
      std::string(28, ' ') + "Journal Posting Preparation" + std::string(15, ' ') + "Page 1",
      "09:05:03" + std::string(26, ' ') + "Client # ACME",
      std::string(33, ' ') + "ACME Holdings",
      "",
      " JOURNAL TRANSACTION ERRORS",
      rule,
      " TRX JR   Date   Description      Ref   GL Acct #       Amount   Message",
      rule};
  EXPECT_EQ(lines, expected);
  // Position 70 is column 71: a page number of two digits extends to the right and does not move
  // the word.
  EXPECT_EQ(headingLines(12, time, "", "")[0].substr(70), "Page 12");
}

TEST(TotalLine, ShowsTheCountInFourPositions) {
  EXPECT_EQ(totalLine(3), "     ****  Total Errors   ======>     3");
  EXPECT_EQ(totalLine(0), "     ****  Total Errors   ======>     0");
}

TEST(LaterPeriod, OnlyOtherJournalsAfterTheCurrentDateAreSkipped) {
  files::JournalTransaction t = transaction();
  t.date = "860501";
  EXPECT_TRUE(laterPeriod(t, "PP", "860430"));
  // The current period date itself is not later, as the comparison is strict.
  t.date = "860430";
  EXPECT_FALSE(laterPeriod(t, "PP", "860430"));
  // Back to a later date, so that only the journal can make the next two results false.
  t.date = "860501";
  t.journal = "PP";
  EXPECT_FALSE(laterPeriod(t, "PP", "860430"));
  t.journal = "PY";
  EXPECT_FALSE(laterPeriod(t, "PP", "860430"));
}

TEST(NumberText, LeadingBlankUnlessNegative) {
  EXPECT_EQ(numberText(2), " 2");
  EXPECT_EQ(numberText(99.5), " 99.5");
  EXPECT_EQ(numberText(-5), "-5");
}

}  // namespace
}  // namespace gl::postingprep
