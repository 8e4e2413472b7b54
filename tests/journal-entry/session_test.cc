// Whole sessions typed on the entry screen and recorded into JOURTRAN.
#include <gtest/gtest.h>

#include "ledgerlib/files/encoding.h"
#include "tests/journal-entry/books.h"
#include "tests/journal-entry/keys.h"

namespace gl::test::je {
namespace {

struct Expected {
  int sequence;
  std::string journal, date, reference, description, account, sub;
  double amount;
};

void expectJournal(const Books& books, const std::vector<Expected>& expected) {
  const auto records = books.journal();
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& r = records[i];
    const auto& e = expected[i];
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_EQ(r.sequence, e.sequence);
    EXPECT_EQ(r.journal, e.journal);
    EXPECT_EQ(r.date, e.date);
    EXPECT_EQ(r.reference, padText(e.reference, 5));
    EXPECT_EQ(r.description, padText(e.description, 20));
    EXPECT_EQ(r.account, e.account);
    EXPECT_EQ(r.sub, e.sub);
    EXPECT_DOUBLE_EQ(r.amount, e.amount);
  }
}

const std::string recordAndStop = "<Esc>4<Enter>N<Enter>";

TEST(JournalEntrySession, AmountsTypedInCentsOrWithTheirPoint) {
  struct Case {
    std::string companyFixture, typedAmount;
  };
  for (const Case& c : {Case{"namegl_cents.csv", "12345"}, Case{"namegl_points.csv", "123.45"}}) {
    SCOPED_TRACE(c.companyFixture);
    Books books(c.companyFixture);
    const std::string keys = "N<Enter>" +
                             typed({.description = "CASH SALE",
                                    .reference = "101",
                                    .account = "1000",
                                    .debit = c.typedAmount}) +
                             typed({.description = "CASH SALE",
                                    .reference = "101",
                                    .account = "4000",
                                    .credit = c.typedAmount}) +
                             "<F10>" + recordAndStop;
    const RunResult run = books.enter(keys);
    ASSERT_EQ(run.status, 0) << run.err;
    expectJournal(books, {{1, "GJ", "910315", "101", "CASH SALE", "1000", "0000", 123.45},
                          {2, "GJ", "910315", "101", "CASH SALE", "4000", "0000", -123.45}});
    EXPECT_EQ(books.company().status, '1');
    EXPECT_FALSE(fs::exists(fs::path(books.home()) / "ACME" / "TRAN.TMP"));
  }
}

TEST(JournalEntrySession, RepeatFieldCopiesTheLineAboveAndIncrementsTheReference) {
  Books books;
  // Line 1 typed; line 2 repeats everything up to the account; the next
  // screen's line 1 repeats the last line of the screen saved before.
  const std::string keys =
      "Y<Enter>" +
      typed({.description = "RENT", .reference = "100", .account = "5000", .debit = "25000"}) +
      "<F8><F8><F8><F8><F8><F8>" + "10000000" + "<Enter>" + "25000<Enter>" + "<F10>" +
      "<F8><F8><F8><F8><F8><F8><F8><F8><F8><F8>" + "<F10>" + recordAndStop;
  const RunResult run = books.enter(keys);
  ASSERT_EQ(run.status, 0) << run.err;
  expectJournal(books, {{1, "GJ", "910315", "100", "RENT", "5000", "0000", 250},
                        {2, "GJ", "910315", "101", "RENT", "1000", "0000", -250},
                        {3, "GJ", "910315", "102", "RENT", "1000", "0000", -250}});
}

TEST(JournalEntrySession, RepeatWithoutIncrementCopiesTheReference) {
  Books books;
  const std::string keys =
      "N<Enter>" +
      typed({.description = "RENT", .reference = "A12", .account = "5000", .debit = "100"}) +
      "<F8><F8><F8><F8><F8><F8><F8><F8><Enter>100<Enter>" + "<F10>" + recordAndStop;
  const RunResult run = books.enter(keys);
  ASSERT_EQ(run.status, 0) << run.err;
  expectJournal(books, {{1, "GJ", "910315", "A12", "RENT", "5000", "0000", 1},
                        {2, "GJ", "910315", "A12", "RENT", "5000", "0000", -1}});
}

TEST(JournalEntrySession, ViewEditingRemovesABlankedLine) {
  Books books;
  const std::string keys =
      "N<Enter>" + typed({.description = "FIRST", .account = "1000", .debit = "100"}) +
      typed({.description = "SECOND", .account = "1000", .debit = "200"}) +
      typed({.description = "THIRD", .account = "4000", .credit = "300"}) + "<F10>" +
      // Back over the saved lines: erase the second and save.
      "<F5><Down><F2><F10>" + recordAndStop;
  const RunResult run = books.enter(keys);
  ASSERT_EQ(run.status, 0) << run.err;
  expectJournal(books, {{1, "GJ", "910315", "", "FIRST", "1000", "0000", 1},
                        {2, "GJ", "910315", "", "THIRD", "4000", "0000", -3}});
}

TEST(JournalEntrySession, ViewEditingChangesAnAmountInPlace) {
  Books books;
  const std::string keys =
      "N<Enter>" + typed({.description = "FIRST", .account = "1000", .debit = "100"}) +
      typed({.description = "SECOND", .account = "4000", .credit = "100"}) + "<F10>" +
      // Line 1's debit typed again as 250 (cents), then saved.
      "<F5><Right><Right><Right><Right><Right><Right><Right><Right>250<Enter><Up><Left>" +
      "<Left><Left><Left><Left><Left><Left><Left><Left><F10>" +
      // A line added on the next screen.
      typed({.description = "THIRD", .account = "4000", .credit = "150"}) + "<F10>" + recordAndStop;
  const RunResult run = books.enter(keys);
  ASSERT_EQ(run.status, 0) << run.err;
  expectJournal(books, {{1, "GJ", "910315", "", "FIRST", "1000", "0000", 2.5},
                        {2, "GJ", "910315", "", "SECOND", "4000", "0000", -1},
                        {3, "GJ", "910315", "", "THIRD", "4000", "0000", -1.5}});
}

TEST(JournalEntrySession, LinesAreNormalisedWhenSaved) {
  Books books;
  // Journal "7", month "3", day "5", account "12": saved as 07, 03, 05 and
  // 0012; a blank sub-account becomes 0000.
  const std::string keys = "N<Enter>" +
                           typed({.journal = "7",
                                  .month = "3",
                                  .day = "5",
                                  .description = "ODD",
                                  .account = "12",
                                  .sub = "",
                                  .debit = "1"}) +
                           "<F10>" + recordAndStop;
  const RunResult run = books.enter(keys);
  ASSERT_EQ(run.status, 0) << run.err;
  expectJournal(books, {{1, "07", "910305", "", "ODD", "0012", "0000", 0.01}});
}

TEST(JournalEntrySession, RecordingContinuesAfterTheLastNumber) {
  struct Case {
    std::string existing;  // JOURTRAN rows before the session
    std::vector<int> numbers;
  };
  const std::string header = "journal,seq,date,reference,description,account,sub,amount\n";
  const Case cases[] = {
      {"", {1, 2, 3}},
      {"GJ,0041,910301,1,OLD,1000,0000,5\n", {42, 43, 44}},
      // After 9999 the four digits start again; numbers taken are skipped.
      {"GJ,0000,910301,1,OLD,1000,0000,5\nGJ,0001,910301,1,OLD,1000,0000,5\n"
       "GJ,9999,910301,1,OLD,1000,0000,5\n",
       {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing);
    Books books;
    if (!c.existing.empty()) books.importText("JOURTRAN", header + c.existing);
    const std::string keys =
        "N<Enter>" + typed({.description = "A", .account = "1000", .debit = "1"}) +
        typed({.description = "B", .account = "1000", .debit = "2"}) +
        typed({.description = "C", .account = "4000", .credit = "3"}) + "<F10>" + recordAndStop;
    const RunResult run = books.enter(keys);
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, int> numberOf;
    for (const auto& r : books.journal()) numberOf[trimRight(r.description)] = r.sequence;
    EXPECT_EQ(numberOf["A"], c.numbers[0]);
    EXPECT_EQ(numberOf["B"], c.numbers[1]);
    EXPECT_EQ(numberOf["C"], c.numbers[2]);
  }
}

// The status "1" is written with the first line recorded, so however the
// run ends after it (stopped, Esc, a kill) posting is no longer allowed over
// the new lines; a run that recorded nothing leaves the status alone.
TEST(JournalEntrySession, ProcessingStatusIsOneOnceALineIsRecorded) {
  struct Case {
    std::string name, keys;
    char status;
  };
  const std::string session =
      "N<Enter>" + typed({.description = "A", .account = "1000", .debit = "1"}) + "<F10><Esc>";
  const Case cases[] = {
      {"recorded, then stopped", session + "4<Enter>N<Enter>", '1'},
      // Another session is started, and Esc at its first question leaves.
      {"recorded, then left with Esc", session + "4<Enter>Y<Enter><Esc>", '1'},
      // The key script runs out at the continue question: the program ends
      // there without the operator's answer.
      {"recorded, then ended at the continue question", session + "4<Enter>", '1'},
      {"cancelled, then stopped", session + "5<Enter>Y<Enter>N<Enter>", '5'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books books;
    books.enter(c.keys);
    EXPECT_EQ(books.company().status, c.status);
  }
}

TEST(JournalEntrySession, CancelledSessionRecordsNothingAndTheNextStartsAfresh) {
  Books books;
  const std::string keys =
      "N<Enter>" + typed({.description = "DROPPED", .account = "1000", .debit = "1"}) +
      typed({.description = "DROPPED", .account = "1000", .debit = "1"}) + "<F10><Esc>" +
      "5<Enter>Y<Enter>Y<Enter>" + "N<Enter>" +
      typed({.description = "KEPT", .account = "1000", .debit = "7"}) + "<F10>" + recordAndStop;
  const RunResult run = books.enter(keys);
  ASSERT_EQ(run.status, 0) << run.err;
  expectJournal(books, {{1, "GJ", "910315", "", "KEPT", "1000", "0000", 0.07}});
}

// Moving Down through the debit column passes the account check over lines
// nothing was typed into; such a line is still empty: not saved, not in the
// recap, not recorded, and not the line the next screen repeats from.
TEST(JournalEntrySession, LinesNeverTypedIntoStayOutOfTheSession) {
  struct Case {
    std::string name, keys;
    std::vector<std::pair<int, std::u32string>> recap;  // rows 4-14
    std::vector<Expected> journal;
  };
  const std::string down = "<Down>";
  auto times = [](const std::string& key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
  };
  const Case cases[] = {
      {"new lines",
       // Line 1 typed; Down from its debit through lines 2-7; line 7 typed
       // from its first field; Down into line 8's debit and save. The next
       // screen repeats line 7 in full.
       "N<Enter>" +
           typed({.description = "RENT", .reference = "100", .account = "5000", .debit = "25000"}) +
           "<Left><Left>" + times(down, 6) + times("<Left>", 8) +
           typed(
               {.description = "BANK", .reference = "100", .account = "1000", .credit = "15000"}) +
           "<Left><Left><Down><F10>" + times("<F8>", 10) + "<F10><Esc>",
       {{4, U"NUMBER OF TRANSACTIONS             3"},
        {6, U"TOTAL DEBITS                     250.00"},
        {8, U"TOTAL CREDITS                    300.00"},
        {10, U"HASH TOTAL                   7,000.0000"},
        {12, U"*** SESSION IS OUT OF BALANCE ***"},
        {14, U"CREDITS EXCEED DEBITS BY             50.00"}},
       {{1, "GJ", "910315", "100", "RENT", "5000", "0000", 250},
        {2, "GJ", "910315", "100", "BANK", "1000", "0000", -150},
        {3, "GJ", "910315", "100", "BANK", "1000", "0000", -150}}},
      {"view editing",
       // Two saved lines loaded back; Down from line 1's debit through the
       // six empty rows, then saved.
       "N<Enter>" + typed({.description = "A", .account = "1000", .debit = "100"}) +
           typed({.description = "B", .account = "4000", .credit = "100"}) + "<F10>" + "<F5>" +
           times("<Right>", 8) + times(down, 7) + "<F10><Esc>",
       {{4, U"NUMBER OF TRANSACTIONS             2"},
        {6, U"TOTAL DEBITS                       1.00"},
        {8, U"TOTAL CREDITS                      1.00"},
        {10, U"HASH TOTAL                   5,000.0000"}},
       {{1, "GJ", "910315", "", "A", "1000", "0000", 1},
        {2, "GJ", "910315", "", "B", "4000", "0000", -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books books;
    RunResult run = books.enter(c.keys + "2<Enter>");
    EXPECT_EQ(run.status, 3) << run.err;
    Screen recap;
    recap.at(1, 26, U" S E S S I O N   R E C A P ").at(23, 1, U"Press <Enter> to continue.  .");
    for (const auto& [row, text] : c.recap) recap.at(row, 22, text);
    EXPECT_EQ(books.screen, recap.text());

    run = books.enter(c.keys + "4<Enter>N<Enter>");
    ASSERT_EQ(run.status, 0) << run.err;
    expectJournal(books, c.journal);
  }
}

// JOURTRAN rows for the entry numbers from..to.
std::string journalRows(int from, int to) {
  std::string csv = "journal,seq,date,reference,description,account,sub,amount\n";
  for (int n = from; n <= to; ++n) {
    char row[64];
    std::snprintf(row, sizeof row, "GJ,%04d,910301,1,OLD,1000,0000,1\n", n);
    csv += row;
  }
  return csv;
}

TEST(JournalEntrySession, EntryNumbersRunOutWithoutRecordingHalfASession) {
  const std::string session =
      "N<Enter>" + typed({.description = "A", .account = "1000", .debit = "1"}) +
      typed({.description = "B", .account = "1000", .debit = "2"}) +
      typed({.description = "C", .account = "4000", .credit = "3"}) + "<F10><Esc>4<Enter>";
  Books books;
  books.importText("JOURTRAN", journalRows(0, 9997));  // two numbers left
  RunResult run = books.enter(session);
  EXPECT_EQ(run.status, 3) << run.err;
  Screen expected;
  expected.at(1, 26, U" Enter Journal Transactions ").at(2, 35, U"03/15/91");
  expected.centred(13, U"Only 2 Entry Numbers Left - Cannot Post.");
  expected.at(14, 26, U"Press <Enter> to continue.  .");
  EXPECT_EQ(books.screen, expected.text());
  // Back at the menu, and stopping: nothing recorded, the status as it was.
  run = books.enter(session + "<Enter>5<Enter>Y<Enter>N<Enter>");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(books.journal().size(), 9998u);
  EXPECT_EQ(books.company().status, '5');
}

TEST(JournalEntrySession, TheLastFreeNumbersAreUsed) {
  Books books;
  // 0002-9999 taken: after 9999 the numbers start again at 0000.
  books.importText("JOURTRAN", journalRows(2, 9999));
  const RunResult run = books.enter(
      "N<Enter>" + typed({.description = "A", .account = "1000", .debit = "1"}) +
      typed({.description = "B", .account = "4000", .credit = "1"}) + "<F10>" + recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto journal = books.journal();
  ASSERT_EQ(journal.size(), 10000u);
  EXPECT_EQ(trimRight(journal[0].description), "A");
  EXPECT_EQ(journal[0].sequence, 0);
  EXPECT_EQ(trimRight(journal[1].description), "B");
  EXPECT_EQ(journal[1].sequence, 1);
}

}  // namespace
}  // namespace gl::test::je
