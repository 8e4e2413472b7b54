// GRSSCALC, the parameters of the gross-profit inventory adjustment: one
// 255-byte "ONEREC" record with two account ranges, the inventory and
// offset accounts, the percentage factor and the journal code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

const Layout& grossProfitLayout();  // GRSSCALC

struct GrossProfitParameters {
  std::int16_t range1Low = 0, range1High = 0;
  std::int16_t range2Low = 0, range2High = 0;
  std::int16_t inventoryAccount = 0, inventorySub = 0;
  std::int16_t offsetAccount = 0, offsetSub = 0;
  double percentage = 0;  // the MBF single, as a double
  std::string journal;    // 2, as stored
};

template <>
const RecordCodec<GrossProfitParameters>& codecOf<GrossProfitParameters>();
inline GrossProfitParameters decodeGrossProfit(std::string_view record) {
  return decode<GrossProfitParameters>(record);
}
// Throws FieldError when the percentage cannot be held as an MBF single or
// the journal code is longer than 2 characters.
inline std::string encodeGrossProfit(const GrossProfitParameters& parameters) {
  return encode(parameters);
}

}  // namespace gl::files
