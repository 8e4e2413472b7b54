/*
 * Turns the session's menu choices into one consistent RunOptions and supplies the fixed values of
 * each report kind. The kind is settled first, because it overrides the column and percent choices
 * at the end.
 */
#include "programs/income-statement/run_options.h"

#include "ledgerlib/company_access.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/periods.h"

namespace gl::incomestatement {
namespace {

// Indexed by kind - 1, so the order of the rows matters. Kinds 1 and 2 differ in width alone;
// kinds 4 and 6 read the same files as 3 and 5 but leave the column label empty.
constexpr KindValues kinds[6] = {
    {80, false, "", "", " Income Statement ", ""},
    {132, false, "", "", " Income Statement ", ""},
    {132, true, "BUDGL", "Budget   ", " Budget Comparison ", "Budget Comparison Report"},
    {132, true, "BUDGL", "", " Income Statement ", "Budget Comparison Report"},
    {132, true, "LASTYEAR", "Last Year", " Last Year Comparison ", "Last Year Comparison Report"},
    {132, true, "LASTYEAR", "", " Income Statement ", "Last Year Comparison Report"},
};

}  // namespace

const KindValues& kindValues(int kind) {
  return kinds[kind >= 1 && kind <= 6 ? kind - 1 : 0];
}

RunOptions readRunOptions(const Framework& fw) {
  RunOptions o;
  o.kind = sessionOption(fw, "kind").number();
  if (o.kind < 1 || o.kind > 6) o.kind = 1;
  o.squareFeet = sessionOption(fw, "sqft").real();
  o.posted = postingStateOf(static_cast<std::uint8_t>(sessionOption(fw, "posted").number())) ==
             PostingState::posted;
  switch (sessionOption(fw, "columns").character()) {
    case '1':
      o.columns = Columns::current;
      break;
    case '2':
      o.columns = Columns::yearToDate;
      break;
    default:
      o.columns = Columns::both;
  }
  o.printZeroLines = sessionOption(fw, "zeros").yes();
  // Needs squareFeet read before it: a "yes" with 0.5 square feet still counts as off.
  o.perSquareFoot = sessionOption(fw, "per-sqft").yes() && o.squareFeet >= 1;
  o.percent = sessionOption(fw, "percent").yes();
  o.periodLine = trimRight(sessionOption(fw, "heading").text());
  // Comes last so that it replaces whatever was read: kind 3 with columns '1' still shows both.
  if (o.kind >= 2) {
    o.columns = Columns::both;
    o.percent = false;
  }
  return o;
}

}  // namespace gl::incomestatement
