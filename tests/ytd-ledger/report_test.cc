// The year-to-date ledger end to end: whole report files compared with the
// text the report layout gives, worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/report_text.h"
#include "tests/support/screen_text.h"
#include "tests/ytd-ledger/acme_accounts.h"
#include "tests/ytd-ledger/expected_report.h"
#include "tests/ytd-ledger/ytd_ledger_run.h"

namespace gl::test::ytd {
namespace {

// The fixture company "acme", all accounts, zero balances without activity
// left out:
// - 1000 (a title, type 11), 3900 and 9990 (type 20) are no accounts;
// - 1010 opens with its beginning-balance record "BEG" of 1,000.00 and has
//   lines in January and February: a month total for each;
// - 1020 (0.004) and 6000 (0.009 year to date) are under one cent and have
//   no journal lines: left out; 4010-0000 (zero) likewise;
// - 1030 is zero but has lines, a zero amount among them (a credit);
// - 1200 (type 21, counted as an asset) has no beginning-balance record;
// - 2010's "BEG" record is not its first: an ordinary line;
// - 2500 has only its "Begin" record: header and total, no month total;
// - 4010-0001 and 4010-0002 are sub-accounts: their general total comes
//   when 5010 starts; 4010-0002's journal line starts page 3 below its
//   header on page 2;
// - 5020 (type 22) counts as an expense;
// - 9999-9999, after the closing type 20 record, is reported like any other
//   account, also with its line the last of the history; a sub-account,
//   it closes with its general total;
// - the journal line of 0500, which is not in the chart, is never read.
// Page 1 holds 62 lines: the count was 51 before 1200's total (not past
// 54), whose month total and total then add 11.
Report acmeAllAccounts() {
  Report r;
  r.page(1);
  acme::cashInBank(r);
  acme::savings(r);
  acme::prepaidInsurance(r);
  r.page(2);
  acme::accountsPayable(r)
      .account("2500", "0000", "Loan Payable", "(500.00)")
      .accountTotal("0.00", "0.00", "(500.00)");
  acme::rentNorth(r);
  acme::rentSouthHeader(r).page(3);
  acme::rentSouthLines(r)
      .groupTotal("0.00", "900.00", "(900.00)")
      .account("5010", "0000", "Repairs", "0.00")
      .debit("01/20/26", "Repairs", "CD", "C1", "200.00")
      .monthTotal("  January", "200.00", "0.00", "200.00")
      .accountTotal("200.00", "0.00", "200.00")
      .account("5020", "0000", "Loan Interest", "0.00")
      .debit("01/31/26", "Loan interest", "GJ", "L1", "50.00")
      .monthTotal("  January", "50.00", "0.00", "50.00")
      .accountTotal("50.00", "0.00", "50.00")
      .page(4)
      .account("9999", "9999", "Suspense", "0.00")
      .debit("12/31/26", "Suspense", "GJ", "S1", "25.00")
      .monthTotal(" December", "25.00", "0.00", "25.00")
      .accountTotal("25.00", "0.00", "25.00")
      .groupTotal("25.00", "0.00", "25.00")
      .page(5)
      // Debits 500 + 75 + 300 + 200 + 50 + 25; credits 200 + 150 + 75 + 0 +
      // 100 + 150 + 300 + 300 + 300. Assets: 1010 150, 1030 0, 1200 300;
      // liabilities 2010 -250, 2500 0; income -900; expenses 200 + 50 + 25.
      // Beginning: 1,000.00 Dr; 500.00 Cr (2500, and the zeros). Ending:
      // 1,150 + 300 + 200 + 50 + 25 Dr; 250 + 500 + 600 + 300 Cr (and
      // 1030's 0).
      .totals({"1,150.00", "1,575.00", "-425.00", "450.00", "250.00", "0.00", "900.00", "275.00",
               "1,000.00", "500.00", "500.00", "1,725.00", "1,650.00", "75.00"})
      .formFeed();
  return r;
}

TEST_F(YtdLedger, AllAccountsWithoutZeroBalances) {
  load("acme");
  const RunResult r = run(allAccounts("N") + toDisk("YTD"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(sameReport(diskReport("YTD"), acmeAllAccounts().text()));
}

// A range from 1020 to 2010 with zero balances: the FROM key is 10200000,
// the TO key 20109999. 1020 prints with a beginning balance of 0.00 and
// zero totals (its 0.004 in the chart is no journal amount); 1010 is before
// the range and the report stops at 2500, beyond it.
TEST_F(YtdLedger, RangeWithZeroBalances) {
  load("acme");
  const RunResult r = run(accountRange("1020", "2010", "Y") + toDisk("YTD"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1)
      .account("1020", "0000", "Petty Cash", "0.00")
      .accountTotal("0.00", "0.00", "0.00");
  acme::savings(expected);
  acme::prepaidInsurance(expected);
  acme::accountsPayable(expected)
      .page(2)
      .totals({"375.00", "325.00", "50.00", "300.00", "250.00", "0.00", "0.00", "0.00", "0.00",
               "0.00", "0.00", "300.00", "250.00", "50.00"})
      .formFeed();
  EXPECT_TRUE(sameReport(diskReport("YTD"), expected.text()));
}

// The last account printed is a sub-account: its general total comes
// before the ledger totals, also when the range ends there. A range that
// selects no account gives the first heading and the totals, all zero, on
// page 2.
TEST_F(YtdLedger, RangeEndingOnASubAccountAndEmptyRange) {
  load("acme");
  RunResult r = run(accountRange("4010", "4010", "N") + toDisk("YTD"));
  ASSERT_EQ(r.status, 0) << r.err;
  Report expected;
  expected.page(1);
  acme::rentNorth(expected);
  acme::rentSouthHeader(expected);
  acme::rentSouthLines(expected)
      .groupTotal("0.00", "900.00", "(900.00)")
      .page(2)
      .totals({"0.00", "900.00", "-900.00", "0.00", "0.00", "0.00", "900.00", "0.00", "0.00",
               "0.00", "0.00", "0.00", "900.00", "-900.00"})
      .formFeed();
  EXPECT_TRUE(sameReport(diskReport("YTD"), expected.text()));

  r = run(accountRange("7000", "8000", "Y") + toDisk("EMPTY"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string zero = "0.00";
  Report empty;
  empty.page(1)
      .page(2)
      .totals({zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero})
      .formFeed();
  EXPECT_TRUE(sameReport(diskReport("EMPTY"), empty.text()));
}

// Page breaks by the line count: 1010's 44 January lines bring the count to
// 55, not past 55 but past 54, so its month total and account total start
// page 2. 1020 starts on page 2 at 22 lines; its 35th line would be the
// 57th: page 3.
TEST_F(YtdLedger, PageBreaksInsideAnAccountAndBeforeItsTotal) {
  load("long");
  const RunResult r = run(allAccounts("N", "") + toDisk("YTD"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected("");
  expected.page(1).account("1010", "0000", "Cash in Bank", "100.00");
  for (int n = 1; n <= 44; ++n) {
    char date[16];
    std::snprintf(date, sizeof date, "01/%02d/26", (n + 1) / 2);
    expected.debit(date, "Deposit " + std::to_string(n), "CR", 'D' + std::to_string(n), "1.00");
  }
  expected.page(2)
      .monthTotal("  January", "44.00", "0.00", "144.00")
      .accountTotal("44.00", "0.00", "144.00")
      .account("1020", "0000", "Petty Cash", "0.00");
  for (int n = 1; n <= 50; ++n) {
    if (n == 35) expected.page(3);
    char date[16];
    std::snprintf(date, sizeof date, "02/%02d/26", (n + 1) / 2);
    expected.credit(date, "Payment " + std::to_string(n), "CD", 'P' + std::to_string(n), "2.00");
  }
  expected.monthTotal(" February", "0.00", "100.00", "(100.00)")
      .accountTotal("0.00", "100.00", "(100.00)")
      .page(4)
      .totals({"44.00", "100.00", "-56.00", "56.00", "0.00", "0.00", "0.00", "0.00", "100.00",
               "0.00", "100.00", "144.00", "100.00", "44.00"})
      .formFeed();
  EXPECT_TRUE(sameReport(diskReport("YTD"), expected.text()));
}

// A printer gets the same pages: the first without a form feed before it.
TEST_F(YtdLedger, PrinterGetsTheReport) {
  load("acme");
  const RunResult r = run(allAccounts("N") + "<F10>");
  ASSERT_EQ(r.status, 0) << r.err;
  // Printer 1 spools to spool/printer1.txt in the data home by default.
  EXPECT_TRUE(
      sameReport(readFile(books_.home() / "spool" / "printer1.txt"), acmeAllAccounts().text()));
}

// An empty chart: the heading, the one line, and the end; no totals.
TEST_F(YtdLedger, EmptyChart) {
  const RunResult r = run(allAccounts("N") + toDisk("YTD"));
  ASSERT_EQ(r.status, 0) << r.err;
  Report expected;
  expected.page(1).line("No Chart of Account Records");
  EXPECT_TRUE(sameReport(diskReport("YTD"), expected.text()));
}

}  // namespace
}  // namespace gl::test::ytd
