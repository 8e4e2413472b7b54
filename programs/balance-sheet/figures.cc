/*
 * Picks where balances come from, sums rounded entries over an account range and shares the
 * earnings out. The distribution depends on its call order. Accounts are added first, settle then
 * replaces the signed net by its absolute value and keeps the sign apart, and nextShare draws the
 * remainder down line by line.
 */
#include "programs/balance-sheet/figures.h"

#include <algorithm>
#include <cmath>

#include "ledgerlib/periods.h"
#include "ledgerlib/shell.h"

namespace gl::balancesheet {

BalanceSource settleBalanceSource(int sourceFlag, int period, int companyPeriod) {
  if (period < 1 || period > 13) return BalanceSource::current;
  if (sourceFlag == 1) return BalanceSource::lastYear;
  if (period == companyPeriod) return BalanceSource::current;
  return BalanceSource::thisYear;
}

double balanceOf(const files::ChartRecord& record, const files::HistoryRecord& history,
                 BalanceSource source, int period) {
  if (!record.balanceSheetAccount()) return 0;
  if (source == BalanceSource::current) return record.amount[0];
  return periodFigure(history, period);
}

double subtotalOf(const LineTable& table, double first, double last) {
  // Account numbers are whole: the range holds those from first to last.
  const auto bound = [](double x) { return static_cast<int>(std::clamp(x, -1e9, 1e9)); };
  double sum = 0;
  // Clamping comes before the cast because a double beyond the int range has no defined
  // conversion. A first of 1010.5 becomes 1011 and leaves out account 1010.
  table.forEachInRange(bound(std::ceil(first)), bound(std::floor(last)),
                       [&](std::size_t i) { sum += roundTo(table.figures(i)[0], 100); });
  return sum;
}

void RecentBalances::shift(double roundedBalance) {
  last_[0] = last_[1];
  last_[1] = last_[2];
  last_[2] = roundedBalance;
}

void EarningsDistribution::addAccount(double roundedBalance, int type) {
  net_ += roundedBalance;
  if (type == files::accountType::retainedEarnings) ++retainedCount_;
}

void EarningsDistribution::settle() {
  sign_ = net_ >= 0 ? -1 : 1;
  net_ = std::fabs(net_);
  remainder_ = net_;
  settled_ = true;
}

double EarningsDistribution::nextShare(double percentage) {
  ++handled_;
  // With a net of 1000.01 and two lines, 60 percent takes -600.01 and the last gets -400.00,
  // whatever its own percentage.
  if (handled_ == retainedCount_) return roundTo(remainder_ * sign_, 100);
  const double share = roundTo(percentage * net_ * sign_ / 100, 100);
  remainder_ -= std::fabs(share);
  return share;
}

}  // namespace gl::balancesheet
