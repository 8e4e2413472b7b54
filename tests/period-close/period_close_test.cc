// The period close end to end on a small company (fiscal year ending
// 12/31/86, prior-period journal "PP"): every file it touches is read back
// through gl export and compared with the contents worked out by hand.
#include <gtest/gtest.h>

#include "tests/period-close/books.h"
#include "tests/support/locked_terminal.h"

namespace gl::test::pc {
namespace {

std::string header(const std::string& csv) {
  return csv.substr(0, csv.find('\n') + 1);
}

// The close of April 1986 (period 4). The journal (fixtures/jourtran.csv):
//   1,2  04/05/86 1010  1200.00 / 4010 -1200.00   rent
//   3,4  04/12/86 6010    90.00 / 1010   -90.00   utility
//   5,6  04/20/86 2010   300.00 / 1010  -300.00   paying a supplier
//   7,8  05/05/86 May rent: the next period, stays
// 3100, 3200 and 6020 have no line.
TEST(PeriodClose, ClosesTheMonth) {
  CloseBooks books;
  const auto before = books.snapshot();
  const RunResult r = books.close("CLOSE<Enter><Enter>");
  ASSERT_EQ(r.status, 0) << r.err << books.screen;

  std::map<std::string, std::string> expected;
  expected["CHART"] = header(before.at("CHART")) +
                      // Balance 5000 + 1200 - 90 - 300; the year's debits and credits grow;
                      // the period's are April's alone.
                      "1010,0000,Cash,01,0,5810,5600,-590,1200,-390,0000101000\n"
                      "2010,0000,Accounts Payable,04,0,-200,400,-300,300,0,0000201000\n"
                      // No line: the period's debits and credits are zero.
                      "3100,0000,Retained Earnings A,07,0,-2000,0,0,0,0,0000310000\n"
                      "3200,0000,Retained Earnings B,07,0,-1000,0,0,0,0,0000320000\n"
                      // Distribution and control records are not accounts: as they were.
                      "3800,0000,Earnings to B,25,0,50,3200,0,0,0,0000380000\n"
                      "3810,0000,Earnings to A,25,0,50,3100,0,0,0,0000381000\n"
                      "3900,0000,End of Balance Sheet,20,0,0,0,0,0,0,0000390000\n"
                      // Income: the period's amount is April's, the year to date grows.
                      "4010,0000,Rent Income,08,0,-1200,-4200,0,0,0,0000401000\n"
                      "6010,0000,Utilities,09,0,90,1470,0,0,0,0000601000\n"
                      "6020,0000,Repairs,09,0,0,120,0,0,0,0000602000\n"
                      "8000,0000,Operating Expenses,11,0,0,0,0,0,0,0000800000\n";
  // Period 4: the balance at its end, or the period's amount; missing
  // records are made.
  expected["CHARTHST"] = header(before.at("CHARTHST")) +
                         "1010,0000,4000,4500,5000,5810,0,0,0,0,0,0,0,0,0\n"
                         "2010,0000,0,0,0,-200,0,0,0,0,0,0,0,0,0\n"
                         "3100,0000,0,0,0,-2000,0,0,0,0,0,0,0,0,0\n"
                         "3200,0000,0,0,0,-1000,0,0,0,0,0,0,0,0,0\n"
                         "4010,0000,0,0,0,-1200,0,0,0,0,0,0,0,0,0\n"
                         "6010,0000,0,0,0,90,0,0,0,0,0,0,0,0,0\n"
                         "6020,0000,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
  expected["LASTYEAR"] = before.at("LASTYEAR");
  expected["JOURHIST"] = header(before.at("JOURHIST")) +
                         "1010,0000,860105,GJ,January rent,R01,40\n"
                         "1010,0000,860405,GJ,April rent,R04,1200\n"
                         "1010,0000,860412,GJ,April utility,U04,-90\n"
                         "1010,0000,860420,GJ,Pay supplier,P04,-300\n"
                         "2010,0000,860420,GJ,Pay supplier,P04,300\n"
                         "4010,0000,860405,GJ,April rent,R04,-1200\n"
                         "6010,0000,860412,GJ,April utility,U04,90\n";
  expected["JOURTRAN"] = header(before.at("JOURTRAN")) +
                         "GJ,0007,860505,R05,May rent,1010,0000,1200\n"
                         "GJ,0008,860505,R05,May rent,4010,0000,-1200\n";
  // May, to be checked before it closes.
  expected["NAMEGL"] = header(before.at("NAMEGL")) +
                       "Acme Properties,1 Main Street,Portland,ME,04101,05,053186,123186,Y,N,Y,Y,"
                       "3900,4010,P,PP,1\n";
  for (const auto& [file, text] : expected) EXPECT_EQ(books.exportedText(file), text) << file;

  EXPECT_EQ(books.screenRow(13), centredRow("Period Close Complete."));
  EXPECT_EQ(books.screenRow(15), centredRow("6 Entries Posted. Period 5 Ends 05/31/86."));

  // The status is "1" now: a second run refuses and changes nothing.
  const auto after = books.snapshot();
  EXPECT_EQ(books.close("<Enter>").status, 0);
  EXPECT_EQ(books.screenRow(13),
            centredRow("Must Complete Posting Preparation Report Before Closing."));
  EXPECT_EQ(books.snapshot(), after);
}

// The close of December 1986, the last period: the month close, then the
// year. Journal (fixtures/jourtran_year.csv):
//   1,2  12/05/86 1010  1200.00 / 4010 -1200.00
//   3,4  12/10/86 6010    90.00 / 1010   -90.00
//   5,6  01/05/87 the next year's rent: stays
TEST(PeriodClose, ClosesTheYear) {
  Company december;
  december.period = "12";
  december.currentDate = "123186";
  CloseBooks books(december, "jourtran_year.csv", "charthst_year.csv");
  const auto before = books.snapshot();
  const RunResult r = books.close("CLOSE<Enter><Enter>");
  ASSERT_EQ(r.status, 0) << r.err << books.screen;

  std::map<std::string, std::string> expected;
  // The year's income: -4200 + 1470 + 120 = -2610, half each, 3100 first;
  // balances keep amount 1 and start the year's and the period's amounts at
  // zero; income accounts start at zero.
  expected["CHART"] = header(before.at("CHART")) +
                      "1010,0000,Cash,01,0,6110,0,0,0,0,0000101000\n"
                      "2010,0000,Accounts Payable,04,0,-500,0,0,0,0,0000201000\n"
                      "3100,0000,Retained Earnings A,07,0,-3305,0,0,0,0,0000310000\n"
                      "3200,0000,Retained Earnings B,07,0,-2305,0,0,0,0,0000320000\n"
                      "3800,0000,Earnings to B,25,0,50,3200,0,0,0,0000380000\n"
                      "3810,0000,Earnings to A,25,0,50,3100,0,0,0,0000381000\n"
                      "3900,0000,End of Balance Sheet,20,0,0,0,0,0,0,0000390000\n"
                      "4010,0000,Rent Income,08,0,0,0,0,0,0,0000401000\n"
                      "6010,0000,Utilities,09,0,0,0,0,0,0,0000601000\n"
                      "6020,0000,Repairs,09,0,0,0,0,0,0,0000602000\n"
                      "8000,0000,Operating Expenses,11,0,0,0,0,0,0,0000800000\n";
  // This year's history, with December, is last year's now.
  expected["CHARTHST"] = header(before.at("CHARTHST"));
  expected["LASTYEAR"] =
      header(before.at("LASTYEAR")) +
      "1010,0000,4000,4100,4200,4300,4400,4500,4600,4700,4800,4900,5000,6110,0\n"
      "2010,0000,0,0,0,0,0,0,0,0,0,0,0,-500,0\n"
      "3100,0000,0,0,0,0,0,0,0,0,0,0,0,-2000,0\n"
      "3200,0000,0,0,0,0,0,0,0,0,0,0,0,-1000,0\n"
      "4010,0000,-250,-250,-250,-250,-250,-250,-250,-250,-250,-250,-250,-1200,0\n"
      "6010,0000,0,0,0,0,0,0,0,0,0,0,0,90,0\n"
      "6020,0000,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
  // The new year's journal history opens every balance-sheet account that
  // has a balance, dated the end of the year closed.
  expected["JOURHIST"] = header(before.at("JOURHIST")) +
                         "1010,0000,861231,GJ,Beginning balance,BEG,6110\n"
                         "2010,0000,861231,GJ,Beginning balance,BEG,-500\n"
                         "3100,0000,861231,GJ,Beginning balance,BEG,-3305\n"
                         "3200,0000,861231,GJ,Beginning balance,BEG,-2305\n";
  expected["JOURTRAN"] = header(before.at("JOURTRAN")) +
                         "GJ,0005,870105,R01,January rent,1010,0000,1200\n"
                         "GJ,0006,870105,R01,January rent,4010,0000,-1200\n";
  // Period 1 of the fiscal year ending 12/31/87.
  expected["NAMEGL"] = header(before.at("NAMEGL")) +
                       "Acme Properties,1 Main Street,Portland,ME,04101,01,013187,123187,Y,N,Y,Y,"
                       "3900,4010,P,PP,1\n";
  for (const auto& [file, text] : expected) EXPECT_EQ(books.exportedText(file), text) << file;
  EXPECT_EQ(books.screenRow(15), centredRow("4 Entries Posted. Period 1 Ends 01/31/87."));
}

// Without the period history (option 3) the history files are not touched;
// without the journal history (option 4) the lines leave JOURTRAN alone.
TEST(PeriodClose, HistoryFilesFollowTheOptions) {
  Company company;
  company.option3 = "n";
  company.option4 = "N";
  CloseBooks books(company);
  const auto before = books.snapshot();
  ASSERT_EQ(books.close("CLOSE<Enter><Enter>").status, 0) << books.screen;
  for (const std::string file : {"CHARTHST", "LASTYEAR", "JOURHIST"})
    EXPECT_EQ(books.exportedText(file), before.at(file)) << file;
  EXPECT_EQ(books.exportedText("JOURTRAN"), header(before.at("JOURTRAN")) +
                                                "GJ,0007,860505,R05,May rent,1010,0000,1200\n"
                                                "GJ,0008,860505,R05,May rent,4010,0000,-1200\n");
  EXPECT_NE(books.exportedText("CHART"), before.at("CHART"));
}

// Each refusal shows its reason and writes nothing.
TEST(PeriodCloseRefusals, NothingChangesWhenTheCloseIsRefused) {
  struct Case {
    std::string what;
    std::string status = "5";
    std::string extraLine;  // added to the journal
    std::string chart = "chart.csv";
    std::string message;
  };
  const Case cases[] = {
      {"not prepared", "1", "", "chart.csv",
       "Must Complete Posting Preparation Report Before Closing."},
      {"other status", "X", "", "chart.csv", "Error in Closing - Check Current Status."},
      {"status A", "A", "", "chart.csv", "Error in Closing - Check Current Status."},
      {"a prior-period line", "5", "PP,20,860315,PP1,Late March,1010,0000,5", "chart.csv",
       "Prior Period Entries Remain - Run the Prior Period Update First."},
      {"a prior-year line", "5", "PY,20,851215,AJ1,Audit,1010,0000,5", "chart.csv",
       "Prior Period Entries Remain - Run the Prior Period Update First."},
      {"an account not in the chart", "5", "GJ,20,860415,X,Missing,9999,0000,5", "chart.csv",
       "Entries on Invalid Accounts - Run the Posting Preparation First."},
      {"a control account", "5", "GJ,20,860415,X,Heading,8000,0000,5", "chart.csv",
       "Entries on Invalid Accounts - Run the Posting Preparation First."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Company company;
    company.status = c.status;
    CloseBooks books(company, "jourtran.csv", "charthst.csv", c.chart);
    if (!c.extraLine.empty())
      books.importText("JOURTRAN", "journal,seq,date,reference,description,account,sub,amount\n" +
                                       c.extraLine + "\n");
    const auto before = books.snapshot();
    EXPECT_EQ(books.close("<Enter>").status, 0);
    EXPECT_EQ(books.snapshot(), before);
    EXPECT_EQ(books.screenRow(13), centredRow(c.message));
    EXPECT_EQ(books.screenRow(15), std::string(30, ' ') + "CLOSE UNSUCCESSFUL");
    EXPECT_EQ(books.screenRow(17), centredRow("Press <ENTER> to return to Menu.", 1));
  }

  // A year's income with no distribution to take it undoes the whole close.
  Company december;
  december.period = "12";
  december.currentDate = "123186";
  CloseBooks books(december, "jourtran_year.csv", "charthst_year.csv", "chart_no_distribution.csv");
  const auto before = books.snapshot();
  EXPECT_EQ(books.close("CLOSE<Enter><Enter>").status, 0);
  EXPECT_EQ(books.screenRow(13),
            centredRow("No Current Earnings Account to Take the Year's Earnings."));
  EXPECT_EQ(books.snapshot(), before);
}

TEST(PeriodCloseConfirmation, AsksForCloseAndEscCancels) {
  CloseBooks books;
  const auto before = books.snapshot();

  // The keys run out at the confirmation: its screen stays.
  EXPECT_EQ(books.close("").status, 3);
  EXPECT_EQ(books.screenRow(1), centredRow("Period Close"));
  EXPECT_EQ(books.screenRow(13),
            centredRow("Type 'CLOSE' and press <ENTER> to CLOSE the period ending 04/30/86."));
  EXPECT_EQ(books.screenRow(15), centredRow("Press <Esc> to return to Menu."));
  EXPECT_EQ(books.screenRow(23),
            std::string(19, ' ') + "Be Sure to Have a BACKUP Before Proceeding!");
  EXPECT_EQ(books.screenRow(24), centredRow("No Backup Has Been Made (gl backup)"));

  // Any other answer asks again; Esc cancels.
  EXPECT_EQ(books.close("yes<Enter>CLO<Enter><Esc>").status, 0);
  EXPECT_EQ(books.screenRow(13), centredRow("Canceling 'CLOSE' - Returning to Menu."));
  EXPECT_EQ(books.snapshot(), before);

  // Lower case is accepted.
  EXPECT_EQ(books.close("close<Enter><Enter>").status, 0);
  EXPECT_EQ(books.screenRow(13), centredRow("Period Close Complete."));
}

// On a terminal, after waiting for another program's hold on the journal:
// the progress line replaces the waiting screen and shows each account as
// it is closed; it is still in sight while the close commits, with the last
// account walked (6020).
TEST(PeriodCloseOnATerminal, TheProgressLineIsSeenAfterTheWait) {
  if (!LockedTerminalRun::available()) GTEST_SKIP() << "tmux or strace is not installed";
  CloseBooks books;
  LockedTerminalRun run(books, "period-close", "04/30/86");
  const std::string shown = run.answerThenLetGo("Type 'CLOSE'", "CLOSE", "6020-0000");
  ASSERT_FALSE(shown.empty());
  // The line centred, the account from column 51.
  std::string progress = centredRow("Closing Account No. :          ");
  progress.resize(50, ' ');
  EXPECT_EQ(screenRow(shown, 13), progress + "6020-0000") << shown;
  EXPECT_EQ(screenRow(shown, 12), "") << shown;
  EXPECT_EQ(screenRow(shown, 15), "") << shown;

  Tmux& terminal = run.terminal();
  ASSERT_TRUE(terminal.waitFor("Period Close Complete.")) << terminal.screen();
  terminal.keys({"Enter"});
  EXPECT_EQ(run.exitStatus(), "0\n") << terminal.screen();
}

}  // namespace
}  // namespace gl::test::pc
