// The report run: the chart of accounts in account order up to the TO
// account and, walked beside it, the journal history (key 0: account, then
// date): for every account printed its records, the general-account totals
// between groups, the closing totals and the end of the report.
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

// The journal walk is on a record of the account.
bool ofAccount(const JournalWalk& journal, const std::string& accountKey) {
  return journal.onRecord() && journal.key().compare(0, accountKey.size(), accountKey) == 0;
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

// Brings the journal walk to the account's earliest record (the account
// followed by date "000000" or later), passing over the records of
// accounts not printed; true when the history holds a record of the
// account.
bool journalAt(JournalWalk& journal, const std::string& accountKey) {
  const std::string earliest = accountKey + "000000";
  while (journal.onRecord() && journal.key() < earliest) journal.next();
  return ofAccount(journal, accountKey);
}

// One account of the range: unless skipped, its header, its journal lines
// and its total.
void takeAccount(YtdLedger& y, const files::ChartRecord& account, JournalWalk& journal) {
  const std::string key = account.key();
  const auto hasJournal = [&] { return journalAt(journal, key); };
  if (judgeAccount(account, y.selection, hasJournal) != Verdict::print) return;
  changeGroup(y, account);
  journalAt(journal, key);

  // Only the account's first record can be its beginning balance.
  const bool beginning = ofAccount(journal, key) && isBeginningBalance(journal.record());
  y.beginningBalance = beginning ? journal.record().amount : 0;
  y.accountType = mappedType(account.type);
  accountHeader(y, account);
  if (beginning) nextJournal(y, journal);  // the beginning balance is used up
  while (ofAccount(journal, key)) {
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
    // The chart and the journal history are walked together, both in
    // account order; the history from the FROM account on.
    JournalWalk journal = scan<files::JournalHistory>(fw, journalSlot, 0, y.selection.fromKey);
    journal.next();
    do {
      const files::ChartRecord& account = chart.record();
      if (account.key() > y.selection.toKey) break;  // no later account can qualify
      takeAccount(y, account, journal);
    } while (chart.next());
    ledgerTotals(y);
  } catch (const ReportAborted&) {
    return;  // the output ends with the abort line; back to the first prompt
  }
  endProgram(y);
}

}  // namespace gl::ytdledger
