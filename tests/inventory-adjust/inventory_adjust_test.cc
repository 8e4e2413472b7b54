// The inventory adjustment end to end on a small company: JOURTRAN and
// NAMEGL are read back through gl export and compared with what the run
// must leave, worked out by hand.
//
// The journal (fixtures/jourtran.csv), entries 1-10 on 04/86: sales of
// -6,000.00 (4010) and -4,000.00 (4020), purchases of 4,000.00 (5010) and
// freight of 2,500.00 (5110), wages of 750.00 (6000), each against cash
// (1010). GRSSCALC: range 1 4000-4099, range 2 5000-5199, factor 0.7,
// journal "IA", inventory 1300-0000 against 5900-0010.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "tests/inventory-adjust/books.h"
#include "tests/support/locked_terminal.h"

namespace gl::test::ia {
namespace {

TEST(InventoryAdjust, BooksThePairAndSetsTheStatusBack) {
  struct Case {
    std::string what;
    std::string parameters;  // GRSSCALC row
    std::string journal, amount;
  };
  const Case cases[] = {
      // S1 = -10,000.00, S2 = 6,500.00: A = 6,500.00 - 0.7 x -10,000.00.
      {"the example", "4000,4099,5000,5199,1300,0,5900,10,0.7,IA", "IA", "13500"},
      // 4020 counts in both ranges: S2 = -4,000.00 + 6,500.00.
      {"an account in both ranges", "4000,4099,4020,5199,1300,0,5900,10,0.7,IA", "IA", "9500"},
      // A negative factor: 6,500.00 - 6,200.00.
      {"a negative factor", "4000,4099,5000,5199,1300,0,5900,10,-0.62,IN", "IN", "300"},
      // A digit and a blank is a journal number.
      {"a journal number", "4000,4099,5000,5199,1300,0,5900,10,0.7,5", "05", "13500"},
      // Range 2 below range 1 is never reached.
      {"range 2 below range 1", "4000,4099,1000,1999,1300,0,5900,10,0.5,IA", "IA", "5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdjustBooks books;
    books.importText("GRSSCALC", parametersHeader + c.parameters + "\n", replacing);
    const std::string before = books.exportedText("JOURTRAN");
    const RunResult r = books.adjust("COMPUTE<Enter>");
    ASSERT_EQ(r.status, 0) << r.err << books.screen;
    EXPECT_EQ(books.exportedText("JOURTRAN"), before + entries(c.journal, 11, c.amount));
    EXPECT_EQ(books.status(), "1");
    EXPECT_EQ(books.screenRow(13), centredRow("PROCESSING COMPLETE"));
  }
}

TEST(InventoryAdjust, TheConfirmationAsksForComputeAndEscReturns) {
  AdjustBooks books;
  const std::string before = books.exportedText("JOURTRAN");
  EXPECT_EQ(books.adjust("").status, 3);  // the keys run out at the confirmation
  EXPECT_EQ(books.screenRow(1), std::string(26, ' ') + "Post Inventory Adjustment");
  EXPECT_EQ(books.screenRow(13), centredRow("Type 'COMPUTE' and press <ENTER>"));
  EXPECT_EQ(books.screenRow(15),
            centredRow("to create journal entries for gross profit inventory adjustment"));
  EXPECT_EQ(books.screenRow(17), centredRow("or press <Esc> to return to the Menu."));
  EXPECT_EQ(books.screenRow(19), centredRow(" ", 7));

  EXPECT_EQ(books.adjust("COMPUT<Enter>yes<Enter><Esc>").status, 0);
  EXPECT_EQ(books.exportedText("JOURTRAN"), before);
  EXPECT_EQ(books.status(), "5");

  EXPECT_EQ(books.adjust("Compute<Enter>compute<Enter>").status, 0);
  EXPECT_EQ(books.exportedText("JOURTRAN"), before + entries("IA", 11, "13500"));
}

// Every refusal shows its message, waits for Enter and writes nothing.
TEST(InventoryAdjust, RefusalsWriteNothing) {
  struct Case {
    std::string what;
    std::string status;
    std::function<void(AdjustBooks&)> prepare;
    std::string message;
    bool afterConfirmation = false;
    Fixtures with = {};
  };
  const auto none = [](AdjustBooks&) {};
  const Case cases[] = {
      {"status 1", "1", none, "Must Complete Journal Posting Preparation Before Computing."},
      {"no status", "", none, "Must Complete Journal Posting Preparation Before Computing."},
      {"status A", "A", none, "Error in Computing - Check Current Status."},
      {"status 9", "9", none, "Error in Computing - Check Current Status."},
      {"an empty journal", "1", none, "No Journal Transaction Entries.", false, {.journal = false}},
      {"no inventory account", "5",
       [](AdjustBooks& b) {
         b.importText("GRSSCALC", parametersHeader + "4000,4099,5000,5199,1310,0,5900,10,0.7,IA\n",
                      replacing);
       },
       "Balance Sheet Inventory Account Not found.", true},
      {"no parameters",
       "5",
       none,
       "Inventory Adjustment Parameters Not Found in GRSSCALC.",
       false,
       {.parameters = false}},
      {"no entry numbers left", "5",
       [](AdjustBooks& b) {
         b.importText("JOURTRAN",
                      "journal,seq,date,reference,description,account,sub,amount\n"
                      "GJ,9998,860430,S3,Late sales,4010,0000,-100\n",
                      replacing);
       },
       "No Entry Numbers Left for the Adjustment Entries."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdjustBooks books(c.status, c.with);
    c.prepare(books);
    const std::string journal = books.exportedText("JOURTRAN");
    const std::string company = books.exportedText("NAMEGL");
    const std::string keys = c.afterConfirmation ? "COMPUTE<Enter><Enter>" : "<Enter>";
    EXPECT_EQ(books.adjust(keys).status, 0) << books.screen;
    EXPECT_EQ(books.screenRow(13), centredRow(c.message));
    EXPECT_EQ(books.screenRow(15), centredRow("Press <ENTER> to return to menu.", 1));
    EXPECT_EQ(books.exportedText("JOURTRAN"), journal);
    EXPECT_EQ(books.exportedText("NAMEGL"), company);
  }
}

TEST(InventoryAdjust, ASecondRunWaitsForPostingPreparation) {
  AdjustBooks books;
  ASSERT_EQ(books.adjust("COMPUTE<Enter>").status, 0);
  const std::string journal = books.exportedText("JOURTRAN");
  EXPECT_EQ(books.adjust("<Enter>").status, 0);
  EXPECT_EQ(books.screenRow(13),
            centredRow("Must Complete Journal Posting Preparation Before Computing."));
  EXPECT_EQ(books.exportedText("JOURTRAN"), journal);

  // Entry numbers 9998 and 9999 are the last ones.
  AdjustBooks last;
  last.importText("JOURTRAN",
                  "journal,seq,date,reference,description,account,sub,amount\n"
                  "GJ,9997,860430,S3,Late sales,4010,0000,-100\n",
                  replacing);
  const std::string before = last.exportedText("JOURTRAN");
  ASSERT_EQ(last.adjust("COMPUTE<Enter>").status, 0) << last.screen;
  EXPECT_EQ(last.exportedText("JOURTRAN"), before + entries("IA", 9998, "13570"));
}

// From the menu (choice 3) with its own company chosen; the menu comes back
// and Q ends it.
TEST(InventoryAdjust, RunsFromTheMenu) {
  AdjustBooks books;
  const std::string before = books.exportedText("JOURTRAN");
  const RunResult r = runProcess(binary("gl"), {"--home", books.home().string()},
                                 {{"GL_TYPE", "3<Enter>COMPUTE<Enter>Q<Enter>"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(books.exportedText("JOURTRAN"), before + entries("IA", 11, "13500"));
  EXPECT_EQ(books.status(), "1");
}

// On a terminal, after waiting for another program's hold on the journal:
// "COMPUTING" replaces the waiting screen and is still in sight while the
// entries are committed; then "PROCESSING COMPLETE" is in sight before the
// program ends.
TEST(InventoryAdjust, OnATerminalComputingIsSeenAfterTheWait) {
  if (!LockedTerminalRun::available()) GTEST_SKIP() << "tmux or strace is not installed";
  AdjustBooks books;
  const std::string before = books.exportedText("JOURTRAN");
  LockedTerminalRun run(books, "inventory-adjust", "04/30/86");
  const std::string shown = run.answerThenLetGo("Type 'COMPUTE'", "COMPUTE", "COMPUTING");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(screenRow(shown, 12), std::string(34, ' ') + "COMPUTING") << shown;
  EXPECT_EQ(screenRow(shown, 13), "") << shown;
  EXPECT_EQ(screenRow(shown, 15), "") << shown;

  // The end is seen too before the menu would come back.
  Tmux& terminal = run.terminal();
  ASSERT_TRUE(terminal.waitFor("PROCESSING COMPLETE")) << terminal.screen();
  EXPECT_EQ(screenRow(terminal.screen(), 13), centredRow("PROCESSING COMPLETE"));
  EXPECT_EQ(run.exitStatus(), "0\n") << terminal.screen();
  EXPECT_EQ(books.exportedText("JOURTRAN"), before + entries("IA", 11, "13500"));
}

}  // namespace
}  // namespace gl::test::ia
