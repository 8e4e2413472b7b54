/*
 * Chart keys are built from numbers here, and the walk moves a single cursor of its own while each
 * look-up opens another on the same slot.
 */
#include "ledgerlib/statement_walk.h"

#include <cmath>

#include "ledgerlib/shell.h"

namespace gl {

std::string accountKeyOf(int account) {
  return zeroPad(std::to_string(account), 4) + "0000";
}

std::string referencedKey(double account, double sub) {
  // Fractions are cut before padding, so 1300.7 gives "1300".
  return zeroPad(plainDecimal(std::trunc(account)), 4) + zeroPad(plainDecimal(std::trunc(sub)), 4);
}

const files::ChartRecord* StatementWalk::next() {
  while (chart_.next()) {
    if (chart_.record().type >= statementType::firstStatementType) return &chart_.record();
  }
  return nullptr;
}

std::optional<files::ChartRecord> StatementWalk::find(std::string_view key) const {
  Cursor<files::ChartRecord> lookUp(fw_, slot_, 0);
  if (!lookUp.seek(key)) return std::nullopt;
  // Returned by value, since the cursor ends with this call.
  return lookUp.record();
}

Cursor<files::ChartRecord> StatementWalk::from(std::string_view key) const {
  return Cursor<files::ChartRecord>(fw_, slot_, 0, std::string(key));
}

}  // namespace gl
