// The figures of the balance sheet: where the balances come from (the
// chart's current balances, or the end of a past period of this year or of
// last year), the line table that subtotals add up over account ranges, the
// last three balances read (a contra account's net), and the distribution
// of the current earnings over the retained earnings accounts. Pure
// arithmetic over values, so the walk only feeds it records.
#pragma once

#include <array>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/line_table.h"

namespace gl::balancesheet {

// The balance source as the program keeps it: "0" this year's history,
// "1" last year's history, "3" the chart's current balances.
enum class BalanceSource : char { thisYear = '0', lastYear = '1', current = '3' };

// The source of a run from the options: the source flag (1 last year, any
// other value this year) and the period p whose end balances are wanted.
// Period 0 means the current balances, and so does p equal to the company's
// period number with this year's history, which holds closed periods only.
// A period outside 0-13 names no period end and counts as 0.
BalanceSource settleBalanceSource(int sourceFlag, int period, int companyPeriod);

// The balance B of a record: its current balance (amount 1), or period p
// of its history record (a missing record reads as zeros). Records that
// are not balance-sheet accounts have no balance (0).
double balanceOf(const files::ChartRecord& record, const files::HistoryRecord& history,
                 BalanceSource source, int period);

// A subtotal over the line table (one figure per entry, the unrounded
// balance of an account, a subtotal or a distribution line): the sum of
// R(amount) of the entries whose account number lies from `first` to
// `last`, in table order, stopping at the first entry above `last`.
double subtotalOf(const LineTable& table, double first, double last);

// The rounded balances of the three records read last, newest last.
class RecentBalances {
 public:
  void shift(double roundedBalance);
  // The net of a contra line printed when the record after it arrives: the
  // oldest two of the three (the record before the contra account and the
  // contra record itself, for a contra account of one record).
  double contraNet() const { return last_[0] + last_[1]; }

 private:
  std::array<double, 3> last_{};
};

// The current earnings: the net N of every balance-sheet account up to the
// type-20 account, shared out over the distribution lines by their
// percentages, the line of the last retained earnings account taking the
// remainder so that the lines add up to the net exactly.
class EarningsDistribution {
 public:
  // An account record before the shares begin (type 7 counts a retained
  // earnings account).
  void addAccount(double roundedBalance, int type);
  // Fixes the sign and the remainder once the net is complete.
  void settle();
  // The amount of the next distribution line, whose percentage is
  // `percentage` (amount 1 of its record).
  double nextShare(double percentage);

  bool settled() const { return settled_; }
  double net() const { return net_; }
  int retainedCount() const { return retainedCount_; }

 private:
  double net_ = 0;         // N
  int retainedCount_ = 0;  // K
  double sign_ = 1;        // s
  double remainder_ = 0;   // M
  int handled_ = 0;
  bool settled_ = false;
};

}  // namespace gl::balancesheet
