// Recording a session: every saved line becomes one JOURTRAN record with the
// next free entry sequence number and, with the checking interface on, a
// bank posting. Each line is one record-manager transaction, so a line is
// recorded whole (ledger line and bank posting) or not at all, whatever
// stops the program. The first line's transaction also sets the company's
// processing status to "1": no line is ever in JOURTRAN while the status
// on file still allows posting without checking it.
#include <string>

#include "checking.h"
#include "journal_entry.h"
#include "ledgerlib/company_access.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/posting_lock.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/transaction.h"

namespace gl::journal {
namespace {

// Entry sequence numbers have four digits: JOURTRAN holds at most this many.
constexpr int sequenceNumbers = 10000;

int countJournalTransactions(Framework& fw) {
  int count = 0;
  for (int st = callRecordManager(fw, slot::jourtran, op::getFirst, std::string(30, ' '), 0);
       st == status::ok; st = callRecordManager(fw, slot::jourtran, op::getNext, {}, 0))
    ++count;
  return count;
}

// `text` centred on row 13, an optional second line below it, then the
// prompt.
void refuse(Framework& fw, const std::string& text, const std::string& more = {}) {
  fw.msg.text = text;
  fw.msg.centre = true;
  showMessage(fw);
  if (!more.empty()) showMessageAt(fw, more, 14, 0);
  pressEnterToContinue(fw, more.empty() ? 14 : 16, 0);
}

// Inserts the line's JOURTRAN record, moving past numbers already taken.
// Returns the insert's final status: 5 once every number has been tried
// (another user took the last free ones since they were counted).
int insertTransaction(Framework& fw, const EntryLine& line, int& next) {
  files::JournalTransaction t;
  t.journal = line.journal;
  t.date = line.yymmdd();
  t.reference = line.reference;
  t.description = line.description;
  t.account = line.account;
  t.sub = line.sub;
  t.amount = signedAmount(line);
  for (int tried = 0; tried < sequenceNumbers; ++tried) {
    t.sequence = next % sequenceNumbers;
    fw.data.files[slot::jourtran].recordBuffer = files::encodeJournalTransaction(t);
    const int st = callRecordManager(fw, slot::jourtran, op::insert, std::string(30, ' '), 0);
    ++next;
    if (st != status::duplicateKey) return st;
  }
  return status::duplicateKey;
}

void refuseNumbersLeft(Framework& fw, const std::string& more = {}) {
  const int free = sequenceNumbers - countJournalTransactions(fw);
  refuse(fw, "Only " + std::to_string(free) + " Entry Numbers Left - Cannot Post.", more);
}

// Sets the processing status on file to "1" (entries changed since the
// last posting preparation), inside the caller's transaction.
void markEntriesChanged(JournalEntry& je) {
  const auto company = readCompanyRecord(je.fw, slot::namegl);
  if (company && company->status != '1') writeProcessingStatus(je.fw, slot::namegl, '1');
}

// Records line `number` in its own transaction, which also counts it as
// recorded in the work file; the insert's status (0: the line was
// committed). `markStatus`: the transaction also sets the processing
// status on file.
int recordLine(JournalEntry& je, int number, int& next, bool markStatus) {
  const EntryLine line = readLine(je, number);
  Framework& fw = je.fw;
  const std::optional<std::string> bank =
      je.checking ? bankAccountOf(je, line) : std::optional<std::string>();
  // The lock comes first: waiting for it must not hold the files.
  std::optional<BankLock> lock;
  if (bank) lock.emplace(fw, *bank);
  Transaction transaction(fw, slot::jourtran);
  if (markStatus) markEntriesChanged(je);
  if (bank) postToBank(je, *bank, line);
  const int st = insertTransaction(fw, line, next);
  if (st == status::ok) {
    writeSession(je, je.lineCount, number);
    transaction.commit();
  } else {
    transaction.abort();
  }
  return st;
}

}  // namespace

void showRecording(Framework& fw) {
  fw.msg.title = true;
  fw.msg.text = "Recording Entry Session";
  fw.msg.centre = true;
  fw.msg.flash = true;
  showMessage(fw);
  refreshScreen(fw);
}

bool recordSession(JournalEntry& je) {
  Framework& fw = je.fw;
  // One program at a time records into, checks or posts the company's
  // journal: a session's lines go in together, and posting preparation
  // sees all of them or none.
  PostingLock lock(fw);
  if (!lock.held()) return false;
  if (lock.waited()) showRecording(fw);  // in the waiting screen's place
  if (sequenceNumbers - countJournalTransactions(fw) < je.lineCount) {
    refuseNumbersLeft(fw);
    return false;
  }
  je.processingStatus = '1';
  int next = 1;
  if (callRecordManager(fw, slot::jourtran, op::getLast, std::string(30, ' '), 0) !=
      status::endOfFile)
    next = files::decodeJournalTransaction(fw.data.files[slot::jourtran].recordBuffer).sequence + 1;
  bool statusOnFile = false;
  for (int number = 1; number <= je.lineCount; ++number) {
    const int st = recordLine(je, number, next, !statusOnFile);
    if (st == status::ok) statusOnFile = true;
    if (st != status::duplicateKey) continue;
    // The numbers ran out while recording. With nothing recorded the
    // session stays for the menu; with its first lines in, it is over (it
    // must not be recorded again), and the screen says how far it got.
    je.recorded = je.recorded || statusOnFile;
    if (number == 1) {
      refuseNumbersLeft(fw);
      return false;
    }
    refuseNumbersLeft(fw, "Lines 1 to " + std::to_string(number - 1) + " Recorded - Lines " +
                              std::to_string(number) + " to " + std::to_string(je.lineCount) +
                              " Not Recorded.");
    return true;
  }
  je.recorded = je.recorded || statusOnFile;
  return true;
}

}  // namespace gl::journal
