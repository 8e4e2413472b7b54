// CHART, the chart of accounts of a company: one 87-byte record per account
// and per layout or control record of the statements, keyed by account
// number (key 0), description (key 1), the index field in two departmental
// orders (keys 2 and 3) and the divisional order (key 4).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

const Layout& chartLayout();

// Account types (positions 34-35) that more than one program names.
namespace accountType {
inline constexpr int retainedEarnings = 7;       // equity; the earnings distribution's targets
inline constexpr int sectionEnd = 20;            // ends the balance-sheet (and income) part
inline constexpr int balanceSheetPosting = 21;   // reported with the balance sheet, as type 1
inline constexpr int incomePosting = 22;         // reported with the income statement, as type 9
inline constexpr int earningsDistribution = 25;  // amount 1 a percentage, amount 2 a type-7 account
}  // namespace accountType

// The classification of a type. A balance-sheet account is 1-7 or 21, an
// income-statement account 8-10 or 22; together they are the posting types,
// the only ones that take journal entries. Format records are the layout and
// control records of the statements: 11-19, 23, 24 and 26-28; 20 (section
// end) and 25 (earnings distribution) are neither accounts nor format
// records. Type 0 ("  " or non-digits) is no type at all.
bool isBalanceSheetAccount(int type);
bool isIncomeAccount(int type);
bool isPostingType(int type);
bool isSectionEnd(int type);
bool isFormatRecord(int type);
// The type a posting type is reported as: 21 as 1, 22 as 9, others as they are.
int reportedType(int type);
// The percentage of an earnings distribution record (its amount 1) as the
// distribution takes it: 0.1 millionth added with the value's sign, then
// truncated to six decimals, so that 33.333333 three times makes 100.
double distributionPercentage(double stored);

struct ChartRecord {
  std::string account = "0000";  // general number, 4 digits
  std::string sub = "0000";      // sub-account, 4 digits; "0000" = none
  std::string description;       // up to 25 characters
  int type = 0;                  // numeric value of positions 34-35
  std::int16_t statementCode = 0;
  std::array<double, 5> amount{};  // amount[0] is amount 1
  std::string indexField;          // up to 10 characters

  // The 8-character key: account followed by sub-account.
  std::string key() const { return account + sub; }
  // Balance at the start of the year of a balance-sheet account.
  double beginningBalance() const { return amount[0] - amount[1] - amount[2]; }
  bool departmental() const { return sub > "0000"; }
  bool balanceSheetAccount() const { return isBalanceSheetAccount(type); }
  bool incomeAccount() const { return isIncomeAccount(type); }
  // Types 1-10, 21 and 22 take journal postings.
  bool postingType() const { return isPostingType(type); }
  bool sectionEnd() const { return isSectionEnd(type); }
  bool formatRecord() const { return isFormatRecord(type); }
};

// Takes a record apart. The type is the number that positions 34-35 begin
// with ("  " and non-digits read as 0); texts are kept as stored, full width.
template <>
const RecordCodec<ChartRecord>& codecOf<ChartRecord>();
inline ChartRecord decodeChart(std::string_view record) {
  return decode<ChartRecord>(record);
}
// Builds the 87-byte record. Throws FieldError when a text is too long, the
// type is not 0-99, or an amount cannot be held as an MBF double.
inline std::string encodeChart(const ChartRecord& chart) {
  return encode(chart);
}

// Key 0 of an account: the general number and sub-account, each as 4
// characters ("1010", "0000" -> "10100000").
std::string chartKey(std::string_view account, std::string_view sub);
// An account as screens and reports show it: the general number, "-" and
// the sub-account of an 8-character key ("10100000" -> "1010-0000").
std::string accountText(std::string_view key);
// The index field that puts an account into both departmental orders:
// sub-account, account, first two characters of the sub-account. Key 2
// (positions 78-85) is then sub-account + account; key 3 (80-87) is the last
// two sub-account characters + account + the first two.
std::string chartIndexField(std::string_view account, std::string_view sub);
// Key 4 start of a division ("DV07" -> "07000000").
std::string divisionStartKey(std::string_view divisionCode);

}  // namespace gl::files
