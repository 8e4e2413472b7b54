// The checking interface files, shared by all companies and owned by the
// outside checking-account module: CHKXREF (ledger account to bank account,
// 119 bytes), CHKACCT (bank accounts with their balance, 229 bytes) and
// CHKTRAN (the register of deposits and withdrawals, 122 bytes). The parts
// of the records that belong to the module are kept as opaque bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

const Layout& checkingXrefLayout();         // CHKXREF
const Layout& checkingAccountLayout();      // CHKACCT
const Layout& checkingTransactionLayout();  // CHKTRAN

struct CheckingXref {
  std::string company;      // 6, blanks kept
  std::string account;      // 4
  std::string sub;          // 4
  std::string bankAccount;  // 15, the CHKACCT key
};

template <>
const RecordCodec<CheckingXref>& codecOf<CheckingXref>();
inline CheckingXref decodeCheckingXref(std::string_view record) {
  return decode<CheckingXref>(record);
}
// A new record; the module's part is zero bytes.
inline std::string encodeCheckingXref(const CheckingXref& x) {
  return encode(x);
}
// Key 0: company code padded to 6, account, sub-account (14 characters).
std::string checkingXrefKey(std::string_view company, std::string_view account,
                            std::string_view sub);

// CHKACCT: only the key and the balance are this system's.
std::string checkingAccountKey(std::string_view record);
double checkingBalance(std::string_view record);
// Replaces the balance in a record read from the file, keeping the rest.
// Throws FieldError when the balance cannot be held as an MBF double.
void setCheckingBalance(std::string& record, double balance);
// A new record with the key and balance; the module's part is zero bytes.
std::string encodeCheckingAccount(std::string_view bankAccount, double balance);

struct CheckingTransaction {
  double amount = 0;         // positive deposit, negative withdrawal
  std::string bankAccount;   // 15
  std::string date;          // 6, the register's form (see checkingDate)
  std::int16_t counter = 0;  // duplicate counter
  std::string description;   // 30: the line's 20 characters and 10 blanks
  bool deposit = false;      // "DEPOSIT " or "WITHDRAW"
  std::string company;       // 6, blanks kept
};

template <>
const RecordCodec<CheckingTransaction>& codecOf<CheckingTransaction>();
inline CheckingTransaction decodeCheckingTransaction(std::string_view record) {
  return decode<CheckingTransaction>(record);
}
// The 122-byte record with the fixed values in positions 1-10 and 78.
inline std::string encodeCheckingTransaction(const CheckingTransaction& t) {
  return encode(t);
}
// The register's date of a YYMMDD date: the year, the month with a leading
// zero replaced by a blank, the day as it is ("880305" -> "88 305").
std::string checkingDate(std::string_view yymmdd);

}  // namespace gl::files
