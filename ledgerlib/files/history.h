// The account history and budget files CHARTHST (this year's closed
// periods), LASTYEAR (the previous year) and BUDGL (the budget): one and the
// same 112-byte record of an 8-character account key and thirteen period
// figures, key 0 the account key.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

// "CHARTHST", "LASTYEAR" or "BUDGL"; any other name gives CHARTHST's.
const Layout& historyLayout(std::string_view name);

struct HistoryRecord {
  std::string account = "0000";     // 4
  std::string sub = "0000";         // 4
  std::array<double, 13> period{};  // period[0] is period 1

  std::string key() const { return account + sub; }
  // P(1) + ... + P(n), added in that order; n is clamped to 0-13.
  double yearToDate(int n) const;
};

// One codec serves the three files: their layouts are the same.
template <>
const RecordCodec<HistoryRecord>& codecOf<HistoryRecord>();
inline HistoryRecord decodeHistory(std::string_view record) {
  return decode<HistoryRecord>(record);
}
// Throws FieldError when a figure cannot be held as an MBF double.
inline std::string encodeHistory(const HistoryRecord& history) {
  return encode(history);
}

}  // namespace gl::files
