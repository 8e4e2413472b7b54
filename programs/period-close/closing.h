// The arithmetic of the period close, apart from the files: what closing a
// period does to the five amounts of an account and to its period history,
// what closing the fiscal year does to them, and the company's next period.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ledgerlib/dates.h"

namespace gl::periodclose {

// The closed period's journal lines of one account.
struct Activity {
  double debits = 0;   // the amounts above 0
  double credits = 0;  // the others (0 or below)
  void add(double amount) { (amount > 0 ? debits : credits) += amount; }
  double net() const { return debits + credits; }
};

// An account's amounts after the close of a period with `activity`, and the
// figure its period history keeps for that period.
struct ClosedAmounts {
  std::array<double, 5> amount{};
  double periodFigure = 0;  // balance at the period end, or the period's net activity
};

// Balance-sheet accounts (1-7, 21): the balance, the year's debits and
// credits grow, the period's debits and credits are this period's, the
// history keeps the balance at the end. Income-statement accounts (8-10,
// 22): the period's amount is this period's, the year to date grows, the
// history keeps the period's amount. Other types are not closed.
ClosedAmounts closeMonth(int type, const std::array<double, 5>& amount, const Activity& activity);

// The amounts at the start of the next fiscal year: a balance keeps amount 1
// and starts its year and period amounts at zero; income accounts start at
// zero. Other types keep theirs.
std::array<double, 5> openYear(int type, const std::array<double, 5>& amount);

// The closed period is the last of the fiscal year: period 12, or period 13
// for a company that keeps one.
bool closesYear(int period);

// The company's period after the close.
struct NextPeriod {
  int period = 0;
  std::string currentDate;    // MMDDYY: the end of the new period
  std::string fiscalYearEnd;  // MMDDYY: one year on after a year close
};
NextPeriod nextPeriod(int closedPeriod, std::string_view fiscalYearEnd);

}  // namespace gl::periodclose
