// The report run: the chart of accounts in account order up to the TO
// account, and for every account printed its records of the journal
// history (key 0: account, then date), the general-account totals between
// groups, the closing totals and the end of the report.
#include <cmath>

#include "programs/ytd-ledger/ytd_ledger.h"

namespace gl::ytdledger {
namespace {

// The journal record a get left in the slot's buffer becomes the record at
// hand; the end of the history (or any other answer) gives the sentinel.
void takeJournal(YtdLedger& y, int st) {
  if (st != status::ok) {
    y.journalKey = std::string(endOfJournal);
    return;
  }
  y.journal = files::decodeJournalHistory(y.fw.data.files[journalSlot].recordBuffer);
  y.journalKey = y.journal.account + y.journal.sub;
}

// The account's earliest journal record (its key followed by "000000").
// Returns true when it is the account's beginning-balance record, whose
// amount is then the beginning balance.
bool positionJournal(YtdLedger& y, const std::string& accountKey) {
  takeJournal(
      y, callRecordManager(y.fw, journalSlot, op::getGreaterOrEqual, accountKey + "000000", 0));
  const bool beginning = y.journalKey == accountKey && isBeginningBalance(y.journal);
  y.beginningBalance = beginning ? y.journal.amount : 0;
  return beginning;
}

// The next journal record, after a look at the keyboard for Esc.
void nextJournal(YtdLedger& y) {
  if (escapePendingAtPageStart(y.fw)) throw Aborted{};
  takeJournal(y, callRecordManager(y.fw, journalSlot, op::getNext, y.fw.data.keyBuffer, 0));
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
  bool positioned = false, beginning = false;
  const auto hasJournal = [&] {
    beginning = positionJournal(y, key);
    positioned = true;
    return y.journalKey == key;
  };
  if (judgeAccount(account, y.selection, hasJournal) != Verdict::print) return;
  changeGroup(y, account);
  if (!positioned) beginning = positionJournal(y, key);

  y.accountType = mappedType(account.type);
  accountHeader(y, account);
  if (beginning) nextJournal(y);  // the beginning balance is used up
  while (y.journalKey == key) {
    transactionLine(y);
    nextJournal(y);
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
    int st = callRecordManager(fw, chartSlot, op::getFirst, {}, 0);
    if (st == status::endOfFile) {
      reportLine(fw, "No Chart of Account Records");
      pressEnterToContinue(fw);
      exitToMenu(fw);
    }
    const std::string& record = fw.data.files[chartSlot].recordBuffer;
    while (st == status::ok) {
      // The journal look-ups reuse the key buffer; the chart walk keeps its own.
      const std::string chartPosition = fw.data.keyBuffer;
      const files::ChartRecord account = files::decodeChart(record);
      if (account.key() > y.selection.toKey) break;  // no later account can qualify
      takeAccount(y, account);
      st = callRecordManager(fw, chartSlot, op::getNext, chartPosition, 0);
    }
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
