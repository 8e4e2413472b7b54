#include "programs/changes-statement/figures.h"

#include <cmath>

#include "ledgerlib/shell.h"

namespace gl::changes {

double wholeUnits(double x) {
  return std::floor(roundTo(x, 100) + 0.5);
}

void TypeSums::add(const files::ChartRecord& r) {
  const int type = r.type == files::accountType::balanceSheetPosting ? 1 : r.type;
  if (type < 0 || type > lastType) return;
  auto& sums = sums_[static_cast<std::size_t>(type)];
  for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += r.amount[k];
}

double TypeSums::operator()(int type, int amount) const {
  if (type < 0 || type > lastType || amount < 1 || amount > 5) return 0;
  return sums_[static_cast<std::size_t>(type)][static_cast<std::size_t>(amount - 1)];
}

WorkingCapitalValues workingCapitalValues(const files::ChartRecord& r) {
  return {{wholeUnits(r.beginningBalance()), wholeUnits(r.amount[0]),
           wholeUnits(r.amount[1] + r.amount[2])}};
}

std::array<FundsLine, 13> fundsLines(const TypeSums& T) {
  using namespace signFlag;
  std::array<FundsLine, 13> l;
  // C(i) and Y(i) of line i (1-13).
  const auto set = [&l](int i, double current, double yearToDate, int flag) {
    l[static_cast<std::size_t>(i - 1)] = {current, yearToDate, flag};
  };
  const auto C = [&l](int i) { return l[static_cast<std::size_t>(i - 1)].currentPeriod; };
  const auto Y = [&l](int i) { return l[static_cast<std::size_t>(i - 1)].yearToDate; };

  // Operations: the net income of the income accounts, depreciation added back.
  set(1, T(8, 1) + T(9, 1) + T(10, 1) + T(22, 1), T(8, 2) + T(9, 2) + T(10, 2) + T(22, 2),
      positiveEnclosed);
  set(2, T(10, 1), T(10, 2), negativeEnclosed);
  set(3, C(1) - C(2), Y(1) - Y(2), positiveEnclosed);
  // Other sources: the credits of fixed assets and the movement of their
  // contra accounts net of the depreciation charged, equity and long-term
  // liabilities credited. The current increase in equity takes type 6 alone,
  // its year to date types 6 and 7.
  set(4, T(2, 5) + T(3, 5) + T(3, 4) + T(10, 1), T(2, 3) + T(3, 2) + T(3, 3) + T(10, 2),
      positiveEnclosed);
  set(5, T(6, 5), T(6, 3) + T(7, 3), positiveEnclosed);
  set(6, T(5, 5), T(5, 3), positiveEnclosed);
  set(7, C(4) + C(5) + C(6), Y(4) + Y(5) + Y(6), positiveEnclosed);
  set(8, C(3) + C(7), Y(3) + Y(7), positiveEnclosed);
  // Uses: fixed assets, equity and long-term liabilities debited. The
  // current decrease in equity takes types 6 and 7, its year to date type 6
  // alone.
  set(9, T(2, 4), T(2, 2), negativeEnclosed);
  set(10, T(6, 4) + T(7, 4), T(6, 2), negativeEnclosed);
  set(11, T(5, 4), T(5, 2), negativeEnclosed);
  set(12, C(9) + C(10) + C(11), Y(9) + Y(10) + Y(11), negativeEnclosed);
  set(13, C(8) + C(12), Y(8) + Y(12), positiveEnclosed);
  return l;
}

}  // namespace gl::changes
