// The working trial balance end to end: whole report files on disk and on
// the printer compared with the text the report layout gives, worked out by
// hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/trial-balance/expected_report.h"
#include "tests/trial-balance/trial_balance_run.h"

namespace gl::test::tb {
namespace {

// The fixture company "acme": a layout record, accounts of 1,000.00, 0.004,
// -125.50 and -774.50 up to the first type 20 record, an income account of
// -400.00 and an expense account of 400.00 (year to date) up to the second,
// and one account after it. Its JOURTRAN holds +50.00 on Cash in Bank dated
// 12/15/26, +25.00 on Petty Cash dated 12/20/26, -20.00 on Rental Income
// dated 12/31/26 (the current date), 999.00 on Cash in Bank dated 01/05/27
// (after it) and one line of the account after the second section.
TEST_F(TrialBalance, AcmeReportForEachChoiceOfOptions) {
  struct Section {
    std::string debit, credit, difference;
    bool differenceUnderCredit;
  };
  struct Case {
    std::string name, keys;
    bool expanded, skeleton;
    // Cash in Bank, Petty Cash (empty: not printed) and Rental Income.
    std::string cash, pettyCash, rent;
    Section first, second;
  };
  // clang-format off
  const Case cases[] = {
      {"without zero balances", answers("N", "N", "N", "N"), false, false,
       "1,000.00", "", "400.00", {"1,000.00", "900.00", "100.00", true}, {"400.00", "400.00", "0.00", false}},
      // 0.004 prints as 0.00 in the debit column and adds nothing.
      {"with zero balances", answers("N", "N", "Y", "N"), false, false,
       "1,000.00", "0.00", "400.00", {"1,000.00", "900.00", "100.00", true}, {"400.00", "400.00", "0.00", false}},
      {"with current transactions", answers("N", "N", "N", "Y"), false, false,
       "1,050.00", "25.00", "420.00", {"1,075.00", "900.00", "175.00", true}, {"400.00", "420.00", "20.00", false}},
      {"expanded", answers("Y", "N", "N", "N"), true, false,
       "1,000.00", "", "400.00", {"1,000.00", "900.00", "100.00", true}, {"400.00", "400.00", "0.00", false}},
      // No amounts, no difference line; the current-transactions prompt is
      // not asked and they are left out: Petty Cash stays at 0.004.
      {"expanded skeleton", answers("Y", "Y", "N", ""), true, true, "", "", "", {}, {}},
  };
  // clang-format on
  load("acme", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = run(c.keys + toDisk("TB"));
    ASSERT_EQ(r.status, 0) << r.err;

    const auto amount = [&](const std::string& text) { return c.skeleton ? "" : text; };
    const auto closeSection = [&](Report& report, const Section& s) {
      report.emptyEntries(c.expanded);
      if (c.skeleton) {
        report.line("**Total");
        return;
      }
      report.line(totals(s.debit, s.credit))
          .line(s.differenceUnderCredit ? differenceUnderCredit(s.difference)
                                        : differenceUnderDebit(s.difference));
    };
    Report expected;
    expected.page(1).entry(account("1010-0000 Cash in Bank", c.cash, ""), c.expanded);
    if (!c.pettyCash.empty())
      expected.entry(account("1020-0000 Petty Cash", c.pettyCash, ""), c.expanded);
    expected.entry(account("2010-0000 Accounts Payable", "", amount("125.50")), c.expanded)
        .entry(account("3010-0000 Retained Earnings", "", amount("774.50")), c.expanded);
    closeSection(expected, c.first);
    expected.page(2)
        .entry(account("4010-0000 Rental Income", "", c.rent), c.expanded)
        .entry(account("5010-0000 Repairs and Maintenanc", amount("400.00"), ""), c.expanded);
    closeSection(expected, c.second);
    expected.end();
    EXPECT_TRUE(sameReport(diskReport("TB"), expected.text()));
  }
}

// Type 21 is reported with amount 1 like the balance-sheet types, types 10
// and 22 with amount 2 like the income types, each with its current
// transactions added; the type 25 distribution record (a percentage in
// amount 1) is no account and is passed over.
TEST_F(TrialBalance, PostingTypesTakeTheirAmountAndOtherTypesAreSkipped) {
  load("types", true);
  const RunResult r = run(answers("N", "N", "N", "Y") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1)
      .entry(account("1500-0000 Accumulated Depreciati", "", "60.00"))
      .emptyEntries()
      .line(totals("0.00", "60.00"))
      .line(differenceUnderDebit("60.00"))
      .page(2)
      .entry(account("6010-0000 Interest Expense", "15.00", ""))
      .entry(account("6020-0000 Cost of Sales Adjustme", "35.00", ""))
      .emptyEntries()
      .line(totals("50.00", "0.00"))
      .line(differenceUnderCredit("50.00"))
      .end();
  EXPECT_TRUE(sameReport(diskReport("TB"), expected.text()));
}

// A chart with one type 20 record: the first section closes; the income
// account after it prints on a new page without totals, then the end.
TEST_F(TrialBalance, ChartWithOneSectionEndStopsAtTheEndOfTheChart) {
  load("one-section");
  const RunResult r = run(answers("N", "N", "N", "N") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "gl run: trial-balance: Report to disk file: " +
                       std::filesystem::absolute(books_.home() / "ACME" / "TB.OUT").string() +
                       "\n");

  EXPECT_TRUE(sameReport(diskReport("TB"), oneSectionReport()));
}

// Twenty-four accounts of 10.00 on 60-line printer pages: 23 fit on the
// first page (11 heading lines + 23 x 2 = 57); the 24th starts page 2.
// After the section a new page starts; the chart ends there.
Report longChartReport() {
  Report expected;
  expected.page(1);
  for (int i = 1; i <= 24; ++i) {
    if (i == 24) expected.page(2);
    expected.entry(
        account(std::to_string(1000 + i) + "-0000 Account " + std::to_string(i), "10.00", ""));
  }
  expected.emptyEntries()
      .line(totals("240.00", "0.00"))
      .line(differenceUnderCredit("240.00"))
      .page(3)
      .end();
  return expected;
}

// Each printer, all of the default type, spools to its own file in the
// data home: spool/printerN.txt.
TEST_F(TrialBalance, PrinterPagesHoldSixtyLinesOnEachPrintersOwnOutput) {
  load("long");
  for (const std::string printer : {"1", "2", "3"}) {
    SCOPED_TRACE("printer " + printer);
    const RunResult r = run(answers("N", "N", "N", "N") + printer + "<F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::filesystem::path spool = books_.home() / "spool" / ("printer" + printer + ".txt");
    EXPECT_TRUE(sameReport(readFile(spool), longChartReport().text()));
    // gl run says where the report went.
    EXPECT_EQ(r.err, "gl run: trial-balance: Report to printer " + printer + ": " +
                         std::filesystem::absolute(spool).string() + "\n");
  }
}

// Expanded, six accounts (4 lines each) and seven empty entry lines (3 each)
// bring the count to 11 + 24 + 21 = 56, past 55: the eighth empty entry line
// starts page 2.
TEST_F(TrialBalance, PageBreaksWhenTheCountHasPassedFiftyFive) {
  load("six");
  const RunResult r = run(answers("Y", "N", "N", "N") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1);
  for (int i = 1; i <= 6; ++i)
    expected.entry(
        account(std::to_string(1000 + i) + "-0000 Account " + std::to_string(i), "10.00", ""),
        true);
  for (int i = 1; i <= 10; ++i) {
    if (i == 8) expected.page(2);
    expected.emptyEntryLine(true);
  }
  expected.line(totals("60.00", "0.00")).line(differenceUnderCredit("60.00")).page(3).end();
  EXPECT_TRUE(sameReport(diskReport("TB"), expected.text()));
}

// The keyboard is looked at before every chart record and at every page
// start: before record 1, at page 1, before records 2 to 24, at page 2.
// Keys for those looks that are not Esc are passed over.
std::string passOver(int looks) {
  std::string keys;
  for (int i = 0; i < looks; ++i) keys += "<Poll>x";
  return keys;
}

// Esc while printing aborts: the abort line and a form feed end the file,
// the session's aborted flag is set, and the program is back at its first
// prompt, where a second report runs from fresh state.
TEST_F(TrialBalance, EscapeWhilePrintingAbortsAndReturnsToTheFirstPrompt) {
  Report beforeRecord2;
  beforeRecord2.page(1).entry(account("1001-0000 Account 1", "10.00", ""));
  Report beforeRecord4 = beforeRecord2;
  beforeRecord4.entry(account("1002-0000 Account 2", "10.00", ""))
      .entry(account("1003-0000 Account 3", "10.00", ""));
  Report beforePage2;
  beforePage2.page(1);
  for (int i = 1; i <= 23; ++i)
    beforePage2.entry(
        account(std::to_string(1000 + i) + "-0000 Account " + std::to_string(i), "10.00", ""));
  struct Case {
    std::string name, keys;
    Report printed;
  } cases[] = {
      {"at the fifth look, before record 4", passOver(4) + "<Poll><Esc>", beforeRecord4},
      {"at the 26th look, the start of page 2", passOver(25) + "<Poll><Esc>", beforePage2},
      // The pause key waits for a key; Esc then stops the run.
      {"during a pause before record 2", passOver(2) + "<Pause><Esc>", beforeRecord2},
  };

  load("long");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = run(answers("N", "N", "N", "N") + toDisk("TB") + c.keys +
                            answers("N", "N", "N", "N") + toDisk("TB2"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the report was aborted"), std::string::npos) << r.err;
    EXPECT_TRUE(sameReport(diskReport("TB"), c.printed.text() + "** PRINTING ABORTED **\r\n\f"));
    EXPECT_TRUE(sameReport(diskReport("TB2"), longChartReport().text()));
  }
}

// A pause at a record ends with any other key, and the report goes on.
TEST_F(TrialBalance, PauseWhilePrintingContinuesWithAnyKey) {
  load("long");
  const RunResult r = run(answers("N", "N", "N", "N") + toDisk("TB") + passOver(2) + "<Pause>q");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(sameReport(diskReport("TB"), longChartReport().text()));
}

// A report that ends normally leaves the aborted flag alone.
TEST_F(TrialBalance, NormalEndDoesNotMarkTheReportAborted) {
  load("long");
  const RunResult r = run(answers("N", "N", "N", "N") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("aborted"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gl::test::tb
