#include "programs/income-statement/run_options.h"

#include <cctype>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/session_options.h"

namespace gl::incomestatement {
namespace {

constexpr KindValues kinds[6] = {
    {80, false, "", "", " Income Statement ", ""},
    {132, false, "", "", " Income Statement ", ""},
    {132, true, "BUDGL", "Budget   ", " Budget Comparison ", "Budget Comparison Report"},
    {132, true, "BUDGL", "", " Income Statement ", "Budget Comparison Report"},
    {132, true, "LASTYEAR", "Last Year", " Last Year Comparison ", "Last Year Comparison Report"},
    {132, true, "LASTYEAR", "", " Income Statement ", "Last Year Comparison Report"},
};

const SessionOption& option(std::string_view name) {
  static const ProgramSessionOptions& table = *sessionOptionsOf("income-statement");
  return *findOption(table, name);
}

std::uint8_t byteOf(const SessionBlock& block, std::string_view name) {
  return block.byte(option(name).offset);
}

bool yes(const SessionBlock& block, std::string_view name) {
  return std::tolower(byteOf(block, name)) == 'y';
}

}  // namespace

const KindValues& kindValues(int kind) {
  return kinds[kind >= 1 && kind <= 6 ? kind - 1 : 0];
}

RunOptions readRunOptions(const SessionBlock& block) {
  RunOptions o;
  o.kind = byteOf(block, "kind");
  if (o.kind < 1 || o.kind > 6) o.kind = 1;
  const SessionOption& sqft = option("sqft");
  o.squareFeet = decodeMbfDouble(block.text(sqft.offset, sqft.width));
  // The menu leaves 0 or 1; the character "0" or "1" means the same.
  const std::uint8_t posted = byteOf(block, "posted");
  o.posted = posted == 1 || posted == '1';
  switch (byteOf(block, "columns")) {
    case '1':
      o.columns = Columns::current;
      break;
    case '2':
      o.columns = Columns::yearToDate;
      break;
    default:
      o.columns = Columns::both;
  }
  o.printZeroLines = yes(block, "zeros");
  o.perSquareFoot = yes(block, "per-sqft") && o.squareFeet >= 1;
  o.percent = yes(block, "percent");
  const SessionOption& heading = option("heading");
  o.periodLine = trimRight(block.text(heading.offset, heading.width));
  if (o.kind >= 2) {
    o.columns = Columns::both;
    o.percent = false;
  }
  return o;
}

}  // namespace gl::incomestatement
