// The line table of the statements: one entry per account number met in the
// walk over the chart, in the order of the walk (which is account order),
// each holding the same number of figures (the amount columns of the
// statement). Subtotal records sum the entries of an account range; the
// subtotals that count in later ranges are entries of their own.
//
// The table has no fixed size: it grows with the chart.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace gl {

class LineTable {
 public:
  // A table whose entries hold `width` figures each.
  explicit LineTable(std::size_t width) : width_(width) {}

  std::size_t width() const { return width_; }
  std::size_t size() const { return accounts_.size(); }
  bool empty() const { return accounts_.empty(); }
  // Entry i (from 0): its account number and figures.
  int account(std::size_t i) const { return accounts_[i]; }
  std::span<const double> figures(std::size_t i) const;

  // An account record: its figures are added into the last entry when that
  // has the same account number (the sub-accounts of one account share an
  // entry), otherwise they make a new entry. Missing figures count as 0.
  void enterAccount(int account, std::span<const double> figures);
  // Always a new entry (a subtotal that later ranges count again).
  void append(int account, std::span<const double> figures);
  void clear();

  // Visits, in table order, every entry whose account number lies from
  // `first` to `last`: the scan starts at the entry a binary search finds
  // for `first` and stops at the first entry above `last`.
  template <class Visit>
  void forEachInRange(int first, int last, Visit&& visit) const {
    for (std::size_t i = rangeStart(first); i < accounts_.size(); ++i) {
      if (accounts_[i] > last) break;
      if (accounts_[i] >= first) visit(i);
    }
  }
  // The figures summed over the range [first, last]; all 0 when no entry
  // lies in it.
  std::vector<double> rangeSum(int first, int last) const;

 private:
  // Where the scan of a range from `first` starts: the last entry below
  // `first` found by halving (or the first entry), so no entry of the range
  // lies before it.
  std::size_t rangeStart(int first) const;

  std::size_t width_;
  std::vector<int> accounts_;
  std::vector<double> figures_;  // width_ per entry
};

}  // namespace gl
