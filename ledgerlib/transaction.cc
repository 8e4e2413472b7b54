/*
 * Two kinds of scope are kept here: a record manager transaction on one slot, and a lock on a bank
 * account held through resident routines. A transaction still active when its object goes is
 * abandoned. A BankLock waits in its constructor until the lock is granted, and its destructor
 * releases it under the same name.
 */
#include "ledgerlib/transaction.h"

#include <algorithm>

#include "ledgerlib/shell.h"

namespace gl {

Transaction::Transaction(Framework& fw, int slot) : fw_(fw), slot_(slot) {
  callRecordManager(fw_, slot_, op::beginTransaction);
}

Transaction::~Transaction() {
  // Nothing here may end the program or throw while the scope is being left.
  if (active_) abandonTransaction(fw_);
}

int Transaction::finish(int operation) {
  // Cleared before the call, so that the destructor does not abandon the transaction as well if
  // the call throws.
  active_ = false;
  return callRecordManager(fw_, slot_, operation);
}

int Transaction::commit() {
  return finish(op::endTransaction);
}

int Transaction::abort() {
  return finish(op::abortTransaction);
}

namespace {

constexpr std::size_t requestBlockSize = 13;
constexpr std::uint8_t lockRequestCode = 12;

using RequestBlock = std::array<std::uint8_t, requestBlockSize>;

RequestBlock requestFor(const std::array<std::uint8_t, 12>& name) {
  RequestBlock block{};
  // Byte 0 is left for the request code and the answer; the name fills bytes 1 to 12.
  std::copy(name.begin(), name.end(), block.begin() + 1);
  return block;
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

// Each byte is weighted by its position from 1, so order counts: "AB" gives 65 + 2 * 66 = 197,
// "BA" gives 196.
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
  // Each sum is stored low byte first: 197 becomes C5 00 00 00.
  for (std::size_t p = 0; p < 3; ++p)
    for (std::size_t b = 0; b < 4; ++b)
      name[p * 4 + b] = static_cast<std::uint8_t>(parts[p] >> (8 * b));
  return name;
}

BankLock::BankLock(Framework& fw, std::string_view bankAccount)
    : fw_(fw), name_(lockName(fw.homePath.substr(0, fw.homePath.find('\0')), bankAccount)) {
  RequestBlock block = requestFor(name_);
  for (;;) {
    // Set again for each try, because the answer comes back in this same byte; zero means refused.
    block[0] = lockRequestCode;
    callResidentRoutine(fw_, sessionOffset::lockRoutine, block);
    if (block[0] != 0) return;
    for (;;) {
      showLockRefused(fw_);
      // Any other key shows the message and beeps again without a new request.
      if (static_cast<unsigned char>(getKey(fw_).at(0)) == key::enter) break;
    }
    writeDirect(fw_, std::string(80, ' '), 24, 1, 7);
  }
}

BankLock::~BankLock() {
  RequestBlock block = requestFor(name_);
  callResidentRoutine(fw_, sessionOffset::unlockRoutine, block);
}

}  // namespace gl
