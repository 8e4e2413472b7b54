// The checking interface: a recorded line that hits a ledger account linked
// to a bank account (CHKXREF) adds its amount to the bank balance (CHKACCT)
// and enters the bank register (CHKTRAN). The balance is read and updated
// under the bank account's lock (BankLock, ledgerlib/transaction.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "entry_fields.h"

namespace gl::journal {

struct JournalEntry;

// The amount a line records: its debit when above 0.005, else minus its
// credit.
double signedAmount(const EntryLine& line);
bool isDeposit(const EntryLine& line);

// The bank account linked to the line's account, if any (CHKXREF).
std::optional<std::string> bankAccountOf(JournalEntry& je, const EntryLine& line);
// Adds the amount to the bank balance and writes the register record with
// the first free duplicate counter. Runs inside the line's transaction,
// under the bank account's lock.
void postToBank(JournalEntry& je, std::string_view bankAccount, const EntryLine& line);

}  // namespace gl::journal
