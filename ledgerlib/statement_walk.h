// The walk of the income statements over the chart of accounts: the
// statement records after the type-20 account, in account order, with the
// look-ups a statement makes in the middle of it (the group base of an
// inventory line, the balance-sheet account of a change line, the accounts
// of a balance-sheet range) that leave the walk in its place.
//
// The format records of the income statements are named here once: the
// income statement and the special income statement read them alike (the
// balance sheet has format types of its own).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/cursor.h"
#include "ledgerlib/files/chart.h"

namespace gl {

class Framework;

// Account types of the income statements' format records.
namespace statementType {
inline constexpr int centredTitle = 11, leftTitle = 12, newPage = 16, subtotal = 17,
                     singleUnderline = 18, doubleUnderline = 19, end = 20, groupBase = 21,
                     openingInventory = 22, closingInventory = 23, carriedSubtotal = 24,
                     periodChange = 27, balanceBeforePeriod = 28;
// Types below this one are the balance-sheet accounts: not statement records.
inline constexpr int firstStatementType = 8;
}  // namespace statementType

// Sub-account "0001" on a format record: the record is left out entirely.
inline bool suppressedFormatRecord(std::string_view sub) {
  return sub == "0001";
}

// The chart key of an account given as a number (a type-20 account, a
// subtotal's range start): four digits and sub-account "0000".
std::string accountKeyOf(int account);
// The chart key of a record named by two amounts of another (account and
// sub-account as numbers, an inventory line's group base): "13000000" from
// 1300 and 0.
std::string referencedKey(double account, double sub);

class StatementWalk {
 public:
  // A walk over the chart open in `slot`, along key 0.
  StatementWalk(Framework& fw, int slot) : fw_(fw), slot_(slot), chart_(fw, slot, 0) {}

  // Positions on the record of the type-20 account (get equal on its key);
  // false when the chart has none.
  bool start(std::string_view type20Key) { return chart_.seek(type20Key); }
  // The next statement record: the records of types below 8 are passed
  // over. Nothing at the end of the chart.
  const files::ChartRecord* next();

  // The chart record of a key (get equal), the walk keeping its place.
  std::optional<files::ChartRecord> find(std::string_view key) const;
  // The chart from a key on in account order (get greater or equal), for
  // ranges read beside the walk.
  Cursor<files::ChartRecord> from(std::string_view key) const;

 private:
  Framework& fw_;
  int slot_;
  Cursor<files::ChartRecord> chart_;
};

}  // namespace gl
