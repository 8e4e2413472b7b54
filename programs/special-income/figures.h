// The figures of the special income statement, as plain functions: the
// period figures of a record in the three sources (this year's history, last
// year's, the budget), the unposted journal lines added to the periods they
// belong to, each column's sum over its period range, the inventory groups
// of the inventory lines, the percent of a column's base and the rule that
// leaves zero lines out. The run (special_income.cc) reads the records and
// calls these.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/dates.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/statement.h"

namespace gl::specialincome {

// The sources a column sums: this year (CHARTHST), last year (LASTYEAR) and
// the budget (BUDGL), as indexes 0 to 2.
inline constexpr int thisYear = 0, lastYear = 1, budget = 2;
inline constexpr int sourceCount = 3;

using Columns = std::vector<files::SpecialColumn>;
// The value of every column of a line, V(1) to V(n).
using ColumnValues = std::vector<double>;

// The source index of a column ('C', 'L' or 'B').
int sourceOf(const files::SpecialColumn& column);
// Which sources at least one column names; only those are read.
std::array<bool, sourceCount> usedSources(const Columns& columns);

// F(p, s) of one record: periods 1 to 12 of each source; periods 0 and 13
// always count as 0.
class PeriodFigures {
 public:
  double at(int source, int period) const;
  void add(int source, int period, double amount);
  // Periods 1 to 12 of a history record (its 13th figure is never used).
  void take(int source, const files::HistoryRecord& history);
  // F(first) + ... + F(last) of a source; 0 when first is above last.
  double range(int source, int first, int last) const;

 private:
  std::array<std::array<double, 12>, sourceCount> f_{};
};

// How unposted journal lines find their period.
struct JournalPeriods {
  PeriodEnds ends;                 // D(1) to D(25) from the fiscal year end
  int period = 1;                  // P: the company period, held to 1-12
  std::string priorPeriodJournal;  // this year's prior-period adjustments
};
// The company period as the journal lines use it: below 1 is 1, above 12 is 12.
int journalPeriod(int companyPeriod);

// The 25 buckets B(1) to B(25) of one record's unposted lines.
class UnpostedBuckets {
 public:
  explicit UnpostedBuckets(const JournalPeriods& periods) : periods_(periods) {}
  // One JOURTRAN line: its slot is the period k (1 to P + 12) whose dates
  // it falls in, P when none. A prior-period line of this year (slot above
  // 12) and a "PY" line of last year (slot 12 or less) go to their slot;
  // any other line goes to the current period of this year, whatever its
  // date; a prior-period line dated last year and a "PY" line dated this
  // year go nowhere.
  void add(std::string_view journal, std::string_view date, double amount);
  // F(p, this year) += B(p + 12) and F(p, last year) += B(p), p = 1 to 12.
  void addTo(PeriodFigures& figures) const;

 private:
  const JournalPeriods& periods_;
  std::array<double, 26> b_{};  // index 1 to 25
};

// V(c) = G(c) + F(f) + ... + F(l) of the column's source; `group` (G, the
// inventory group amounts) may be empty.
ColumnValues columnValues(const Columns& columns, const PeriodFigures& figures,
                          std::span<const double> group = {});

// The inventory groups of the inventory lines (types 22 and 23), by the key
// of their base record: twelve column amounts G(c) each.
class InventoryGroups {
 public:
  // The group of a key; nullptr when it is not opened yet.
  ColumnValues* find(const std::string& key);
  // Opens a group: for an opening-inventory record (type 22), G(c) is the
  // periods after the column's last period up to P of its own figures;
  // otherwise 0. The base record's amount (a type-21 record's A1) is added
  // to every column.
  ColumnValues& open(const std::string& key, bool openingInventory, const Columns& columns,
                     const PeriodFigures& figures, int period, double baseAmount);
  void clear() { groups_.clear(); }

 private:
  std::map<std::string, ColumnValues> groups_;
};

// The percent ratio of a value to its base: 1 when the base is 0.001 or
// less in absolute value.
double percentRatio(double value, double base);

// A line is left out when its statement code is 0, or when zero lines are
// not printed and no value exceeds 0.001 in absolute value.
bool lineLeftOut(int code, bool printZeroLines, std::span<const double> values);

}  // namespace gl::specialincome
