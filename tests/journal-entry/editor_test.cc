// The entry editor's keys, seen through what a session records and what the
// screen shows.
#include <gtest/gtest.h>

#include "ledgerlib/files/encoding.h"
#include "tests/journal-entry/books.h"
#include "tests/journal-entry/keys.h"

namespace gl::test::je {
namespace {

const std::string recordAndStop = "<Esc>4<Enter>N<Enter>";

std::vector<std::string> descriptions(const Books& books) {
  std::vector<std::string> out;
  for (const auto& r : books.journal()) out.push_back(trimRight(r.description));
  return out;
}

std::u32string totalArea(const Books& books) {
  return screenLine(books.screen, 22).substr(53, 25);
}

TEST(JournalEntryEditor, FieldKeys) {
  struct Case {
    std::string name, keys;  // keys from line 1, field 1, ending on line 2
    std::string description;
    double amount;
  };
  const std::string head = "GJ031591";
  const Case cases[] = {
      // F10 and Esc away from a field's first position are ignored.
      {"F10 and Esc inside a field", head + "AB<F10><Esc>C<Enter><Enter>10000000100<Enter><Enter>",
       "ABC", 1},
      {"backspace", head + "ABX<Backspace>C<Enter><Enter>10000000100<Enter><Enter>", "ABC", 1},
      {"edit in place",
       head + "CASH SALE<Enter><Left><F7><Right><Right><Right><Right>-<Enter>" +
           "<Enter>10000000100<Enter><Enter>",
       "CASH-SALE", 1},
      // Typing over a field clears the rest of it.
      {"typing over", head + "LONG TEXT<Enter><Left>NEW<Enter><Enter>10000000100<Enter><Enter>",
       "NEW", 1},
      {"erase line",
       head + "GONE<F2><Left><Left><Left><Left>" + head +
           "KEPT<Enter><Enter>10000000100<Enter><Enter>",
       "KEPT", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books books;
    const RunResult run = books.enter("N<Enter>" + c.keys + "<F10>" + recordAndStop);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto journal = books.journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(trimRight(journal[0].description), c.description);
    EXPECT_DOUBLE_EQ(journal[0].amount, c.amount);
  }
}

TEST(JournalEntryEditor, AmountFieldsKeepTheRunningTotalRight) {
  struct Case {
    std::string name, keys;  // typed from the debit field of line 1
    std::u32string total;
    double amount;
  };
  const Case cases[] = {
      {"typed and left", "12345<Enter>", U"TOTAL:             123.45", 123.45},
      {"typed over", "500<Enter><Left>250<Enter>", U"TOTAL:               2.50", 2.5},
      {"edited in place", "100<Enter><Left><F7>2<Enter>", U"TOTAL:               2.00", 2},
      // The help panel in the middle of an amount counts it once.
      {"help panel while typing", "12<F1>x<F1>3<Enter>", U"TOTAL:               1.23", 1.23},
      {"credit", "<Enter>700<Enter>", U"TOTAL:              -7.00", -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books books;
    const std::string line = "N<Enter>GJ031591A<Enter><Enter>10000000" + c.keys;
    RunResult run = books.enter(line);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(totalArea(books), c.total);
    run = books.enter(line + "<F10>" + recordAndStop);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(books.journal().size(), 1u);
    EXPECT_DOUBLE_EQ(books.journal()[0].amount, c.amount);
  }
}

TEST(JournalEntryEditor, EditInPlaceOnTheLastFieldOfTheScreen) {
  Books books;
  // Line 8's credit edited in place where typing left off, then typed over
  // from its start: the cursor goes back there once the edit ends.
  std::string keys = "N<Enter>" + typed({.description = "L1", .account = "1000", .debit = "3"});
  for (int i = 2; i <= 7; ++i) keys += typed({.description = "NOTE", .account = "1000"});
  keys += typed({.description = "L8", .account = "4000", .credit = "100"}) + "<F7>2<Enter>3<F10>";
  RunResult run = books.enter(keys + "<Esc>");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(screenLine(books.screen, 6).substr(19, 34), U" Current Session is: In - Balance ");
  run = books.enter(keys + recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto journal = books.journal();
  ASSERT_EQ(journal.size(), 8u);
  EXPECT_DOUBLE_EQ(journal[7].amount, -0.03);
}

TEST(JournalEntryEditor, ClearBlockErasesEveryLineAndItsAmounts) {
  Books books;
  const std::string keys =
      "N<Enter>" + typed({.description = "A", .account = "1000", .debit = "100"}) +
      typed({.description = "B", .account = "1000", .debit = "200"}) + "<Alt-F2>" +
      typed({.description = "C", .account = "4000", .credit = "50"});
  RunResult run = books.enter(keys);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(totalArea(books), U"TOTAL:              -0.50");
  run = books.enter(keys + "<F10>" + recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(descriptions(books), std::vector<std::string>{"C"});
}

TEST(JournalEntryEditor, EscLeavesTheScreenUnsavedAndOutOfTheTotals) {
  Books books;
  // A balanced saved screen, then a typed line left with Esc from home.
  const std::string keys =
      "N<Enter>" + typed({.description = "A", .account = "1000", .debit = "100"}) +
      typed({.description = "B", .account = "4000", .credit = "100"}) + "<F10>" +
      typed({.description = "DROPPED", .account = "1000", .debit = "999"}) + "<Up><Esc>";
  RunResult run = books.enter(keys);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(screenLine(books.screen, 6).substr(19, 34), U" Current Session is: In - Balance ");
  run = books.enter(keys + "4<Enter>N<Enter>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(descriptions(books), (std::vector<std::string>{"A", "B"}));
}

TEST(JournalEntryEditor, ViewScrollingChoosesTheBlockThatViewEditingLoads) {
  Books books;
  std::string keys = "N<Enter>";
  for (const char* d : {"L1", "L2", "L3", "L4", "L5", "L6", "L7"})
    keys += typed({.description = d, .account = "1000", .debit = "100"});
  // The review window shows lines 3-7; scrolling up twice starts it at 1
  // (a third Up only beeps); view editing then loads lines 1-7 and line 1
  // is blanked.
  keys += "<F10><F6><Up><Up><Up><F6><F5><F2><F10>";
  RunResult run = books.enter(keys + recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(descriptions(books), (std::vector<std::string>{"L2", "L3", "L4", "L5", "L6", "L7"}));
}

TEST(JournalEntryEditor, HelpPanelDuringViewEditingKeepsTheEditedBlock) {
  Books books;
  std::string keys = "N<Enter>";
  for (const char* d : {"L1", "L2", "L3", "L4", "L5", "L6", "L7"})
    keys += typed({.description = d, .account = "1000", .debit = "100"});
  // Lines 1-7 loaded for view editing; the help panel comes and goes before
  // line 1 is blanked: the save still lands on lines 1-7.
  keys += "<F10><F6><Up><Up><F6><F5><F1><F1><F2><F10>";
  RunResult run = books.enter(keys + recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(descriptions(books), (std::vector<std::string>{"L2", "L3", "L4", "L5", "L6", "L7"}));
  // The window shown again after the help is the block being edited.
  run = books.enter(keys.substr(0, keys.size() - std::string("<F2><F10>").size()));
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(screenLine(books.screen, 3).substr(2, 14), U"GJ 03/15/91 L1");
  EXPECT_EQ(screenLine(books.screen, 7).substr(2, 14), U"GJ 03/15/91 L5");
}

TEST(JournalEntryEditor, ReviewWindowScrollsBackOverTheSavedLines) {
  Books books;
  std::string keys = "N<Enter>";
  for (const char* d : {"L1", "L2", "L3", "L4", "L5", "L6"})
    keys += typed({.description = d, .account = "1000", .debit = "100"});
  keys += "<F10><F6><Up>";
  const RunResult run = books.enter(keys);
  EXPECT_EQ(run.status, 3) << run.err;
  // Lines 1-5 in the window, the mode line flashing on row 9.
  EXPECT_EQ(screenLine(books.screen, 3).substr(2, 14), U"GJ 03/15/91 L1");
  EXPECT_EQ(screenLine(books.screen, 7).substr(2, 14), U"GJ 03/15/91 L5");
  EXPECT_EQ(screenLine(books.screen, 9).substr(32, 14), U"VIEW SCROLLING");
}

TEST(JournalEntryEditor, ViewEditingLeavesTypedLinesAlone) {
  Books books;
  // F5 is refused while the screen holds a typed line (it would be lost).
  const std::string keys =
      "N<Enter>" + typed({.description = "SAVED", .account = "1000", .debit = "100"}) + "<F10>" +
      typed({.description = "TYPED", .account = "4000", .credit = "100"}) + "<Up><F5><F10>";
  const RunResult run = books.enter(keys + recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(descriptions(books), (std::vector<std::string>{"SAVED", "TYPED"}));
}

TEST(JournalEntryEditor, ViewEditingAddsLinesTypedIntoEmptyRows) {
  Books books;
  // One saved line loaded for view editing and seven new lines typed into
  // the empty rows below it: all eight belong to the session.
  std::string keys = "N<Enter>" +
                     typed({.description = "SAVED", .account = "1000", .debit = "700"}) +
                     "<F10><F5><Down>";
  std::vector<std::string> expected{"SAVED"};
  for (int i = 2; i <= 8; ++i) {
    expected.push_back("ADDED " + std::to_string(i));
    keys += typed({.description = expected.back(), .account = "4000", .credit = "100"});
  }
  keys += "<F10>";
  RunResult run = books.enter(keys + "<Esc>2<Enter>");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(screenLine(books.screen, 4).substr(21, 36), U"NUMBER OF TRANSACTIONS             8");
  run = books.enter(keys + recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(descriptions(books), expected);
}

// The panel names every key of the screen, and how amounts are typed with
// the company's option (cents, or with the point).
TEST(JournalEntryEditor, HelpPanelNamesEveryKeyUntilF1) {
  const std::u32string keys[] = {
      U" <F1> = Exit this screen.     <F2> = Erase line     <Alt-F2> = Erase all lines",
      U" <F5> = Edit saved lines      <F6> = View saved lines (F6 again ends)         ",
      U" <F7> = Edit field in place   <F8> = Repeat the field from the line above     ",
      U" <F10> = Save this screen     <Enter>, <ARROWS> = Move    <Backspace> = Erase "};
  struct Case {
    std::string company;
    std::u32string amounts;
  };
  const Case cases[] = {
      {"namegl_cents.csv",
       U" <Esc> at the first field = Session menu    In cents: 123456 is 1,234.56      "},
      {"namegl_points.csv",
       U" <Esc> at the first field = Session menu    Amounts: 1234.56 or 1,234.56      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.company);
    Books books(c.company);
    const RunResult run = books.enter("N<Enter><F1>x");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(screenLine(books.screen, 2), U"╔" + std::u32string(78, U'═') + U"╗");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(screenLine(books.screen, 3 + i).substr(1, 78), keys[i]);
    EXPECT_EQ(screenLine(books.screen, 7).substr(1, 78), c.amounts);
    EXPECT_EQ(screenLine(books.screen, 8), U"╚" + std::u32string(78, U'═') + U"╝");
  }
}

// An amount with thousands separators is read as written; a text that is no
// number holds the cursor on its field with a beep and the message until it
// is typed again, so no other figure is ever counted or recorded for it.
TEST(JournalEntryEditor, AmountsWithSeparatorsAreReadAndOtherTextsRefused) {
  struct Case {
    std::string name, keys;  // typed from the debit field of line 1
    std::u32string area;     // the message area, row 22
    std::u32string total;
    double amount;
  };
  const std::u32string account = U"CASH IN BANK             ";
  const std::u32string refused = U"** Amount Not A Number **";
  const Case cases[] = {
      {"separators", "1,234.56<Enter>", account, U"TOTAL:           1,234.56", 1234.56},
      {"separators in a credit", "<Enter>12,000<Enter>", account, U"TOTAL:         -12,000.00",
       -12000},
      {"letters refused, typed again", "12x<Enter>12<Enter>", refused, U"TOTAL:              12.00",
       12},
      {"a second point refused", "1.2.3<Enter>1.23<Enter>", refused, U"TOTAL:               1.23",
       1.23},
      {"a comma as decimal point refused", "12,34<Right>1234<Enter>", refused,
       U"TOTAL:           1,234.00", 1234},
      {"refused on the way down", "5y<Down>5<Enter>", refused, U"TOTAL:               5.00", 5},
      {"F10 refused until it is a number", "9z<Enter><F10><F7><Right><Right><Backspace><Enter>",
       refused, U"TOTAL:               9.00", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books books("namegl_points.csv");
    const std::string line = "N<Enter>GJ031591A<Enter><Enter>10000000" + c.keys;
    RunResult run = books.enter(line);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(screenLine(books.screen, 22).substr(2, 25), c.area);
    EXPECT_EQ(totalArea(books), c.total);
    run = books.enter(line + "<F10>" + recordAndStop);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(books.journal().size(), 1u);
    EXPECT_DOUBLE_EQ(books.journal()[0].amount, c.amount);
    EXPECT_EQ(books.journal()[0].journal, "GJ");
  }
}

// Lower-case letters in the journal field are the upper-case code: checked,
// shown and recorded so.
TEST(JournalEntryEditor, LowerCaseJournalCodesAreRecordedInUpperCase) {
  Books books;
  const RunResult run = books.enter(
      "N<Enter>" + typed({.journal = "cr", .description = "A", .account = "1000", .debit = "5"}) +
      typed({.journal = "Gj", .description = "B", .account = "4000", .credit = "5"}) + "<F10>" +
      recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto journal = books.journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].journal, "CR");
  EXPECT_EQ(journal[1].journal, "GJ");
}

}  // namespace
}  // namespace gl::test::je
