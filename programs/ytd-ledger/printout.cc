// The printing steps of the ledger: page heading, account header, journal
// line, month, account and general-account totals and the closing totals,
// with the running sums behind them and the page breaks before each block.
#include <cmath>

#include "ledgerlib/files/encoding.h"
#include "programs/ytd-ledger/ytd_ledger.h"

namespace gl::ytdledger {
namespace {

void print(YtdLedger& y, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) y.report->line(l);
}

// A new page before a block when the page already holds more than the page
// length less `reserve` lines.
void newPageIfPast(YtdLedger& y, int reserve) {
  y.report->room(reserve);
}

// Positive amounts are debits; the others count, taken positive, as credits.
void addSigned(double amount, double& debits, double& credits) {
  if (amount > 0)
    debits += amount;
  else
    credits += std::fabs(amount);
}

double accountBalance(const YtdLedger& y) {
  return y.beginningBalance - y.sums.accountCredits + y.sums.accountDebits;
}

}  // namespace

void pageHeading(YtdLedger& y, PagedReport& r) {
  Framework& fw = y.fw;
  const HeadingTexts texts{fw.sessionDate, fw.companyCode, y.companyLine, y.dateLine};
  for (const std::string& l : headingLines(texts, r.pageNumber(), reportTime(fw))) r.line(l);
}

void firstPage(YtdLedger& y) {
  PagedReport& r = *y.report;
  if (y.firstPageDone) {
    r.lookForEscape();
    if (r.onScreen())
      pauseBetweenScreenPages(y.fw);
    else
      r.formFeed();
  }
  r.newPage();
  y.firstPageDone = true;
}

void accountHeader(YtdLedger& y, const files::ChartRecord& account) {
  y.monthStarted = false;
  newPageIfPast(y, 5);
  print(y,
        accountHeaderLines(account.account, account.sub, account.description, y.beginningBalance));
  addSigned(y.beginningBalance, y.sums.beginningDebits, y.sums.beginningCredits);
}

void transactionLine(YtdLedger& y, const files::JournalHistory& record) {
  newPageIfPast(y, 5);
  const std::string month = monthOf(record.date);
  if (!y.monthStarted) {
    y.monthStarted = true;
    y.currentMonth = month;
  } else if (month != y.currentMonth) {
    monthTotal(y, month);
  }
  Sums& s = y.sums;
  const double amount = record.amount;
  if (amount > 0) {
    s.accountDebits += amount;
    s.monthDebits += amount;
    s.totalDebits += amount;
  } else {
    s.accountCredits += std::fabs(amount);
    s.monthCredits += std::fabs(amount);
    s.totalCredits += std::fabs(amount);
  }
  y.line.clear();
  appendJournalLine(y.line, record);
  y.report->line(y.line);
}

void monthTotal(YtdLedger& y, const std::string& nextMonth) {
  newPageIfPast(y, 5);
  Sums& s = y.sums;
  print(y, monthTotalLines(static_cast<int>(numericValue(y.currentMonth)), s.monthDebits,
                           s.monthCredits, accountBalance(y)));
  s.monthDebits = 0;
  s.monthCredits = 0;
  y.currentMonth = nextMonth;
}

void accountTotal(YtdLedger& y) {
  newPageIfPast(y, 6);
  Sums& s = y.sums;
  // The last month's total, unless its sums are both zero (an account
  // without journal lines has none).
  if (std::fabs(s.monthDebits) > 0.005 || std::fabs(s.monthCredits) > 0.005) monthTotal(y, {});
  const double balance = accountBalance(y);
  s.groupBalance += balance;
  print(y, accountTotalLines(s.accountDebits, s.accountCredits, balance));
  addSigned(balance, s.endingDebits, s.endingCredits);
  s.typeTotals[static_cast<std::size_t>(y.accountType)] += s.accountDebits - s.accountCredits;
  s.groupDebits += s.accountDebits;
  s.groupCredits += s.accountCredits;
  s.accountDebits = s.accountCredits = 0;
  s.monthDebits = s.monthCredits = 0;
}

void groupTotal(YtdLedger& y, const files::ChartRecord* next) {
  newPageIfPast(y, 5);
  Sums& s = y.sums;
  print(y, groupTotalLines(s.groupDebits, s.groupCredits, s.groupBalance));
  if (next) {
    y.previousGeneral = next->account;
    y.previousSub = next->sub;
  }
  s.groupDebits = s.groupCredits = s.groupBalance = 0;
}

void ledgerTotals(YtdLedger& y) {
  if (std::fabs(numericValue(y.previousSub)) > 0.005) groupTotal(y, nullptr);
  y.report->newPage();  // the totals start a page of their own
  const Sums& s = y.sums;
  const auto& t = s.typeTotals;
  LedgerTotals totals;
  totals.totalDebits = s.totalDebits;
  totals.totalCredits = s.totalCredits;
  totals.assets = t[1] + t[2] + t[3];
  totals.liabilities = t[4] + t[5];
  totals.equity = t[6];
  totals.income = t[8];
  totals.expense = t[9] + t[10];
  totals.beginningDebits = s.beginningDebits;
  totals.beginningCredits = s.beginningCredits;
  totals.endingDebits = s.endingDebits;
  totals.endingCredits = s.endingCredits;
  print(y, ledgerTotalLines(totals));
  if (!y.report->onScreen()) y.report->formFeed();
}

}  // namespace gl::ytdledger
