#include "checking.h"

#include "journal_entry.h"
#include "ledgerlib/files/checking.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"

namespace gl::journal {
namespace {

constexpr std::size_t requestBlockSize = 13;
constexpr std::uint8_t lockRequestCode = 12;

void putName(std::array<std::uint8_t, requestBlockSize>& block, std::string_view home,
             std::string_view bankAccount) {
  const auto name = lockName(home, bankAccount);
  std::copy(name.begin(), name.end(), block.begin() + 1);
}

void showLockRefused(Framework& fw) {
  fw.msg.text = "Cannot lock checking account record. Press <ENTER> to retry.";
  fw.msg.row = 24;
  fw.msg.column = 0;
  fw.msg.bright = true;
  showMessage(fw);
  refreshScreen(fw);
  fw.platform.console.beep();
}

}  // namespace

std::uint32_t lockNamePart(std::string_view text) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    sum += static_cast<std::uint32_t>(i + 1) * static_cast<unsigned char>(text[i]);
  return sum;
}

std::array<std::uint8_t, 12> lockName(std::string_view homeDirectory,
                                      std::string_view bankAccount) {
  std::array<std::uint8_t, 12> name{};
  const std::uint32_t parts[3] = {lockNamePart(homeDirectory), lockNamePart("CHKACCT"),
                                  lockNamePart(bankAccount)};
  for (std::size_t p = 0; p < 3; ++p)
    for (std::size_t b = 0; b < 4; ++b)
      name[p * 4 + b] = static_cast<std::uint8_t>(parts[p] >> (8 * b));
  return name;
}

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

void lockBankAccount(JournalEntry& je, std::string_view bankAccount) {
  Framework& fw = je.fw;
  std::array<std::uint8_t, requestBlockSize> block{};
  putName(block, je.homeDirectory, bankAccount);
  for (;;) {
    block[0] = lockRequestCode;
    callResidentRoutine(fw, sessionOffset::lockRoutine, block);
    if (block[0] != 0) return;
    // Refused: only Enter tries again.
    for (;;) {
      showLockRefused(fw);
      if (static_cast<unsigned char>(getKey(fw).at(0)) == key::enter) break;
    }
    writeDirect(fw, std::string(80, ' '), 24, 1, 7);
  }
}

void unlockBankAccount(JournalEntry& je, std::string_view bankAccount) {
  std::array<std::uint8_t, requestBlockSize> block{};
  putName(block, je.homeDirectory, bankAccount);
  callResidentRoutine(je.fw, sessionOffset::unlockRoutine, block);
}

void postToBank(JournalEntry& je, std::string_view bankAccount, const EntryLine& line) {
  Framework& fw = je.fw;
  const double amount = signedAmount(line);
  if (callRecordManager(fw, slot::chkacct, op::getEqual, bankAccount, 0) != status::ok) return;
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
  for (t.counter = 0; t.counter < INT16_MAX; ++t.counter) {
    fw.data.files[slot::chktran].recordBuffer = files::encodeCheckingTransaction(t);
    if (callRecordManager(fw, slot::chktran, op::insert, std::string(23, ' '), 0) !=
        status::duplicateKey)
      return;
  }
}

}  // namespace gl::journal
