// The report run: the chart of accounts in account order up to the TO
// account, and for every account printed its records of the journal
// history (key 0: account, then date), the general-account totals between
// groups, the closing totals and the end of the report.
#include <cmath>

#include "ledgerlib/cursor.h"
#include "programs/ytd-ledger/ytd_ledger.h"

namespace gl::ytdledger {
namespace {

using JournalWalk = Cursor<files::JournalHistory>;

// The next journal record of the account, after a look at the keyboard
// for Esc.
void nextJournal(YtdLedger& y, JournalWalk& journal) {
  y.report->lookForEscape();
  journal.next();
}

// A new general account closes the group of the previous one, with its
// total when that group had sub-accounts.
void changeGroup(YtdLedger& y, const files::ChartRecord& account) {
  if (account.account == y.previousGeneral) {
    y.previousSub = account.sub;
    return;
  }
  if (std::fabs(numericValue(y.previousSub)) > 0.005) {
    groupTotal(y, &account);
    return;
  }
  y.previousGeneral = account.account;
  y.previousSub = account.sub;
  y.sums.groupDebits = y.sums.groupCredits = y.sums.groupBalance = 0;
}

// One account of the range: unless skipped, its header, its journal lines
// and its total.
void takeAccount(YtdLedger& y, const files::ChartRecord& account) {
  const std::string key = account.key();
  // The account's journal records in key order (account, then date), from
  // its earliest; the walk ends at the first record of a later account or
  // at the end of the history.
  JournalWalk journal = scan<files::JournalHistory>(y.fw, journalSlot, 0, key + "000000", key);
  bool looked = false;
  const auto hasJournal = [&] {
    looked = true;
    return journal.next();
  };
  if (judgeAccount(account, y.selection, hasJournal) != Verdict::print) return;
  changeGroup(y, account);
  if (!looked) journal.next();

  // Only the account's first record can be its beginning balance.
  const bool beginning = journal.onRecord() && isBeginningBalance(journal.record());
  y.beginningBalance = beginning ? journal.record().amount : 0;
  y.accountType = mappedType(account.type);
  accountHeader(y, account);
  if (beginning) nextJournal(y, journal);  // the beginning balance is used up
  while (journal.onRecord()) {
    transactionLine(y, journal.record());
    nextJournal(y, journal);
  }
  accountTotal(y);
}

// The end of the program; a report on the screen stays in sight until
// Enter.
[[noreturn]] void endProgram(YtdLedger& y) {
  if (y.report->onScreen()) closingPromptOnScreen(y.fw);
  exitToMenu(y.fw);
}

void startRun(YtdLedger& y) {
  y.sums = Sums{};
  y.previousGeneral = y.previousSub = "    ";
  y.monthStarted = false;
}

}  // namespace

void runLedger(YtdLedger& y) {
  Framework& fw = y.fw;
  PagedReport report(fw, [&](PagedReport& r) { pageHeading(y, r); });
  y.report = &report;
  startRun(y);
  try {
    firstPage(y);
    auto chart = scan<files::ChartRecord>(fw, chartSlot, 0);
    if (!chart.next()) {
      report.line("No Chart of Account Records");
      endProgram(y);
    }
    do {
      const files::ChartRecord& account = chart.record();
      if (account.key() > y.selection.toKey) break;  // no later account can qualify
      takeAccount(y, account);
    } while (chart.next());
    ledgerTotals(y);
  } catch (const ReportAborted&) {
    return;  // the output ends with the abort line; back to the first prompt
  }
  endProgram(y);
}

}  // namespace gl::ytdledger
