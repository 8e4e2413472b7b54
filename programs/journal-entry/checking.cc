/*
 * Carries the amount of a journal line over to a linked bank account. bankAccountOf looks the
 * account up by company, account and sub-account; postToBank then changes the balance and adds a
 * register record. Sign and deposit flag both come from isDeposit, so balance and register agree
 * on the direction.
 */
#include "checking.h"

#include "journal_entry.h"
#include "ledgerlib/files/checking.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"

namespace gl::journal {

bool isDeposit(const EntryLine& line) {
  return line.debit > 0.005;
}

double signedAmount(const EntryLine& line) {
  return isDeposit(line) ? line.debit : -line.credit;
}

std::optional<std::string> bankAccountOf(JournalEntry& je, const EntryLine& line) {
  const std::string key = files::checkingXrefKey(je.fw.companyCodeFull, line.account, line.sub);
  if (callRecordManager(je.fw, slot::chkxref, op::getEqual, key, 0) != status::ok)
    return std::nullopt;
  return files::decodeCheckingXref(je.fw.data.files[slot::chkxref].recordBuffer).bankAccount;
}

void postToBank(JournalEntry& je, std::string_view bankAccount, const EntryLine& line) {
  Framework& fw = je.fw;
  const double amount = signedAmount(line);
  // Without the bank account's record nothing is written, neither balance nor register.
  if (callRecordManager(fw, slot::chkacct, op::getEqual, bankAccount, 0) != status::ok) return;
  // A reference into the slot's buffer, so setting the balance edits the very record the update
  // passes on.
  std::string& account = fw.data.files[slot::chkacct].recordBuffer;
  files::setCheckingBalance(account, files::checkingBalance(account) + amount);
  callRecordManager(fw, slot::chkacct, op::update, bankAccount, 0);

  files::CheckingTransaction t;
  t.amount = amount;
  t.bankAccount = std::string(bankAccount);
  t.date = files::checkingDate(line.yymmdd());
  t.description = line.description + std::string(10, ' ');
  t.deposit = isDeposit(line);
  t.company = fw.companyCodeFull;
  // Only a duplicate key leads to a try with the next counter; any other status ends the loop.
  for (t.counter = 0; t.counter < INT16_MAX; ++t.counter) {
    fw.data.files[slot::chktran].recordBuffer = files::encodeCheckingTransaction(t);
    if (callRecordManager(fw, slot::chktran, op::insert, std::string(23, ' '), 0) !=
        status::duplicateKey)
      return;
  }
}

}  // namespace gl::journal
