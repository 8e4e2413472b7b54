// The checking interface: a recorded line that hits a ledger account linked
// to a bank account (CHKXREF) adds its amount to the bank balance (CHKACCT)
// and enters the bank register (CHKTRAN). The balance is read and updated
// under the lock service's lock on the bank account, named by three sums:
// of the home directory, of "CHKACCT" and of the bank account key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry_fields.h"

namespace gl::journal {

struct JournalEntry;

// Sum of i x (character code of character i), i from 1, as 32 bits.
std::uint32_t lockNamePart(std::string_view text);
// The 12-byte lock name: the three sums, each least significant byte first.
std::array<std::uint8_t, 12> lockName(std::string_view homeDirectory, std::string_view bankAccount);

// The amount a line records: its debit when above 0.005, else minus its
// credit.
double signedAmount(const EntryLine& line);
bool isDeposit(const EntryLine& line);

// The bank account linked to the line's account, if any (CHKXREF).
std::optional<std::string> bankAccountOf(JournalEntry& je, const EntryLine& line);
// Takes the bank account's lock, asking the operator to retry while it is
// refused; and lets it go.
void lockBankAccount(JournalEntry& je, std::string_view bankAccount);
void unlockBankAccount(JournalEntry& je, std::string_view bankAccount);
// Adds the amount to the bank balance and writes the register record with
// the first free duplicate counter. Runs inside the line's transaction,
// under the bank account's lock.
void postToBank(JournalEntry& je, std::string_view bankAccount, const EntryLine& line);

}  // namespace gl::journal
