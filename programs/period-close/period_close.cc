// The main sequence of the period close: permission, the journal's check,
// confirmation, then the accounts, the journal lines, the year and the
// company's period in one transaction, and the end screen.
#include "programs/period-close/period_close.h"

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

namespace gl::periodclose {
namespace {

std::string shownDate(std::string_view mmddyy) {
  return std::string(mmddyy.substr(0, 2)) + "/" + std::string(mmddyy.substr(2, 2)) + "/" +
         std::string(mmddyy.substr(4, 2));
}

// A line of the prior-period or prior-year journal: the prior period update
// posts it.
bool lateJournal(const PeriodClose& pc, std::string_view journal) {
  return journal == priorYearJournal || journal == pc.company.priorPeriodJournal;
}

// Sets period `period` of the history record of the account in `slot`,
// creating the record when there is none.
void setHistory(PeriodClose& pc, int slot, const std::string& accountKey, int period,
                double figure) {
  files::HistoryRecord history = readHistory(pc.fw, slot, accountKey);
  history.period[static_cast<std::size_t>(period - 1)] = figure;
  pc.change.expectDone(slot, writeHistory(pc.fw, slot, history));
}

// Writes the five amounts into the chart record in its buffer; the other
// bytes stay as read.
void putAmounts(std::string& record, const std::array<double, 5>& amount) {
  for (int n = 1; n <= 5; ++n)
    files::putReal(files::chartLayout().field("amount" + std::to_string(n)), record,
                   amount[static_cast<std::size_t>(n - 1)]);
}

// Every record of the file in `slot` erased.
void eraseAll(PeriodClose& pc, int slot) {
  auto records = scan<std::string>(pc.fw, slot, 0);
  while (records.next()) pc.change.expectDone(slot, records.erase());
}

}  // namespace

void mainPart(Framework& fw) {
  PeriodClose pc(fw);
  readCompany(pc);
  checkPermission(pc);
  openFiles(pc);
  readJournal(pc);
  checkJournal(pc);
  confirmClose(pc);

  // One program at a time records into, checks or posts the company's
  // journal; the lock comes before the transaction, as waiting for it must
  // not hold the files. The progress line follows, so that no waiting
  // screen stays under it.
  PostingLock lock(fw);
  if (!lock.held()) exitToMenu(fw);
  showProgressLine(pc);
  pc.change.begin(journalSlot);
  // The permission and the journal again, now that no other program can
  // change the books: entries recorded since the first look are not checked.
  readCompany(pc);
  checkPermission(pc);
  readJournal(pc);
  checkJournal(pc);
  closeAccounts(pc);
  moveJournalLines(pc);
  if (closesYear(pc.currentPeriod)) closeYear(pc);
  moveCompany(pc);
  pc.change.commit();

  showComplete(pc);
  exitToMenu(fw);
}

void readCompany(PeriodClose& pc) {
  Framework& fw = pc.fw;
  if (!fw.data.files[companySlot].controlBlock)
    openDataFile(fw, companySlot, files::companyLayout());
  // The close cannot go on without the company's period, dates and options.
  pc.company = requireCompanyRecord(fw, companySlot);
  pc.keepPeriodHistory = pc.company.option(3);
  pc.keepJournalHistory = pc.company.option(4);
  pc.currentPeriod = static_cast<int>(numericValue(pc.company.period));
  pc.lastDate = toSortableDate(pc.company.currentDate);
}

void checkPermission(PeriodClose& pc) {
  const files::CompanyRecord& company = pc.company;
  // Posting preparation has checked the period and the dates.
  const bool usable = pc.currentPeriod >= 1 && pc.currentPeriod <= 13 &&
                      checkDate(company.currentDate).empty() &&
                      checkDate(company.fiscalYearEnd).empty();
  if (company.status == '5' && usable) return;
  pc.change.refuse(company.status == '1'
                       ? "Must Complete Posting Preparation Report Before Closing."
                       : "Error in Closing - Check Current Status.");
}

void openFiles(PeriodClose& pc) {
  Framework& fw = pc.fw;
  openDataFile(fw, journalSlot, files::journalTransactionLayout());
  openDataFile(fw, chartSlot, files::chartLayout());
  if (pc.keepPeriodHistory) {
    openDataFile(fw, currentSlot, files::historyLayout("CHARTHST"));
    openDataFile(fw, lastYearSlot, files::historyLayout("LASTYEAR"));
  }
  if (pc.keepJournalHistory) openDataFile(fw, historySlot, files::journalHistoryLayout());
}

void readJournal(PeriodClose& pc) {
  Framework& fw = pc.fw;
  JournalContents contents;
  for (const files::JournalTransaction& t :
       scan<files::JournalTransaction>(fw, journalSlot, files::jourtranKey::sequence)) {
    if (lateJournal(pc, t.journal)) {
      ++contents.lateLines;
      continue;
    }
    // Lines dated after the period date belong to a later period.
    if (t.date > pc.lastDate) continue;
    ++contents.lines;
    const std::string accountKey = t.accountKey();
    if (callRecordManager(fw, chartSlot, op::getEqual, accountKey, 0) != status::ok ||
        !files::decodeChart(pc.change.buffer(chartSlot)).postingType()) {
      ++contents.invalidAccountLines;
      continue;
    }
    contents.activity[accountKey].add(t.amount);
  }
  pc.journal = std::move(contents);
}

void checkJournal(PeriodClose& pc) {
  if (pc.journal.lateLines > 0)
    pc.change.refuse("Prior Period Entries Remain - Run the Prior Period Update First.");
  if (pc.journal.invalidAccountLines > 0)
    pc.change.refuse("Entries on Invalid Accounts - Run the Posting Preparation First.");
}

void confirmClose(PeriodClose& pc) {
  Framework& fw = pc.fw;
  const std::string closing =
      closesYear(pc.currentPeriod) ? "CLOSE the period and the year" : "CLOSE the period";
  const std::string question = "Type 'CLOSE' and press <ENTER> to " + closing + " ending " +
                               shownDate(pc.company.currentDate) + ".";
  const bool typed = askForWord(fw, "CLOSE", 17, [&] {
    fw.msg.title = true;
    showMessageAt(fw, question, 13, 0);
    showMessageAt(fw, "Press <Esc> to return to Menu.", 15, 0);
    showBackupWarning(fw);
  });
  if (typed) return;
  fw.msg.title = true;
  showMessageAt(fw, "Canceling 'CLOSE' - Returning to Menu.", 13, 0);
  exitToMenu(fw);
}

void showProgressLine(PeriodClose& pc) {
  pc.fw.msg.title = true;
  showMessageAt(pc.fw, "Closing Account No. :          ", 13, 0);
  refreshScreen(pc.fw);
}

void closeAccounts(PeriodClose& pc) {
  Framework& fw = pc.fw;
  static const Activity none;
  auto chart = scan<files::ChartRecord>(fw, chartSlot, 0);
  while (chart.next()) {
    const files::ChartRecord& account = chart.record();
    if (!account.balanceSheetAccount() && !account.incomeAccount()) continue;
    const std::string key = account.key();
    showMessageAt(fw, files::accountText(key), 13, 51);
    refreshScreen(fw);
    const auto found = pc.journal.activity.find(key);
    const ClosedAmounts closed = closeMonth(
        account.type, account.amount, found == pc.journal.activity.end() ? none : found->second);
    if (account.incomeAccount()) pc.netIncome += closed.amount[1];
    std::string record = chart.image();
    putAmounts(record, closed.amount);
    pc.change.expectDone(chartSlot, chart.update(record));
    if (pc.keepPeriodHistory)
      setHistory(pc, currentSlot, key, pc.currentPeriod, closed.periodFigure);
  }
}

void moveJournalLines(PeriodClose& pc) {
  auto lines = scan<files::JournalTransaction>(pc.fw, journalSlot, files::jourtranKey::sequence);
  while (lines.next()) {
    const files::JournalTransaction& t = lines.record();
    if (t.date > pc.lastDate) continue;
    if (pc.keepJournalHistory) {
      pc.change.buffer(historySlot) = files::historyFromTransaction(lines.image());
      pc.change.write(historySlot, op::insert, std::string(14, ' '));
    }
    pc.change.expectDone(journalSlot, lines.erase());
  }
}

void closeYear(PeriodClose& pc) {
  Framework& fw = pc.fw;
  // The year's history becomes last year's; this year's starts empty.
  if (pc.keepPeriodHistory) {
    eraseAll(pc, lastYearSlot);
    auto history = scan<std::string>(fw, currentSlot, 0);
    while (history.next()) {
      pc.change.buffer(lastYearSlot) = history.image();
      pc.change.write(lastYearSlot, op::insert);
      pc.change.expectDone(currentSlot, history.erase());
    }
  }

  // The year's net income goes to the retained earnings accounts.
  if (std::fabs(pc.netIncome) >= 0.005) {
    const std::vector<EarningsShare> shares =
        distributeEarnings(pc.netIncome, earningsTargets(fw, chartSlot, pc.company.type20Account));
    // Earnings that cannot be placed would leave the books out of balance:
    // the close is undone instead.
    if (shares.empty())
      pc.change.refuse("No Current Earnings Account to Take the Year's Earnings.");
    for (const EarningsShare& share : shares) {
      const std::string key = zeroPad(std::to_string(share.account), 4) + "0000";
      if (callRecordManager(fw, chartSlot, op::getEqual, key, 0) != status::ok)
        pc.change.refuse("Retained Earnings Referenced in Current Earnings is Not Found.");
      std::string& record = pc.change.buffer(chartSlot);
      const files::Field& balance = files::chartLayout().field("amount1");
      files::putReal(balance, record, files::getReal(balance, record) + share.amount);
      pc.change.write(chartSlot, op::update, key);
    }
  }

  // The new year's amounts.
  auto chart = scan<files::ChartRecord>(fw, chartSlot, 0);
  while (chart.next()) {
    const files::ChartRecord& account = chart.record();
    if (!account.balanceSheetAccount() && !account.incomeAccount()) continue;
    std::string record = chart.image();
    putAmounts(record, openYear(account.type, account.amount));
    pc.change.expectDone(chartSlot, chart.update(record));
  }

  // The journal history is the year's: the closed year's lines give way to
  // the new year's beginning balances, dated the closed year's end.
  if (pc.keepJournalHistory) {
    eraseAll(pc, historySlot);
    for (const files::ChartRecord& account : scan<files::ChartRecord>(fw, chartSlot, 0)) {
      if (!account.balanceSheetAccount() || std::fabs(account.amount[0]) < 0.005) continue;
      files::JournalHistory opening;
      opening.account = account.account;
      opening.sub = account.sub;
      opening.date = toSortableDate(pc.company.fiscalYearEnd);
      opening.journal = "GJ";
      opening.description = "Beginning balance";
      opening.reference = beginningBalanceReference;
      opening.amount = account.amount[0];
      pc.change.buffer(historySlot) = files::encodeJournalHistory(opening);
      pc.change.write(historySlot, op::insert, std::string(14, ' '));
    }
  }
}

void moveCompany(PeriodClose& pc) {
  Framework& fw = pc.fw;
  pc.next = nextPeriod(pc.currentPeriod, pc.company.fiscalYearEnd);
  pc.change.write(companySlot, op::getEqual, files::onerecKeyText);
  std::string& record = pc.change.buffer(companySlot);
  const files::Layout& layout = files::companyLayout();
  files::putText(layout.field("period"), record,
                 files::numberText(layout.field("period"), pc.next.period));
  files::putText(layout.field("current_date"), record, pc.next.currentDate);
  files::putText(layout.field("fiscal_year_end"), record, pc.next.fiscalYearEnd);
  // The new period's entries are to be checked before the next close.
  files::putText(layout.field("status"), record, "1");
  pc.change.write(companySlot, op::update, files::onerecKeyText);
  (void)fw;
}

void showComplete(PeriodClose& pc) {
  Framework& fw = pc.fw;
  fw.msg.title = true;
  showMessageAt(fw, "Period Close Complete.", 13, 0);
  showMessageAt(fw,
                std::to_string(pc.journal.lines) + (pc.journal.lines == 1 ? " Entry" : " Entries") +
                    " Posted. Period " + std::to_string(pc.next.period) + " Ends " +
                    shownDate(pc.next.currentDate) + ".",
                15, 0);
  pressEnterToContinue(fw, 20, 0);
}

}  // namespace gl::periodclose
