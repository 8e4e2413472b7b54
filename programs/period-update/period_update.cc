// The main sequence of the prior period update: permission, confirmation,
// the posting of both late journals and the earnings distribution in one
// transaction, and the end screen.
#include "programs/period-update/period_update.h"

#include <cmath>

#include "ledgerlib/company_access.h"
#include "ledgerlib/cursor.h"
#include "ledgerlib/earnings.h"
#include "ledgerlib/errors.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/numbers.h"
#include "ledgerlib/periods.h"
#include "ledgerlib/posting_lock.h"
#include "ledgerlib/screen.h"

namespace gl::periodupdate {
namespace {

bool postingPrepared(const files::CompanyRecord& company, std::string_view companyCode) {
  return companyCode.starts_with("P") || company.status == 'A' || company.status == '5';
}

// Adds to amount n (1-5) of the chart record in its buffer; the other bytes
// stay as read.
void addToAmount(std::string& record, int n, double amount) {
  const files::Field& field = files::chartLayout().field("amount" + std::to_string(n));
  files::putReal(field, record, files::getReal(field, record) + amount);
}

// Adds the amount to periods first to last of the history record of the
// account in `slot`, creating the record when there is none.
void addToHistory(PeriodUpdate& pu, int slot, const std::string& accountKey, int first, int last,
                  double amount) {
  files::HistoryRecord history = readHistory(pu.fw, slot, accountKey);
  for (int p = first; p <= last; ++p) history.period[static_cast<std::size_t>(p - 1)] += amount;
  pu.change.expectDone(slot, writeHistory(pu.fw, slot, history));
}

// Posts the JOURTRAN record the walk is on, or leaves it and counts why.
void postEntry(PeriodUpdate& pu, LateJournal journal, Cursor<files::JournalTransaction>& entries) {
  Framework& fw = pu.fw;
  const files::JournalTransaction& t = entries.record();
  const std::string accountKey = t.accountKey();

  if (callRecordManager(fw, chartSlot, op::getEqual, accountKey, 0) != status::ok) {
    ++pu.left.missingAccount;
    return;
  }
  showMessageAt(fw, files::accountText(accountKey), 13, 50);
  refreshScreen(fw);
  const AccountKind kind = accountKind(files::decodeChart(pu.change.buffer(chartSlot)).type);
  if (kind == AccountKind::notPosted) {
    ++pu.left.notPostingAccount;
    return;
  }
  const std::optional<int> period = entryPeriod(pu.ends, pu.currentPeriod, journal, t.date);
  if (!period) {
    ++pu.left.outsidePeriods;
    return;
  }

  if (pu.keepJournalHistory) {
    pu.change.buffer(historySlot) = files::historyFromTransaction(entries.image());
    pu.change.write(historySlot, op::insert, std::string(14, ' '));
  }
  const Posting posting = postingOf(journal, kind, *period, pu.currentPeriod, t.amount);
  if (pu.keepPeriodHistory && posting.firstPeriod <= posting.lastPeriod)
    addToHistory(pu, journal == LateJournal::priorPeriod ? currentSlot : lastYearSlot, accountKey,
                 posting.firstPeriod, posting.lastPeriod, t.amount);
  if (posting.earnings) pu.priorYearEarnings += t.amount;

  std::string& chart = pu.change.buffer(chartSlot);
  for (int n = 1; n <= 5; ++n)
    if (posting.chart[static_cast<std::size_t>(n - 1)] != 0)
      addToAmount(chart, n, posting.chart[static_cast<std::size_t>(n - 1)]);
  pu.change.write(chartSlot, op::update, accountKey);
  pu.change.expectDone(journalSlot, entries.erase());
}

}  // namespace

void mainPart(Framework& fw) {
  PeriodUpdate pu(fw);
  readCompany(pu);
  checkPermission(pu);
  openFiles(pu);
  confirmUpdate(pu);
  pu.ends = buildPeriodEnds(pu.company.fiscalYearEnd);

  // One program at a time records into, checks or posts the company's
  // journal; the lock comes before the transaction, as waiting for it must
  // not hold the files. The progress line follows, so that no waiting
  // screen stays under it.
  PostingLock lock(fw);
  if (!lock.held()) exitToMenu(fw);
  showProgressLine(pu);
  pu.change.begin(journalSlot);
  // The permission again, now that no other program can change the books:
  // entries recorded since the first look have not been checked.
  pu.company.status = requireCompanyRecord(fw, companySlot).status;
  checkPermission(pu);
  postJournal(pu, LateJournal::priorPeriod);
  postJournal(pu, LateJournal::priorYear);
  distributePriorYearEarnings(pu);
  pu.change.commit();

  showComplete(pu);
  exitToMenu(fw);
}

void readCompany(PeriodUpdate& pu) {
  openDataFile(pu.fw, companySlot, files::companyLayout());
  // The update cannot go on without the company's period, dates and options.
  pu.company = requireCompanyRecord(pu.fw, companySlot);
  pu.keepPeriodHistory = pu.company.option(3);
  pu.keepJournalHistory = pu.company.option(4);
  const double period = numericValue(pu.company.period);
  pu.currentPeriod = period > 12 ? 12 : static_cast<int>(period);
}

void checkPermission(PeriodUpdate& pu) {
  if (postingPrepared(pu.company, pu.fw.companyCode)) return;
  pu.change.refuse(pu.company.status == '1'
                       ? "Must Complete Posting Preparation Report Before Update."
                       : "Error in Updating - Check Current Status.");
}

void openFiles(PeriodUpdate& pu) {
  Framework& fw = pu.fw;
  openDataFile(fw, journalSlot, files::journalTransactionLayout());
  openDataFile(fw, chartSlot, files::chartLayout());
  openDataFile(fw, lastYearSlot, files::historyLayout("LASTYEAR"));
  if (pu.keepPeriodHistory) openDataFile(fw, currentSlot, files::historyLayout("CHARTHST"));
  if (pu.keepJournalHistory) openDataFile(fw, historySlot, files::journalHistoryLayout());
}

void confirmUpdate(PeriodUpdate& pu) {
  Framework& fw = pu.fw;
  const bool typed = askForWord(fw, "UPDATE", 17, [&fw] {
    fw.msg.title = true;
    showMessageAt(fw, "Type 'UPDATE' and press <ENTER> to UPDATE prior period entries.", 13, 0);
    showMessageAt(fw, "Press <Esc> to return to Menu.", 15, 0);
    showBackupWarning(fw);
  });
  if (typed) return;
  fw.msg.title = true;
  showMessageAt(fw, "Canceling 'UPDATE' - Returning to Menu.", 13, 0);
  exitToMenu(fw);
}

void showProgressLine(PeriodUpdate& pu) {
  pu.fw.msg.title = true;
  showMessageAt(pu.fw, "Processing Account No. :          ", 13, 0);
  refreshScreen(pu.fw);
}

void postJournal(PeriodUpdate& pu, LateJournal journal) {
  const std::string code = journal == LateJournal::priorPeriod ? pu.company.priorPeriodJournal
                                                               : std::string(priorYearJournal);
  // Key 1 begins with the journal code; a deleted entry's walk goes on with
  // the one after it.
  auto entries = scan<files::JournalTransaction>(pu.fw, journalSlot, files::jourtranKey::journal,
                                                 code + "    ", code);
  while (entries.next()) postEntry(pu, journal, entries);
}

void distributePriorYearEarnings(PeriodUpdate& pu) {
  Framework& fw = pu.fw;
  if (std::fabs(pu.priorYearEarnings) < 0.005) return;
  const std::vector<EarningsShare> shares = distributeEarnings(
      pu.priorYearEarnings, earningsTargets(fw, chartSlot, pu.company.type20Account));
  // Earnings that cannot be placed would leave the books out of balance:
  // the update is undone instead.
  if (shares.empty())
    pu.change.refuse("No Current Earnings Account to Take the Prior Year Earnings.");
  for (const EarningsShare& share : shares) {
    const std::string key = zeroPad(std::to_string(share.account), 4) + "0000";
    if (callRecordManager(fw, chartSlot, op::getEqual, key, 0) != status::ok)
      pu.change.refuse("Retained Earnings Referenced in Current Earnings is Not Found.");
    addToAmount(pu.change.buffer(chartSlot), 1, share.amount);
    pu.change.write(chartSlot, op::update, key);
  }
}

void showComplete(PeriodUpdate& pu) {
  Framework& fw = pu.fw;
  fw.msg.title = true;
  showMessageAt(fw, "Prior Period Update Complete.", 13, 0);
  const EntriesLeft& left = pu.left;
  if (left.total() == 0) {
    showBeforeEnding(fw);
    return;
  }
  int row = 15;
  const auto line = [&](int count, std::string_view why) {
    if (count == 0) return;
    showMessageAt(fw,
                  std::to_string(count) + (count == 1 ? " Entry" : " Entries") +
                      " Left in Journal: " + std::string(why),
                  row++, 0);
  };
  line(left.missingAccount, "Account Not Found");
  line(left.notPostingAccount, "Not a Posting Account");
  line(left.outsidePeriods, "Dated Outside Their Periods");
  pressEnterToContinue(fw, 20, 0);
}

}  // namespace gl::periodupdate
