// The gross-profit inventory adjustment, apart from the files: the
// parameters of GRSSCALC as the adjustment uses them, the sums of the two
// account ranges over the current journal, the adjustment amount and its
// pair of journal entries.
//
// With S1 the sum of the journal amounts of range 1 (credits negative), S2
// that of range 2 and p the percentage factor, the change of inventory is
// A = S2 - p x S1: the inventory account takes A and the offset account -A.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/files/inventory.h"
#include "ledgerlib/files/journal.h"

namespace gl::inventoryadjust {

struct AccountRange {
  int low = 0, high = 0;
  bool holds(int account) const { return low <= account && account <= high; }
};

struct Adjustment {
  AccountRange range1, range2;
  std::string inventoryKey;  // 8-character chart keys
  std::string offsetKey;
  double factor = 0;    // the percentage factor, as a double
  std::string journal;  // the entries' journal code, normalised
};

// The parameters as the adjustment takes them: accounts as 4-digit texts,
// the factor through its decimal text (so that it carries no binary noise
// beyond single precision), the journal code normalised.
Adjustment adjustmentOf(const files::GrossProfitParameters& parameters);

// A journal code of two digits or blanks becomes its 2-digit number ("5 "
// is "05"); any other code stays as stored ("IN").
std::string normalisedJournal(std::string_view code);

// The factor as the decimal text of a single-precision value reads: 0.7
// stored as a single is 0.699999988..., taken as 0.7.
double decimalFactor(double single);

// The two range sums over the journal in account order (key 3), from the
// lowest account of range 1 on.
struct RangeSums {
  double range1 = 0, range2 = 0;  // S1, S2
};

// Adds an entry of account number `account` (its general part) to the sums
// of the ranges that hold it (an account may count in both). False, adding
// nothing, when the account lies above both ranges: the walk stops there.
bool addEntry(RangeSums& sums, const Adjustment& adjustment, int account, double amount);

// The account where the walk over key 3 starts: range 1's lowest account as
// 4 digits, "0000" and four blanks.
std::string walkStart(const Adjustment& adjustment);

// A = S2 - p x S1, rounded to cents.
double adjustmentAmount(const RangeSums& sums, double factor);

// Entry sequence numbers have four digits.
inline constexpr int lastSequenceNumber = 9999;

// The two entries: number `sequence` to the inventory account for `amount`,
// number `sequence` + 1 to the offset account for -`amount`, both dated
// `date` (YYMMDD), reference "AUTO " and description "INVENTORY ADJUSTMENT".
// Nothing when either number would be above 9999.
struct EntryPair {
  files::JournalTransaction inventory, offset;
};
std::optional<EntryPair> adjustmentEntries(const Adjustment& adjustment, int sequence,
                                           std::string_view date, double amount);

}  // namespace gl::inventoryadjust
