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
  if (escapePendingAtPageStart(y.fw)) throw Aborted{};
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

// Step 23: a report on the screen stays in sight until Enter.
void pressEnterToContinue(Framework& fw) {
  if (fw.report.outputKind != 2) return;
  writeDirect(fw, std::string(80, ' '), 25, 1, attribute(0, 7));
  writeDirect(fw, "Press <ENTER> to continue.", 25, 28, attribute(0, 7));
  while (getKey(fw) != std::string(1, fw.enterKey)) {
  }
}

void startRun(YtdLedger& y) {
  y.sums = Sums{};
  y.lineCount = 0;
  y.pageNumber = 0;
  y.previousGeneral = y.previousSub = "    ";
  y.monthStarted = false;
}

}  // namespace

void runLedger(YtdLedger& y) {
  Framework& fw = y.fw;
  startRun(y);
  try {
    pageHeader(y);
    auto chart = scan<files::ChartRecord>(fw, chartSlot, 0);
    if (!chart.next()) {
      reportLine(fw, "No Chart of Account Records");
      pressEnterToContinue(fw);
      exitToMenu(fw);
    }
    do {
      const files::ChartRecord& account = chart.record();
      if (account.key() > y.selection.toKey) break;  // no later account can qualify
      takeAccount(y, account);
    } while (chart.next());
    ledgerTotals(y);
  } catch (const Aborted&) {
    fw.msg.lastKey = std::string(1, fw.escapeKey);
    finishReport(fw);
    return;
  }
  pressEnterToContinue(fw);
  exitToMenu(fw);
}

}  // namespace gl::ytdledger
