// The figures of the statement of changes: the sums of the chart amounts by
// account type, the three values of a current asset or liability, and the
// thirteen computed lines of the sources and dispositions of funds. All of
// it is arithmetic on the chart's amounts; rounding to whole units happens
// where the Part says (the working capital values) or where a figure becomes
// its number text.
#pragma once

#include <array>

#include "ledgerlib/files/chart.h"

namespace gl::changes {

// Which sign of an amount prints in parentheses (its number text).
namespace signFlag {
inline constexpr int positiveEnclosed = 0;  // sources: a credit is the normal sign
inline constexpr int negativeEnclosed = 1;  // current assets, uses of funds
inline constexpr int liabilities = 2;       // current liabilities: as 0
}  // namespace signFlag

// Whole units: the whole part (toward minus infinity) of x + 0.5, so halves
// go up (2.5 is 3, -2.5 is -2). The amount is first taken to cents, so that
// a sum of cent amounts that lands a hair below a half still counts as one.
double wholeUnits(double x);

// T(t, k): the sum of amount k (1-5) over the chart records of type t, for
// t up to 24; type 21 counts as type 1. Records of higher types are left out.
class TypeSums {
 public:
  static constexpr int lastType = 24;

  void add(const files::ChartRecord& r);
  // T(t, k); 0 for a type outside 0-24 or an amount outside 1-5.
  double operator()(int type, int amount) const;

 private:
  std::array<std::array<double, 5>, lastType + 1> sums_{};
};

// A current asset or liability at the beginning of the year (A1 - A3 - A2),
// now (A1) and its increase or decrease (A2 + A3), each in whole units.
struct WorkingCapitalValues {
  std::array<double, 3> value{};  // beginning of year, current, change
};
WorkingCapitalValues workingCapitalValues(const files::ChartRecord& r);

// One computed line of the sources and dispositions: its current-period
// value C(i), its year-to-date value Y(i), both unrounded, and its sign flag.
struct FundsLine {
  double currentPeriod = 0;
  double yearToDate = 0;
  int signFlag = signFlag::positiveEnclosed;
};

// Lines 1-13 (index 0-12): net income, depreciation, working capital from
// operations, the other sources (non-current assets disposed of, equity and
// non-current liabilities increased), the total sources, the uses
// (non-current assets acquired, equity and non-current liabilities
// decreased), the total uses and the increase (decrease) in working capital.
std::array<FundsLine, 13> fundsLines(const TypeSums& t);

}  // namespace gl::changes
