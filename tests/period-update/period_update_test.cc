// The prior period update end to end on a small company (period 4 of the
// fiscal year ending 12/31/86, prior-period journal "PP"): every file it
// touches is read back through gl export and compared with the contents
// worked out by hand.
//
// The journal (fixtures/jourtran.csv), in key order:
//   GJ 1     04/20/86 1010    55.00  another journal: stays
//   PP 2,3   03/15/86 1010   100.00 / 4010 -100.00   period 3 = cp - 1
//   PP 4,5   02/10/86 6010    30.00 / 1010  -30.00   period 2
//   PP 6     9999 (no such account)                  stays
//   PP 7     8000 (type 11, a heading)               stays
//   PP 8     04/20/86: the current period            stays
//   PP 13    7000 (no account type)                  stays
//   PY 9-11  06/15/85 6010 300.00, 4010 -500.00, 2010 200.00   period 6
//   PY 12    01/05/86: this fiscal year              stays
#include <gtest/gtest.h>

#include <sstream>

#include "tests/period-update/books.h"
#include "tests/support/locked_terminal.h"

namespace gl::test::pu {
namespace {

// `csv` with each of `rows` in place of the row of the same account and
// sub-account (the first two columns), or added in account order when the
// file had none.
std::string withRows(const std::string& csv, const std::vector<std::string>& rows) {
  std::istringstream in(csv);
  std::string header;
  std::getline(in, header);
  std::map<std::string, std::string> byKey;
  for (std::string line; std::getline(in, line);) byKey[line.substr(0, 9)] = line;
  for (const std::string& row : rows) byKey[row.substr(0, 9)] = row;
  std::string out = header + "\n";
  for (const auto& [key, line] : byKey) out += line + "\n";
  return out;
}

std::string header(const std::string& csv) {
  return csv.substr(0, csv.find('\n') + 1);
}

// The posted chart: the same whatever the options.
std::string postedChart(const std::string& before) {
  return withRows(before, {
                              // 100.00 of period 3 (cp - 1): balance, year and period debits;
                              // -30.00 of period 2: balance and year credits only.
                              "1010,0000,Cash,01,0,1070,500,-230,150,-25,0000101000",
                              // "PY": the balance alone.
                              "2010,0000,Accounts Payable,04,0,-300,100,-300,0,-80,0000201000",
                              // The prior year's earnings, 300.00 - 500.00, half each, the lower
                              // account first.
                              "3100,0000,Retained Earnings A,07,0,-2100,0,0,0,0,0000310000",
                              "3200,0000,Retained Earnings B,07,0,-1100,0,0,0,0,0000320000",
                              // Income of period cp - 1: the period and the year; "PY": nothing.
                              "4010,0000,Rent Income,08,0,-900,-3100,0,0,0,0000401000",
                              // Income of period 2: the year alone.
                              "6010,0000,Utilities,09,0,150,630,0,0,0,0000601000",
                          });
}

std::string postedCurrentHistory(const std::string& before) {
  return withRows(before, {
                              // A balance from its period through period cp - 1 = 3.
                              "1010,0000,900,920,1070,0,0,0,0,0,0,0,0,0,0",
                              // Income in its period; the records are new.
                              "4010,0000,0,0,-100,0,0,0,0,0,0,0,0,0,0",
                              "6010,0000,0,30,0,0,0,0,0,0,0,0,0,0,0",
                          });
}

std::string postedLastYear(const std::string& before) {
  return withRows(before,
                  {
                      // A balance from period 6 through 12.
                      "2010,0000,0,0,0,0,0,200,200,200,200,200,200,200,0",
                      "4010,0000,-250,-250,-250,-250,-250,-750,-250,-250,-250,-250,-250,-250,0",
                      "6010,0000,0,0,0,0,0,300,0,0,0,0,0,0,0",
                  });
}

std::string postedJournalHistory(const std::string& before) {
  // Every posted line, in account and date order (key 0).
  return header(before) +
         "1010,0000,860105,GJ,January rent,R01,40\n"
         "1010,0000,860210,PP,February utility,PP2,-30\n"
         "1010,0000,860315,PP,Late March rent,PP1,100\n"
         "2010,0000,850615,PY,Audit payable,AJ1,200\n"
         "4010,0000,850615,PY,Audit rent,AJ1,-500\n"
         "4010,0000,860315,PP,Late March rent,PP1,-100\n"
         "6010,0000,850615,PY,Audit utility,AJ1,300\n"
         "6010,0000,860210,PP,February utility,PP2,30\n";
}

std::string remainingJournal(const std::string& before) {
  return header(before) +
         "GJ,0001,860420,R04,April rent,1010,0000,55\n"
         "PP,0006,860315,PP3,No such account,9999,0000,10\n"
         "PP,0007,860315,PP3,Heading account,8000,0000,-10\n"
         "PP,0008,860420,PP4,Dated this period,1010,0000,5\n"
         "PY,0012,860105,AJ2,Dated this year,2010,0000,7\n"
         "PP,0013,860315,PP5,Account of no type,7000,0000,1\n";
}

struct Options {
  std::string option3, option4;
};

class PeriodUpdateOptions : public ::testing::TestWithParam<Options> {};

TEST_P(PeriodUpdateOptions, PostsTheLateEntriesAndLeavesTheRest) {
  const Options& o = GetParam();
  Company company;
  company.option3 = o.option3;
  company.option4 = o.option4;
  UpdateBooks books(company);
  const auto before = books.snapshot();

  const RunResult r = books.update("UPDATE<Enter><Enter>");
  ASSERT_EQ(r.status, 0) << r.err << books.screen;

  const bool periodHistory = o.option3 == "Y" || o.option3 == "y";
  const bool journalHistory = o.option4 == "Y" || o.option4 == "y";
  auto expected = before;
  expected["CHART"] = postedChart(before.at("CHART"));
  if (periodHistory) {
    expected["CHARTHST"] = postedCurrentHistory(before.at("CHARTHST"));
    expected["LASTYEAR"] = postedLastYear(before.at("LASTYEAR"));
  }
  if (journalHistory) expected["JOURHIST"] = postedJournalHistory(before.at("JOURHIST"));
  expected["JOURTRAN"] = remainingJournal(before.at("JOURTRAN"));
  const auto after = books.snapshot();
  for (const auto& [file, text] : expected) EXPECT_EQ(after.at(file), text) << file;

  // The end screen says what stayed in the journal and why.
  EXPECT_EQ(books.screenRow(13), centredRow("Prior Period Update Complete."));
  EXPECT_EQ(books.screenRow(15), centredRow("1 Entry Left in Journal: Account Not Found"));
  EXPECT_EQ(books.screenRow(16), centredRow("2 Entries Left in Journal: Not a Posting Account"));
  EXPECT_EQ(books.screenRow(17),
            centredRow("2 Entries Left in Journal: Dated Outside Their Periods"));
  EXPECT_EQ(books.screenRow(20), centredRow("Press <Enter> to continue.", 1));

  // A second run finds nothing more to post.
  ASSERT_EQ(books.update("UPDATE<Enter><Enter>").status, 0) << books.screen;
  EXPECT_EQ(books.snapshot(), after);
}

INSTANTIATE_TEST_SUITE_P(HistoryOptions, PeriodUpdateOptions,
                         ::testing::Values(Options{"Y", "Y"}, Options{"N", "N"}, Options{"y", "n"},
                                           Options{"n", "y"}),
                         [](const auto& info) {
                           return "PeriodHistory" + info.param.option3 + "JournalHistory" +
                                  info.param.option4;
                         });

// The update runs after a clean posting preparation (status "5"), with
// status "A", or for a company whose code begins with "P"; otherwise it
// refuses and changes nothing.
TEST(PeriodUpdatePermission, RunsOnlyAfterPostingPreparation) {
  struct Case {
    std::string code, status;
    std::string refusal;  // empty: the update runs
  };
  const Case cases[] = {
      {"ACME", "5", ""},
      {"ACME", "A", ""},
      {"PALM", "1", ""},
      {"ACME", "1", "Must Complete Posting Preparation Report Before Update."},
      {"ACME", "X", "Error in Updating - Check Current Status."},
      {"ACME", "", "Error in Updating - Check Current Status."},
      {"palm", "1", "Must Complete Posting Preparation Report Before Update."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + " status '" + c.status + "'");
    Company company;
    company.code = c.code;
    company.status = c.status;
    UpdateBooks books(company);
    const auto before = books.snapshot();
    const RunResult r = books.update(c.refusal.empty() ? "UPDATE<Enter><Enter>" : "<Enter>");
    EXPECT_EQ(r.status, 0) << r.err;
    if (c.refusal.empty()) {
      EXPECT_EQ(books.exportedText("JOURTRAN"), remainingJournal(before.at("JOURTRAN")));
      EXPECT_EQ(books.exportedText("NAMEGL"), before.at("NAMEGL")) << "the status stays";
      continue;
    }
    EXPECT_EQ(books.snapshot(), before);
    EXPECT_EQ(books.screenRow(13), centredRow(c.refusal));
    EXPECT_EQ(books.screenRow(15), std::string(29, ' ') + "UPDATE UNSUCCESSFUL");
    EXPECT_EQ(books.screenRow(17), centredRow("Press <ENTER> to return to Menu.", 1));
  }
}

TEST(PeriodUpdateConfirmation, AsksForUpdateAndEscCancels) {
  UpdateBooks books;
  const auto before = books.snapshot();

  // The keys run out at the confirmation: its screen stays.
  EXPECT_EQ(books.update("").status, 3);
  EXPECT_EQ(books.screenRow(1), std::string(29, ' ') + "Prior Period Update");
  EXPECT_EQ(books.screenRow(13),
            centredRow("Type 'UPDATE' and press <ENTER> to UPDATE prior period entries."));
  EXPECT_EQ(books.screenRow(15), centredRow("Press <Esc> to return to Menu."));
  EXPECT_EQ(books.screenRow(17), centredRow(" ", 6));
  EXPECT_EQ(books.screenRow(23),
            std::string(19, ' ') + "Be Sure to Have a BACKUP Before Proceeding!");
  // The warning says when the books were last backed up.
  EXPECT_EQ(books.screenRow(24), centredRow("No Backup Has Been Made (gl backup)"));
  const RunResult backup =
      runProcess(binary("gl"), {"backup", "--home", books.home().string(),
                                (books.home().parent_path() / "backups").string()});
  ASSERT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(books.update("").status, 3);
  const std::string made = books.screenRow(24);
  EXPECT_EQ(made.substr(0, 40), std::string(23, ' ') + "Last Backup Made ") << made;
  // MM/DD/YY HH:MM
  EXPECT_EQ(made.substr(42, 1) + made.substr(45, 1) + made.substr(48, 1) + made.substr(51, 1),
            "// :")
      << made;

  // Any other answer asks again; Esc cancels.
  EXPECT_EQ(books.update("yes<Enter>UPD<Enter><Esc>").status, 0);
  EXPECT_EQ(books.screenRow(13), centredRow("Canceling 'UPDATE' - Returning to Menu."));
  EXPECT_EQ(books.snapshot(), before);

  // Lower case is accepted, after a wrong answer.
  EXPECT_EQ(books.update("Update<Enter>update<Enter><Enter>").status, 0);
  EXPECT_EQ(books.exportedText("JOURTRAN"), remainingJournal(before.at("JOURTRAN")));
}

// Prior year earnings that cannot be placed in a retained earnings account
// undo the whole update.
TEST(PeriodUpdateEarnings, UndistributableEarningsUndoTheUpdate) {
  struct Case {
    std::string chart;
    std::string message;
  };
  const Case cases[] = {
      {"chart_no_distribution.csv", "No Current Earnings Account to Take the Prior Year Earnings."},
      {"chart_missing_target.csv",
       "Retained Earnings Referenced in Current Earnings is Not Found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chart);
    UpdateBooks books(Company{}, c.chart);
    const auto before = books.snapshot();
    EXPECT_EQ(books.update("UPDATE<Enter><Enter>").status, 0);
    EXPECT_EQ(books.screenRow(13), centredRow(c.message));
    EXPECT_EQ(books.screenRow(15), std::string(29, ' ') + "UPDATE UNSUCCESSFUL");
    EXPECT_EQ(books.snapshot(), before);
  }

  // Without prior year income there is nothing to distribute: the same chart
  // takes the other entries.
  UpdateBooks books(Company{}, "chart_no_distribution.csv", "jourtran_balance_sheet.csv");
  EXPECT_EQ(books.update("UPDATE<Enter><Enter>").status, 0);
  EXPECT_EQ(books.screenRow(13), centredRow("Prior Period Update Complete."));
  EXPECT_EQ(books.exportedText("JOURTRAN"), header(books.exportedText("JOURTRAN")));
}

// From the menu (choice 4) with its own company chosen; the menu comes back
// and Q ends it.
TEST(PeriodUpdateFromTheMenu, PostsTheLateEntriesAndTheMenuComesBack) {
  UpdateBooks books;
  const auto before = books.snapshot();
  const RunResult r = runProcess(binary("gl"), {"--home", books.home().string()},
                                 {{"GL_TYPE", "4<Enter>UPDATE<Enter><Enter>Q<Enter>"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(books.exportedText("JOURTRAN"), remainingJournal(before.at("JOURTRAN")));
  EXPECT_EQ(books.exportedText("CHART"), postedChart(before.at("CHART")));
}

// On a terminal, after waiting for another program's hold on the journal:
// the progress line replaces the waiting screen and shows each account as
// it is posted; it is still in sight while the update commits, with the
// last account walked ("PY" 2010, left in the journal as dated this year).
TEST(PeriodUpdateOnATerminal, TheProgressLineIsSeenAfterTheWait) {
  if (!LockedTerminalRun::available()) GTEST_SKIP() << "tmux or strace is not installed";
  UpdateBooks books;
  const std::string chart = books.exportedText("CHART");
  LockedTerminalRun run(books, "period-update", "04/30/86");
  const std::string shown = run.answerThenLetGo("Type 'UPDATE'", "UPDATE", "2010-0000");
  ASSERT_FALSE(shown.empty());
  // The line centred, the account from column 50.
  std::string progress = centredRow("Processing Account No. :          ");
  progress.resize(49, ' ');
  EXPECT_EQ(screenRow(shown, 13), progress + "2010-0000") << shown;
  EXPECT_EQ(screenRow(shown, 12), "") << shown;
  EXPECT_EQ(screenRow(shown, 15), "") << shown;

  Tmux& terminal = run.terminal();
  ASSERT_TRUE(terminal.waitFor("Prior Period Update Complete.")) << terminal.screen();
  terminal.keys({"Enter"});
  EXPECT_EQ(run.exitStatus(), "0\n") << terminal.screen();
  EXPECT_EQ(books.exportedText("CHART"), postedChart(chart));
}

// On a terminal, an update that posts every entry ends without a question:
// its last screen is in sight before the program ends.
TEST(PeriodUpdateOnATerminal, TheCompletionIsSeenBeforeTheEnd) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  UpdateBooks books(Company{}, "chart_no_distribution.csv", "jourtran_balance_sheet.csv");
  const std::filesystem::path exitFile = books.scratch() / "exit";
  Tmux terminal("env LANG=C.UTF-8 TERM=xterm-256color " + binary("gl").string() +
                " run period-update --home " + books.home().string() +
                " --company ACME --date 04/30/86; echo $? > " + exitFile.string() + "; sleep 60");
  ASSERT_TRUE(terminal.waitFor("Type 'UPDATE'")) << terminal.screen();
  terminal.keys({"UPDATE", "Enter"});
  ASSERT_TRUE(terminal.waitFor("Prior Period Update Complete.")) << terminal.screen();
  EXPECT_EQ(screenRow(terminal.screen(), 13), centredRow("Prior Period Update Complete."));
  EXPECT_EQ(waitForExitFile(exitFile), "0\n") << terminal.screen();
  EXPECT_EQ(books.exportedText("JOURTRAN"), header(books.exportedText("JOURTRAN")));
}

}  // namespace
}  // namespace gl::test::pu
