/*
 * Computes the amounts an income statement line shows from chart, history and group records. A
 * record is decoded first, and the later steps change it in place. Comparison figures choose their
 * rule by record type, while the inventory and change-line conversions overwrite the type with 9,
 * so the comparison step must run before them. Inventory lines also need their group found or
 * opened first.
 */
#include "programs/income-statement/figures.h"

#include <cmath>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/shell.h"
#include "ledgerlib/statement_walk.h"

namespace gl::incomestatement {

double cents(double x) {
  return roundTo(x, 100);
}
double wholeUnits(double x) {
  return roundTo(x, 1);
}
double tenths(double x) {
  return roundTo(x, 10);
}

int StatementRecord::accountNumber() const {
  return files::fieldNumber(account);
}

StatementRecord decodeStatementRecord(const files::ChartRecord& chart, const FigureRules& rules,
                                      double journalSum) {
  StatementRecord r;
  r.account = chart.account;
  r.sub = chart.sub;
  r.description = chart.description;
  r.type = chart.type;
  r.code = chart.statementCode;
  r.a = chart.amount;
  if (takesJournalSum(r.type)) {
    r.a[0] = cents(r.a[0]);
    r.a[1] = cents(r.a[1]);
    // The journal sum replaces the chart's current amount but is added to the year to date: 500
    // and 4000 with a sum of 100 become 100 and 4100.
    if (rules.unposted) {
      r.a[0] = cents(journalSum);
      r.a[1] = cents(r.a[1] + journalSum);
    }
  }
  // Type 22 stays unscaled because its amounts are still to be added to an unscaled base; dividing
  // here too would scale them twice.
  if (rules.perSquareFoot && isAccountType(r.type)) {
    r.a[0] = cents(r.a[0] / rules.squareFeet);
    r.a[1] = cents(r.a[1] / rules.squareFeet);
  }
  return r;
}

void setComparisonFigures(StatementRecord& record, const files::HistoryRecord* comparison,
                          const FigureRules& rules) {
  const files::HistoryRecord none;
  const files::HistoryRecord& h = comparison ? *comparison : none;
  auto period = [&](int p) { return p >= 1 && p <= 13 ? h.period[p - 1] : 0.0; };
  record.c1 = period(rules.statementPeriod);
  record.c2 = h.yearToDate(rules.statementPeriod);
  if (takesJournalSum(record.type)) {
    record.c1 = cents(record.c1);
    record.c2 = cents(record.c2);
    // The figures divided are already in cents: 30.006 over 2 square feet goes through 30.01 to
    // 15.01, not 15.00.
    if (rules.perSquareFoot) {
      record.c1 = cents(record.c1 / rules.squareFeet);
      record.c2 = cents(record.c2 / rules.squareFeet);
    }
  }
  // These come after the rounding above so that the single period stays as stored; 10.004 is not
  // cut to 10.00.
  if (record.type == statementType::openingInventory) record.c2 = period(1);
  if (record.type == statementType::closingInventory) record.c2 = period(rules.periodBefore);
}

const InventoryGroup* InventoryGroups::find(const std::string& key) const {
  auto it = groups_.find(key);
  return it == groups_.end() ? nullptr : &it->second;
}

const InventoryGroup& InventoryGroups::open(const std::string& key, const StatementRecord& record,
                                            const files::ChartRecord* baseRecord) {
  InventoryGroup g;
  if (record.type == statementType::openingInventory) {
    g.current = record.a[0];
    g.yearToDate = record.a[1];
  }
  if (baseRecord && baseRecord->type == statementType::groupBase) g.base = baseRecord->amount[0];
  // Opening a key again replaces its group. The reference stays valid while other groups are
  // added, since std::map does not move its elements.
  return groups_[key] = g;
}

void makeInventoryLine(StatementRecord& record, const InventoryGroup& group,
                       const FigureRules& rules) {
  // With base 1482.74 and current amount -13.33, type 22 gives 1469.41 and type 23 gives -1482.74,
  // so the pair nets to the -13.33.
  if (record.type == statementType::openingInventory) {
    record.a[0] = group.base + group.current;
    record.a[1] = group.base + group.yearToDate;
  } else {
    record.a[0] = -group.base;
    record.a[1] = -group.base;
  }
  if (rules.perSquareFoot) {
    record.a[0] = cents(record.a[0] / rules.squareFeet);
    record.a[1] = cents(record.a[1] / rules.squareFeet);
  }
  record.type = 9;
}

void makeBalanceSheetChangeLine(StatementRecord& record, const files::ChartRecord* referenced,
                                const FigureRules& rules) {
  double current = 0, yearToDate = 0;
  if (referenced && referenced->type >= 1 && referenced->type <= 7) {
    const auto& a = referenced->amount;
    current = a[3] + a[4];
    // The type must be tested before it becomes 9 below. A balance of 4843.60 after a net movement
    // of -324.38 was 5167.98 before it.
    if (record.type == statementType::balanceBeforePeriod) current = a[0] - current;
    yearToDate = a[1] + a[2];
  }
  if (rules.perSquareFoot) {
    current = cents(current / rules.squareFeet);
    yearToDate = cents(yearToDate / rules.squareFeet);
  }
  record.a[0] = current;
  record.a[1] = yearToDate;
  record.type = 9;
}

double percentRatio(double amount, double base) {
  return std::fabs(base) < 0.01 ? 0.0 : amount / base;
}

bool comparisonInCents(const FigureRules& rules) {
  return !rules.wholeUnits && rules.perSquareFoot;
}

ComparisonColumn comparisonColumn(double comparison, double actual, const FigureRules& rules) {
  ComparisonColumn c;
  c.inCents = comparisonInCents(rules);
  const auto display = c.inCents ? cents : wholeUnits;
  c.comparison = display(comparison);
  // Both figures are rounded before subtracting, so the printed columns agree: 100.5 against 99.4
  // shows 101, 99 and 2, not the 1 that the raw difference would round to.
  c.actual = display(actual);
  // The difference of two rounded figures, held at their precision.
  c.variance = display(c.comparison - c.actual);
  if (std::fabs(c.variance) < 0.01) c.variance = 0;
  // No division by a zero comparison figure; the flag is set only if there is a variance, so two
  // zeros give a plain 0 percent.
  if (std::fabs(c.comparison) < 0.01) {
    c.noBase = c.variance != 0;
    c.percent = 0;
  } else {
    // The divisor keeps its sign: -300 against -330 is a variance of 30 and -10 percent.
    c.percent = tenths(c.variance * 100 / c.comparison);
    if (std::fabs(c.percent) > 999.9) c.percent = c.percent < 0 ? -999.9 : 999.9;
  }
  return c;
}

bool lineLeftOut(int code, bool printZeroLines, std::initializer_list<double> shown) {
  // Code 0 wins even when zero lines are printed. Below, each amount is tested alone, so 5 and -5
  // do not cancel out.
  if (code == 0) return true;
  if (printZeroLines) return false;
  for (double x : shown)
    if (std::fabs(x) >= 0.01) return false;
  return true;
}

}  // namespace gl::incomestatement
