/*
 * Turns one record's period amounts into the column values of a statement line. History is taken
 * per source first, unposted lines are sorted into buckets and added on top, and each column then
 * sums its range, plus an inventory group's amount where one is given. That order matters because
 * taking history overwrites what the source already holds. Period limits are enforced where single
 * periods are read or added, so a column's range may run past 1 to 12.
 */
#include "programs/special-income/figures.h"

#include <algorithm>
#include <cmath>

#include "ledgerlib/periods.h"

namespace gl::specialincome {

int sourceOf(const files::SpecialColumn& column) {
  switch (column.source) {
    case 'L':
      return lastYear;
    case 'B':
      return budget;
    default:
      return thisYear;
  }
}

std::array<bool, sourceCount> usedSources(const Columns& columns) {
  std::array<bool, sourceCount> used{};
  for (const auto& c : columns) used[static_cast<std::size_t>(sourceOf(c))] = true;
  return used;
}

double PeriodFigures::at(int source, int period) const {
  if (period < 1 || period > 12) return 0;
  return f_[static_cast<std::size_t>(source)][static_cast<std::size_t>(period - 1)];
}

void PeriodFigures::add(int source, int period, double amount) {
  if (period < 1 || period > 12) return;
  f_[static_cast<std::size_t>(source)][static_cast<std::size_t>(period - 1)] += amount;
}

void PeriodFigures::take(int source, const files::HistoryRecord& history) {
  for (int p = 1; p <= 12; ++p)
    f_[static_cast<std::size_t>(source)][static_cast<std::size_t>(p - 1)] =
        history.period[static_cast<std::size_t>(p - 1)];
}

double PeriodFigures::range(int source, int first, int last) const {
  double sum = 0;
  for (int p = first; p <= last; ++p) sum += at(source, p);
  return sum;
}

int journalPeriod(int companyPeriod) {
  return std::clamp(companyPeriod, 1, 12);
}

void UnpostedBuckets::add(std::string_view journal, std::string_view date, double amount) {
  const int p = periods_.period;
  // The search covers last year's slots 1 to 12 and this year's up to the current period, 16 when
  // P is 4. A date outside them falls back to P, which is a last-year slot: a prior-period line is
  // then dropped, while a PY line lands in last year's period 4.
  const int slot = periodOf(periods_.ends, date, p + 12).value_or(p);
  const bool priorPeriod = journal == periods_.priorPeriodJournal;
  const bool priorYear = journal == "PY";
  int bucket = p + 12;  // the current period of this year
  if (priorPeriod || priorYear) {
    const bool fits = priorPeriod ? slot > 12 : slot <= 12;
    if (!fits) return;
    bucket = slot;
  }
  b_[static_cast<std::size_t>(bucket)] += amount;
}

// The buckets are not emptied, so a second call would add the same amounts again.
void UnpostedBuckets::addTo(PeriodFigures& figures) const {
  for (int p = 1; p <= 12; ++p) {
    figures.add(thisYear, p, b_[static_cast<std::size_t>(p + 12)]);
    figures.add(lastYear, p, b_[static_cast<std::size_t>(p)]);
  }
}

ColumnValues columnValues(const Columns& columns, const PeriodFigures& figures,
                          std::span<const double> group) {
  ColumnValues v(columns.size(), 0.0);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const auto& column = columns[c];
    v[c] = (c < group.size() ? group[c] : 0.0) +
           figures.range(sourceOf(column), column.firstPeriod, column.lastPeriod);
  }
  return v;
}

// The pointer stays valid while other groups are opened, since map entries do not move; clear()
// ends it.
ColumnValues* InventoryGroups::find(const std::string& key) {
  auto it = groups_.find(key);
  return it == groups_.end() ? nullptr : &it->second;
}

ColumnValues& InventoryGroups::open(const std::string& key, bool openingInventory,
                                    const Columns& columns, const PeriodFigures& figures,
                                    int period, double baseAmount) {
  ColumnValues g(columns.size(), 0.0);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // With P at 4, a column ending in period 2 takes periods 3 and 4; one ending in 4 asks for 5
    // to 4 and gets 0.
    if (openingInventory)
      g[c] = figures.range(sourceOf(columns[c]), columns[c].lastPeriod + 1, period);
    g[c] += baseAmount;
  }
  // A group already open under the key is replaced, not added to.
  return groups_[key] = std::move(g);
}

double percentRatio(double value, double base) {
  return std::fabs(base) <= 0.001 ? 1.0 : value / base;
}

// Code 0 is tested first, so it wins even when zero lines are printed. An empty value list counts
// as all zero.
bool lineLeftOut(int code, bool printZeroLines, std::span<const double> values) {
  if (code == 0) return true;
  if (printZeroLines) return false;
  return std::none_of(values.begin(), values.end(), [](double v) { return std::fabs(v) > 0.001; });
}

}  // namespace gl::specialincome
