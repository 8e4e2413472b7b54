// Screens of journal entry, worked out from the layout of each: the entry
// screen with its review window, the session menu, the recap, the detail
// listing and the line checks' messages.
#include <gtest/gtest.h>

#include "tests/journal-entry/books.h"
#include "tests/journal-entry/keys.h"

namespace gl::test::je {
namespace {

// A run of n copies of c. The count is cast to an unsigned size, so n has to be zero or more.
std::u32string repeat(char32_t c, int n) {
  return std::u32string(static_cast<std::size_t>(n), c);
}

// Draws only the border, so text already inside the frame stays. The height counts both border
// rows: top 10 and height 12 give corners on rows 10 and 21 and sides on rows 11-20. The width is
// fixed at the full 80 columns, two corners and 78 bars.
void box(Screen& s, int top, int height) {
  s.at(top, 1, U"╔" + repeat(U'═', 78) + U"╗");
  for (int row = top + 1; row < top + height - 1; ++row) s.at(row, 1, U"║").at(row, 80, U"║");
  s.at(top + height - 1, 1, U"╚" + repeat(U'═', 78) + U"╝");
}

// The entry screen with no saved lines shown and a total of 0.00; its
// status row names the help key.
Screen entryScreen() {
  Screen s;
  s.at(1, 26, U" Enter Journal Transactions ").at(2, 35, U"03/15/91");
  s.at(11, 3, U"JR   Date       Description      Ref.  Account #     Debit        Credit");
  s.at(12, 1, U"  -- -------- -------------------- ----- --------- ------------- -------------");
  // Rows 13-20 are the eight lines of one entry screen, so line n stands on row 12 + n. The dots
  // mark fields nothing has been typed into.
  for (int row = 13; row <= 20; ++row)
    s.at(row, 3, U".. ../../.. .................... ..... ....-.... ............. .............");
  // The frame has to be drawn before row 21 is written: the junctions below replace its bottom
  // corners and two of its bars, which ties the message area (left) and the total (right) to the
  // entry box.
  box(s, 10, 12);
  s.at(21, 1, U"╠").at(21, 29, U"╦").at(21, 52, U"╦").at(21, 80, U"╣");
  s.at(22, 1, U"║").at(22, 29, U"║").at(22, 52, U"║").at(22, 80, U"║");
  // Two separate bottoms, columns 1-29 and 52-80, each two corners and 27 bars. The gap between
  // them is open.
  s.at(23, 1, U'╚' + repeat(U'═', 27) + U'╝').at(23, 52, U'╚' + repeat(U'═', 27) + U'╝');
  s.at(22, 54, U"TOTAL:               0.00");
  s.at(25, 3, U"F1 Help");
  return s;
}

// After F10 the saved lines move up into a window of their own and the eight entry rows are empty
// again. The debit and the credit are both 123.45, so the total expected is the same 0.00 as on an
// untouched screen.
TEST(JournalEntryScreen, NextScreenShowsTheSavedLinesInTheReviewWindow) {
  Books books;
  const RunResult run = books.enter(
      "N<Enter>" +
      typed({.description = "CASH SALE", .reference = "101", .account = "1000", .debit = "12345"}) +
      typed(
          {.description = "CASH SALE", .reference = "101", .account = "4000", .credit = "12345"}) +
      "<F10>");
  // Status 3 is how a run ends when its key script is used up before the program is left. The
  // screen compared is the one showing at that moment, so the last key of a script decides what is
  // tested.
  EXPECT_EQ(run.status, 3) << run.err;
  Screen expected = entryScreen();
  // Rows 2-8, which leaves row 9 free above the entry box. The top border replaces the date that
  // entryScreen() put on row 2.
  box(expected, 2, 7);  // over the date
  expected.at(3, 3,
              U"GJ 03/15/91 CASH SALE            101   1000-0000        123.45          0.00");
  expected.at(4, 3,
              U"GJ 03/15/91 CASH SALE            101   4000-0000          0.00        123.45");
  EXPECT_EQ(books.screen, expected.text());
}

TEST(JournalEntryScreen, FirstScreenOfASession) {
  Books books;
  const RunResult run = books.enter("N<Enter>");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(books.screen, entryScreen().text());
}

TEST(JournalEntryScreen, RunningTotalFollowsTheAmountsAsTheyAreLeft) {
  Books books;
  // 12345 cents typed and left: 123.45; a credit of 2000 typed over a line
  // then erased with F2 leaves only the debit line.
  const RunResult run =
      books.enter("N<Enter>" + typed({.description = "A", .account = "1000", .debit = "12345"}) +
                  typed({.description = "B", .account = "4000", .credit = "2000"}) + "<Up><F2>");
  EXPECT_EQ(run.status, 3) << run.err;
  // substr counts from 0 and the screen's columns from 1, so 53 is column 54, where entryScreen()
  // places the total.
  EXPECT_EQ(screenLine(books.screen, 22).substr(53, 25), U"TOTAL:             123.45");
  EXPECT_EQ(screenLine(books.screen, 14).substr(2, 76),
            U".. ../../.. .................... ..... ....-.... ............. .............");
}

TEST(JournalEntryScreen, ChecksShowTheirMessages) {
  struct Case {
    std::string keys;     // typed after the first question
    std::u32string area;  // row 22, columns 3-27
    std::u32string line;  // row 13, columns 3-50
  };
  // As wide as the message area. The texts below are padded to the same 25 characters, so remains
  // of an earlier message would show up as a difference.
  const std::u32string blank = repeat(U' ', 25);
  // Two cases turn on exact values. 02/29/00 is accepted, so year 00 counts as a leap year. In
  // "XX023087" the 22 characters of the date message cover all but the last three asterisks of
  // "*** Journal Not Found ***", which gives the longer row of asterisks.
  const Case cases[] = {
      {"GJ", U"GENERAL JOURNAL          ", U"GJ ../../.. .................... ..... ....-...."},
      // A code typed in lower case is the upper-case code.
      {"gj", U"GENERAL JOURNAL          ", U"GJ ../../.. .................... ..... ....-...."},
      {"py", U"PRIOR YEAR JOURNAL ENTRY ", U"PY ../../.. .................... ..... ....-...."},
      {"7<Enter>", U"SEVENTH JOURNAL          ",
       U"07 ../../.. .................... ..... ....-...."},
      {"G1", U"*** Journal Not Found ***", U"00 ../../.. .................... ..... ....-...."},
      {"PY", U"PRIOR YEAR JOURNAL ENTRY ", U"PY ../../.. .................... ..... ....-...."},
      // The date shows normalised; a good date blanks the area.
      {"GJ3<Enter>5<Enter>91", blank, U"GJ 03/05/91 .................... ..... ....-...."},
      {"GJ023087", U"****** BAD DATE ******   ",
       U"GJ 02/30/87 .................... ..... ....-...."},
      {"GJ022900", blank, U"GJ 02/29/00 .................... ..... ....-...."},
      // A shorter message leaves the end of a longer one.
      {"XX023087", U"****** BAD DATE *********",
       U"XX 02/30/87 .................... ..... ....-...."},
      {"GJ031591<Enter><Enter>10000250", U"PETTY CASH               ",
       U"GJ 03/15/91 .................... ..... 1000-0250"},
      {"GJ031591<Enter><Enter>12<Enter><Enter>", U"ODD ASSET ACCOUNT        ",
       U"GJ 03/15/91 .................... ..... 0012-0000"},
      {"GJ031591<Enter><Enter>99990000", U"*** Account Not Found ***",
       U"GJ 03/15/91 .................... ..... 9999-0000"},
      {"GJ031591<Enter><Enter>39000000", U"*** Bad Account Type *** ",
       U"GJ 03/15/91 .................... ..... 3900-0000"},
  };
  Books books;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const RunResult run = books.enter("N<Enter>" + c.keys);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(screenLine(books.screen, 22).substr(2, 25), c.area);
    EXPECT_EQ(screenLine(books.screen, 13).substr(2, 48), c.line);
  }
}

TEST(JournalEntryScreen, MovingBackIntoTheDebitFieldDoesNotCheckTheAccount) {
  Books books;
  // Line 1's account is unknown; line 2's journal check then shows the
  // journal name, and Left back into line 1's debit field leaves it there.
  const RunResult run =
      books.enter("N<Enter>" + typed({.description = "A", .account = "9999", .debit = "1"}) +
                  "GJ<Left><Left><Left>");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(screenLine(books.screen, 22).substr(2, 25), U"GENERAL JOURNAL          ");
}

// The status is placed as given, so callers pass its surrounding blanks too, as in " OUT OF
// BALANCE ".
Screen menuScreen(std::u32string_view status) {
  Screen s;
  s.at(1, 26, U" Enter Journal Transactions ").at(2, 35, U"03/15/91");
  s.at(6, 20, U" Current Session is: " + std::u32string(status));
  s.at(10, 25, U"1. Resume Adding Entries")
      .at(11, 25, U"2. Compute and Display Recap")
      .at(12, 25, U"3. Display Detail")
      .at(13, 25, U"4. Record Session")
      .at(14, 25, U"5. Cancel Session");
  s.at(16, 27, U"Enter desired selection ?  .");
  return s;
}

TEST(JournalEntryScreen, SessionMenuAndRecap) {
  // With this company file amounts are typed with their decimal point, so "10" is 10.00; in the
  // default books the same keys would be ten cents.
  Books books("namegl_points.csv");
  const std::string session =
      "N<Enter>" +
      typed({.description = "PETTY", .account = "1000", .sub = "0250", .debit = "10"}) +
      typed({.description = "RENT", .account = "4000", .credit = "7.5"}) + "<F10><Esc>";
  // Each run replays the whole session from its first key. The recap further down still counts two
  // transactions, so lines saved by the earlier runs must not carry over.
  RunResult run = books.enter(session);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(books.screen, menuScreen(U" OUT OF BALANCE ").text());

  // A choice outside 1-5 shows the menu again.
  run = books.enter(session + "9<Enter>");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(books.screen, menuScreen(U" OUT OF BALANCE ").text());

  run = books.enter(session + "2<Enter>");
  EXPECT_EQ(run.status, 3) << run.err;
  Screen recap;
  // The hash total adds up the account numbers, with the sub-account as decimals: 1000.0250 +
  // 4000.0000 = 5,000.0250. The difference is 10.00 - 7.50 = 2.50.
  recap.at(1, 26, U" S E S S I O N   R E C A P ")
      .at(4, 22, U"NUMBER OF TRANSACTIONS             2")
      .at(6, 22, U"TOTAL DEBITS                      10.00")
      .at(8, 22, U"TOTAL CREDITS                      7.50")
      .at(10, 22, U"HASH TOTAL                   5,000.0250")
      .at(12, 22, U"*** SESSION IS OUT OF BALANCE ***")
      .at(14, 22, U"DEBITS EXCEED CREDITS BY              2.50")
      .at(23, 1, U"Press <Enter> to continue.  .");
  EXPECT_EQ(books.screen, recap.text());
}

// The debit exceeds the credit by 0.016 - 0.01 = 0.006. The menu reports that as out of balance,
// while the recap rounds the debits to 0.02 and leaves both of its balance rows, 12 and 14, blank.
TEST(JournalEntryScreen, SixTenthsOfACentIsOutOfBalanceOnTheMenuOnly) {
  Books books("namegl_points.csv");
  const std::string session =
      "N<Enter>" + typed({.description = "A", .account = "1000", .debit = "0.016"}) +
      typed({.description = "B", .account = "4000", .credit = "0.01"}) + "<F10><Esc>";
  RunResult run = books.enter(session);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(screenLine(books.screen, 6), screenLine(menuScreen(U" OUT OF BALANCE ").text(), 6));
  run = books.enter(session + "2<Enter>");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(screenLine(books.screen, 6).substr(21, 39), U"TOTAL DEBITS                       0.02");
  EXPECT_EQ(screenLine(books.screen, 12), repeat(U' ', 80));
  EXPECT_EQ(screenLine(books.screen, 14), repeat(U' ', 80));
}

// Each question appears twice, first as reached and then after the answer "x", which is neither Y
// nor N and has to bring the same question back. Whole screens are compared, so the menu or entry
// box shown before must be gone.
TEST(JournalEntryScreen, QuestionsOfTheSessionLifeCycle) {
  struct Case {
    std::string keys;
    int row, column;
    std::u32string text;
  };
  const Case cases[] = {
      {"", 13, 23, U"Increment Reference field? (Y/N)  ."},
      {"x<Enter>", 13, 23, U"Increment Reference field? (Y/N)  ."},
      {"N<Enter><Esc>5<Enter>", 11, 32, U"Cancel Batch?  (Y/N)  ."},
      {"N<Enter><Esc>5<Enter>x<Enter>", 11, 32, U"Cancel Batch?  (Y/N)  ."},
      {"N<Enter><Esc>5<Enter>Y<Enter>", 12, 13,
       U"Do You Wish To Continue Entering Transactions? (Y/N)  ."},
      {"N<Enter><Esc>5<Enter>Y<Enter>x<Enter>", 12, 13,
       U"Do You Wish To Continue Entering Transactions? (Y/N)  ."},
  };
  Books books;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const RunResult run = books.enter(c.keys);
    EXPECT_EQ(run.status, 3) << run.err;
    Screen expected;
    expected.at(1, 26, U" Enter Journal Transactions ").at(2, 35, U"03/15/91");
    expected.at(c.row, c.column, c.text);
    EXPECT_EQ(books.screen, expected.text());
  }
}

