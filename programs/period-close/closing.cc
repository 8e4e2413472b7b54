/*
 * Computes new values from those passed in and touches no record. closeMonth is applied to the
 * accounts first; in a year close, openYear then starts from the amounts it left, once net income
 * has gone to retained earnings. nextPeriod gives the company's new period and dates.
 */
#include "programs/period-close/closing.h"

#include "ledgerlib/files/chart.h"

namespace gl::periodclose {

ClosedAmounts closeMonth(int type, const std::array<double, 5>& amount, const Activity& activity) {
  ClosedAmounts closed{amount, 0};
  std::array<double, 5>& a = closed.amount;
  if (files::isBalanceSheetAccount(type)) {
    a[0] += activity.net();
    a[1] += activity.debits;
    a[2] += activity.credits;
    // Assigned, not added, so an account without activity gets zero here.
    a[3] = activity.debits;
    a[4] = activity.credits;
    closed.periodFigure = a[0];
  } else if (files::isIncomeAccount(type)) {
    a[0] = activity.net();
    a[1] += activity.net();
    closed.periodFigure = a[0];
  }
  return closed;
}

std::array<double, 5> openYear(int type, const std::array<double, 5>& amount) {
  if (files::isBalanceSheetAccount(type)) return {amount[0], 0, 0, 0, 0};
  // The last three amounts pass through, as closeMonth never changes them for these accounts.
  if (files::isIncomeAccount(type)) return {0, 0, amount[2], amount[3], amount[4]};
  return amount;
}

bool closesYear(int period) {
  return period >= 12;
}

NextPeriod nextPeriod(int closedPeriod, std::string_view fiscalYearEnd) {
  NextPeriod next;
  next.fiscalYearEnd = std::string(fiscalYearEnd);
  if (closesYear(closedPeriod)) {
    const int year = (std::stoi(std::string(fiscalYearEnd.substr(4, 2))) + 1) % 100;
    // Adding 100 and dropping the first digit keeps the leading zero: 99 gives year 0, then "100",
    // then "00".
    next.fiscalYearEnd =
        std::string(fiscalYearEnd.substr(0, 4)) + std::to_string(100 + year).substr(1);
    next.period = 1;
  } else {
    next.period = closedPeriod + 1;
  }
  // Entries 14-25 of the table end periods 1-12 of its fiscal year.
  const PeriodEnds ends = buildPeriodEnds(next.fiscalYearEnd);
  next.currentDate = fromSortableDate(ends[static_cast<std::size_t>(next.period + 13)]);
  return next;
}

}  // namespace gl::periodclose
