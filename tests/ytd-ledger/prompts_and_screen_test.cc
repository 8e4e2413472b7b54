// The year-to-date ledger's dialogue and screens end to end: the prompts
// and their Esc paths, the destination dialog, Esc while printing, and a
// report on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/report_text.h"
#include "tests/support/screen_text.h"
#include "tests/ytd-ledger/acme_accounts.h"
#include "tests/ytd-ledger/expected_report.h"
#include "tests/ytd-ledger/ytd_ledger_run.h"

namespace gl::test::ytd {
namespace {

// Rows 1 and 2 of every dialogue screen: the title (29 characters) from
// column 25, the run date from column 35.
std::vector<std::string> titledScreen() {
  std::vector<std::string> rows(25, blanks(80));
  rows[0] = padTo(blanks(24) + " Year-To-Date General Ledger ", 80);
  rows[1] = padTo(blanks(34) + "12/31/26", 80);
  return rows;
}

// The closing figures of account 1010 alone.
const Totals cashTotals = {"500.00",   "350.00",   "150.00", "150.00",   "0.00",
                           "0.00",     "0.00",     "0.00",   "1,000.00", "0.00",
                           "1,000.00", "1,150.00", "0.00",   "1,150.00"};

// The ledger of account 1010 alone, on pages 1 and 2.
Report cashOnly(bool formFeedFirst) {
  Report r;
  r.page(1, formFeedFirst);
  acme::cashInBank(r).page(2).totals(cashTotals).formFeed();
  return r;
}

// The range prompts centred below the first one (each text with its field:
// from column 27, the four dots from 50), which is centred on row 12. A TO account below the FROM
// account asks both again: the FROM field is empty once more while the TO
// answer is still on the screen.
TEST_F(YtdLedger, ToAccountBelowFromAsksBothAgain) {
  load("acme");
  const RunResult r = run("R<Enter>2000<Enter>1000<Enter>");
  EXPECT_EQ(r.status, 3) << r.err;  // waiting at the FROM prompt again
  std::vector<std::string> expected = titledScreen();
  expected[11] = padTo(blanks(15) + "Print range of accounts or all accounts? (R/A):  R", 80);
  expected[13] = padTo(blanks(26) + "Enter FROM Account #:  ....", 80);
  expected[14] = padTo(blanks(26) + "Enter TO Account #:    1000", 80);
  EXPECT_EQ(screenRows(screen()), expected);

  const RunResult again = run("R<Enter>2000<Enter>1000<Enter>1010<Enter>1010<Enter>N<Enter>" +
                              std::string("December 31, 2026<Enter>") + toDisk("YTD"));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(sameReport(diskReport("YTD"), cashOnly(false).text()));
}

// Wrong answers ask again; Esc on the zero-balance or date-line prompt goes
// back to the first prompt, whose new answers are the ones used; Esc on the
// first prompt ends the program without a report.
TEST_F(YtdLedger, PromptsAskAgainAndEscapeStartsOver) {
  load("acme");
  const RunResult r = run("A<Enter>x<Enter><Esc>" + std::string("A<Enter>N<Enter><Esc>") +
                          "x<Enter>" + accountRange("1010", "1010", "N") + toDisk("YTD"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(sameReport(diskReport("YTD"), cashOnly(false).text()));

  const RunResult quit = run("<Esc>");
  EXPECT_EQ(quit.status, 0) << quit.err;
  EXPECT_FALSE(fs::exists(books_.companyDirectory() / "YTD2.OUT"));
}

// The zero-balance question and the date line, each on a screen of its
// own, centred on row 13 with their fields.
TEST_F(YtdLedger, ZeroBalanceAndDateLineScreens) {
  load("acme");
  RunResult r = run("A<Enter>");
  EXPECT_EQ(r.status, 3) << r.err;
  std::vector<std::string> expected = titledScreen();
  expected[12] = padTo(blanks(12) + "Print zero balance accounts with no activity? (Y/N):  .", 80);
  EXPECT_EQ(screenRows(screen()), expected);

  r = run("A<Enter>N<Enter>April 1988");
  EXPECT_EQ(r.status, 3) << r.err;
  expected = titledScreen();
  expected[12] = padTo(blanks(6) + "Enter date line:  April 1988" + std::string(40, '.'), 80);
  EXPECT_EQ(screenRows(screen()), expected);
}

// The destination dialog suggests ordinary paper for the 80-column report.
TEST_F(YtdLedger, DestinationDialogSuggestsOrdinaryPaper) {
  load("acme");
  const RunResult r = run(allAccounts("N"));
  EXPECT_EQ(r.status, 3) << r.err;  // waiting in the dialog
  const std::vector<std::string> rows = screenRows(screen());
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[14], "\u2502" + blanks(8) + "Suggested Paper Type : 8 1/2'' X 11''" + blanks(32) +
                          "\u2502 ");
}

// Esc while printing: a key other than Esc at the first page start is
// passed over; Esc at the look before the next journal record ends the
// report with the abort line and a form feed, and the dialogue starts
// again. The next run's first page follows a form feed: the first page of
// the program's life was printed before.
TEST_F(YtdLedger, EscapeWhilePrintingAbortsAndAsksAgain) {
  load("acme");
  const RunResult r = run(allAccounts("N") + toDisk("YTD") + "<Poll>x<Poll><Esc>" +
                          accountRange("1010", "1010", "N") + toDisk("YTD2"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report aborted;
  aborted.page(1)
      .account("1010", "0000", "Cash in Bank", "1,000.00")
      .line("** PRINTING ABORTED **")
      .formFeed();
  EXPECT_TRUE(sameReport(diskReport("YTD"), aborted.text()));
  EXPECT_TRUE(sameReport(diskReport("YTD2"), cashOnly(true).text()));
}

// On the screen pages also hold 60 lines; the totals page scrolls up, and
// the end waits for Enter (other keys are passed over) under the report.
TEST_F(YtdLedger, ScreenReportWaitsForEnterAtTheEnd) {
  load("acme");
  const std::string keys = accountRange("1010", "1010", "N") + "S<F10>x";
  RunResult r = run(keys);
  EXPECT_EQ(r.status, 3) << r.err;  // still waiting for Enter

  // The totals page is 35 lines: rows 1-24 show its lines 12-35 (the last
  // line end moves on only when more text follows).
  Report totalsPage;
  totalsPage.page(2, false).totals(cashTotals);
  std::vector<std::string> page;
  for (const std::string& line : screenRows(totalsPage.text()))
    page.push_back(padTo(line.substr(0, line.size() - 1), 80));  // without its CR
  ASSERT_EQ(page.size(), 35u);
  std::vector<std::string> expected(page.begin() + 11, page.end());
  expected.push_back(padTo(blanks(27) + "Press <ENTER> to continue.", 80));
  EXPECT_EQ(screenRows(screen()), expected);

  r = run(keys + "<Enter>");
  EXPECT_EQ(r.status, 0) << r.err;
}

// An empty chart on the screen: the line under the first heading stays in
// sight until Enter.
TEST_F(YtdLedger, EmptyChartOnTheScreen) {
  const RunResult r = run(allAccounts("N") + "S<F10>");
  EXPECT_EQ(r.status, 3) << r.err;  // waiting for Enter
  const std::vector<std::string> rows = screenRows(screen());
  ASSERT_EQ(rows.size(), 25u);
  const std::vector<std::string> heading = ytd::heading(1, "December 31, 2026");
  for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(rows[i], padTo(heading[i], 80));
  EXPECT_EQ(rows[8], padTo("No Chart of Account Records", 80));
  EXPECT_EQ(rows[24], padTo(blanks(27) + "Press <ENTER> to continue.", 80));
}

}  // namespace
}  // namespace gl::test::ytd