// The session is left with Esc before any line is typed. Choosing to record it then shows a notice
// that waits for <Enter>, and JOURTRAN stays empty.
TEST(JournalEntryScreen, RecordingAnEmptySessionIsRefused) {
  Books books;
  const RunResult run = books.enter("N<Enter><Esc>4<Enter>");
  EXPECT_EQ(run.status, 3) << run.err;
  Screen expected;
  expected.at(1, 26, U" Enter Journal Transactions ").at(2, 35, U"03/15/91");
  expected.at(13, 22, U"No Line Items Entered - Cannot Post.");
  expected.at(14, 26, U"Press <Enter> to continue.  .");
  EXPECT_EQ(books.screen, expected.text());
  EXPECT_TRUE(books.journal().empty());
}

TEST(JournalEntryScreen, DetailListingPagesAfterSixteenLines) {
  Books books;
  std::string keys = "N<Enter>";
  for (int i = 1; i <= 17; ++i) {
    const std::string n = {char('0' + i / 10), char('0' + i % 10)};
    keys += typed({.description = "LINE " + n, .account = "1000", .debit = n + "00"});
    if (i % 8 == 0) keys += "<F10>";
  }
  keys += "<F10><Esc>3<Enter>";
  RunResult run = books.enter(keys);
  EXPECT_EQ(run.status, 3) << run.err;
  Screen page;
  page.at(1, 1, repeat(U'-', 80)).at(2, 26, U"  E N T R Y   D A T A");
  page.at(3, 1, U"JRN  DATE    DESCRIPTION        REF      ACCT        DEBIT        CREDIT");
  page.at(4, 1, repeat(U'-', 80));
  Screen first = page;
  first.at(5, 1, U" GJ 03/15/91 LINE 01                  1000-0000           1.00           0.00");
  first.at(20, 1, U" GJ 03/15/91 LINE 16                  1000-0000          16.00           0.00");
  first.at(23, 1, U"Press <Enter> to continue.  .");
  EXPECT_EQ(screenLine(books.screen, 5), screenLine(first.text(), 5));
  EXPECT_EQ(screenLine(books.screen, 20), screenLine(first.text(), 20));
  EXPECT_EQ(screenLine(books.screen, 23), screenLine(first.text(), 23));
  EXPECT_EQ(screenLine(books.screen, 1), screenLine(first.text(), 1));
  EXPECT_EQ(screenLine(books.screen, 3), screenLine(first.text(), 3));

  run = books.enter(keys + "<Enter>");
  EXPECT_EQ(run.status, 3) << run.err;
  Screen second = page;
  second.at(5, 1, U" GJ 03/15/91 LINE 17                  1000-0000          17.00           0.00");
  second.at(23, 1, U"Press <Enter> to continue.  .");
  EXPECT_EQ(books.screen, second.text());

  // After the last page, the recap of all 17 lines.
  run = books.enter(keys + "<Enter><Enter>");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(screenLine(books.screen, 4).substr(21, 36), U"NUMBER OF TRANSACTIONS            17");
  // 1 + 2 + ... + 17 = 153, so the recap covers both pages and not just the last one shown.
  EXPECT_EQ(screenLine(books.screen, 6).substr(21, 39), U"TOTAL DEBITS                     153.00");
}

}  // namespace
}  // namespace gl::test::je
