// Scoped guards over the record manager and the lock service:
//
//   Transaction: a record-manager transaction over every open file of the
//   program that is undone unless committed, so a change that spans several
//   records or files is written whole or not at all, also when an error
//   screen or an exception leaves the scope early.
//
//   BankLock: the lock of a bank account of the checking interface, taken
//   through the lock service the session block names and let go when the
//   scope ends. Take it before the transaction: waiting for the lock must
//   not hold the files.
//
//   {
//     BankLock lock(fw, bankAccount);
//     Transaction transaction(fw, journalSlot);
//     ... inserts and updates ...
//     if (ok) transaction.commit();
//   }
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gl {

class Framework;

class Transaction {
 public:
  // Begins the transaction; `slot` names the file an error screen shows
  // (slot 0: none). A refused begin ends the program with the record
  // manager's error screen.
  explicit Transaction(Framework& fw, int slot = 0);
  // Aborts a transaction neither committed nor aborted. On the way out of
  // an ending program the exit has already undone it, so the abort here
  // reports nothing.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Ends the transaction: its changes are kept. Returns the status.
  int commit();
  // Undoes the changes now. Returns the status.
  int abort();
  bool active() const { return active_; }

 private:
  int finish(int operation);

  Framework& fw_;
  int slot_;
  bool active_ = true;
};

// The weighted sum of a text for a lock name: sum of i x (character code of
// character i), i from 1, kept to 32 bits.
std::uint32_t lockNamePart(std::string_view text);
// The 12-byte lock name of a bank account: the sums of the home directory,
// of "CHKACCT" and of the bank account key, each least significant byte
// first.
std::array<std::uint8_t, 12> lockName(std::string_view homeDirectory, std::string_view bankAccount);

class BankLock {
 public:
  // Takes the lock of the bank account (the name is formed with the home
  // directory, homePath up to its zero byte). While the lock service
  // refuses it, "Cannot lock checking account record. Press <ENTER> to
  // retry." is shown on row 24 with a beep, and only Enter tries again.
  BankLock(Framework& fw, std::string_view bankAccount);
  ~BankLock();  // lets the lock go
  BankLock(const BankLock&) = delete;
  BankLock& operator=(const BankLock&) = delete;

 private:
  Framework& fw_;
  std::array<std::uint8_t, 12> name_;
};

}  // namespace gl
