// The figures of the income statement, as plain functions of records: the
// rounding and scaling of an account record with its unposted journal
// amount, the budget or last-year figures beside it, the inventory lines and
// their groups, the balance-sheet change lines, the percent of the 100
// comparison account, the variance columns and the rule that leaves zero
// lines out. The run (income_statement.cc) reads the records and calls these.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/statement_walk.h"

namespace gl::incomestatement {

// What the figures depend on, fixed for the run.
struct FigureRules {
  bool unposted = true;        // posting state "0": the period is not posted yet
  bool perSquareFoot = false;  // only with square feet of 1 or more
  double squareFeet = 0;       // F
  bool wholeUnits = false;     // company option 2
  bool compared = false;       // kinds 3 to 6
  int statementPeriod = 1;     // n: the company period, the one before it when posted
  int periodBefore = 12;       // the period before the company period (12 before period 1)
  bool closedYear = false;     // the statement period is the last of the closed year
};

// R, R1 and R10: rounding to cents, whole units and tenths, halves away
// from zero.
double cents(double x);
double wholeUnits(double x);
double tenths(double x);

// One statement record as the figures see it: the chart record's fields,
// its amounts after decoding, and its comparison figures.
struct StatementRecord {
  std::string account = "0000";  // 4 characters
  std::string sub = "0000";      // 4 characters
  std::string description;       // 25 characters as stored
  int type = 0;
  int code = 0;               // statement code
  std::array<double, 5> a{};  // A1 to A5
  double c1 = 0, c2 = 0;      // comparison current and year to date

  std::string key() const { return account + sub; }
  int accountNumber() const;
  // Sub-account "0001" on a format record suppresses it.
  bool suppressed() const { return suppressedFormatRecord(sub); }
};

// Types 8, 9 and 10 print account lines (and so do the inventory and
// balance-sheet change lines once converted to type 9).
inline bool isAccountType(int type) {
  return type >= 8 && type <= 10;
}
// The records whose amounts take the rounding and the unposted journal sum.
inline bool takesJournalSum(int type) {
  return isAccountType(type) || type == 22;
}

// Decodes a chart record of the walk. For types 8, 9, 10 and 22 the
// amounts are rounded to cents; with the period not posted the current
// amount becomes the journal sum J and J is added to the year to date; with
// the per-square-foot option types 8 to 10 are scaled (a type-22 record is
// scaled later, as an inventory line).
StatementRecord decodeStatementRecord(const files::ChartRecord& chart, const FigureRules& rules,
                                      double journalSum);

// The comparison figures of a record from its budget or last-year record
// (nothing: all periods 0): C1 = P(n), C2 = P(1) + ... + P(n), rounded and
// scaled for types 8, 9, 10 and 22; a type-22 line compares its year to
// date with P(1), a type-23 line with P of the period before the company
// period, as stored.
void setComparisonFigures(StatementRecord& record, const files::HistoryRecord* comparison,
                          const FigureRules& rules);

// The groups of the inventory lines, by the key of their type-21 base
// record: the base amount B0 and the amounts of the type-22 record that
// opened the group.
struct InventoryGroup {
  double base = 0;        // B0
  double current = 0;     // G1
  double yearToDate = 0;  // G2
};

class InventoryGroups {
 public:
  // The group of a key, if it was opened.
  const InventoryGroup* find(const std::string& key) const;
  // Opens a group for an inventory record: a type-22 record brings its
  // amounts, a type-23 record none; the base is A1 of the base record when
  // that is of type 21 (as stored), else 0.
  const InventoryGroup& open(const std::string& key, const StatementRecord& record,
                             const files::ChartRecord* baseRecord);

 private:
  std::map<std::string, InventoryGroup> groups_;
};

// The amounts of an inventory line from its group: type 22 the base plus
// the group's amounts, type 23 minus the base in both; scaled per square
// foot with the option. The record becomes an account record of type 9.
void makeInventoryLine(StatementRecord& record, const InventoryGroup& group,
                       const FigureRules& rules);

// The amounts of a balance-sheet change line (types 27 and 28) from the
// referenced record (nothing, or a type other than 1 to 7: zeros): current
// = the period's debits and credits (type 28: the balance before them),
// year to date = the year's debits and credits; scaled per square foot.
// The record becomes an account record of type 9.
void makeBalanceSheetChangeLine(StatementRecord& record, const files::ChartRecord* referenced,
                                const FigureRules& rules);

// The percent ratio of an amount to its base (0 when the base is below 0.01
// in absolute value).
double percentRatio(double amount, double base);

// One comparison column pair (kinds 3 to 6): the comparison and actual
// figures with their display rounding (cents only with the per-square-foot
// option and amounts in cents, else whole units), the variance comparison -
// actual, and the percent of the variance to the comparison figure.
struct ComparisonColumn {
  double comparison = 0;
  double actual = 0;
  double variance = 0;
  double percent = 0;    // tenths, magnitude at most 999.9
  bool noBase = false;   // comparison figure 0 with a variance: "*****"
  bool inCents = false;  // the display rounding
};
ComparisonColumn comparisonColumn(double comparison, double actual, const FigureRules& rules);
// The display rounding is to cents.
bool comparisonInCents(const FigureRules& rules);

// A line is left out when its statement code is 0, or when zero lines are
// not printed and every amount it would show is below 0.01 in absolute
// value.
bool lineLeftOut(int code, bool printZeroLines, std::initializer_list<double> shown);

}  // namespace gl::incomestatement
