// Recording a session: every saved line becomes one JOURTRAN record with the
// next free entry sequence number and, with the checking interface on, a
// bank posting. Each line is one record-manager transaction, so a line is
// recorded whole (ledger line and bank posting) or not at all, whatever
// stops the program.
#include <string>

#include "checking.h"
#include "journal_entry.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"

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

void refuse(Framework& fw, const std::string& text) {
  fw.msg.text = text;
  fw.msg.centre = true;
  showMessage(fw);
  fw.msg.text = "Press <Enter> to continue.";
  fw.msg.row = 14;
  fw.msg.column = 0;
  fw.msg.inputLength = 1;
  showMessage(fw);
}

// Inserts the line's JOURTRAN record, moving past numbers already taken.
// Returns the insert's final status.
int insertTransaction(Framework& fw, const EntryLine& line, int& next) {
  files::JournalTransaction t;
  t.journal = line.journal;
  t.date = line.yymmdd();
  t.reference = line.reference;
  t.description = line.description;
  t.account = line.account;
  t.sub = line.sub;
  t.amount = signedAmount(line);
  for (;;) {
    t.sequence = next % sequenceNumbers;
    fw.data.files[slot::jourtran].recordBuffer = files::encodeJournalTransaction(t);
    const int st = callRecordManager(fw, slot::jourtran, op::insert, std::string(30, ' '), 0);
    ++next;
    if (st != status::duplicateKey) return st;
  }
}

void recordLine(JournalEntry& je, const EntryLine& line, int& next) {
  Framework& fw = je.fw;
  const std::optional<std::string> bank =
      je.checking ? bankAccountOf(je, line) : std::optional<std::string>();
  // The lock comes first: waiting for it must not hold the files.
  if (bank) lockBankAccount(je, *bank);
  callRecordManager(fw, slot::jourtran, op::beginTransaction);
  if (bank) postToBank(je, *bank, line);
  const int st = insertTransaction(fw, line, next);
  callRecordManager(fw, slot::jourtran,
                    st == status::ok ? op::endTransaction : op::abortTransaction);
  if (bank) unlockBankAccount(je, *bank);
}

}  // namespace

bool recordSession(JournalEntry& je) {
  Framework& fw = je.fw;
  const int free = sequenceNumbers - countJournalTransactions(fw);
  if (free < je.lineCount) {
    refuse(fw, "Only " + std::to_string(free) + " Entry Numbers Left - Cannot Post.");
    return false;
  }
  je.processingStatus = '1';
  int next = 1;
  if (callRecordManager(fw, slot::jourtran, op::getLast, std::string(30, ' '), 0) !=
      status::endOfFile)
    next = files::decodeJournalTransaction(fw.data.files[slot::jourtran].recordBuffer).sequence + 1;
  for (int number = 1; number <= je.lineCount; ++number) recordLine(je, readLine(je, number), next);
  return true;
}

}  // namespace gl::journal
