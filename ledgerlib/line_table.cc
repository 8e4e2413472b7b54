/*
 * Stores account numbers in one vector and their figures in a second, flat one, so entry i owns
 * width_ slots starting at i * width_. Both vectors must grow and clear together. Range lookups
 * halve the table, so callers have to enter accounts in ascending order.
 */
#include "ledgerlib/line_table.h"

namespace gl {

std::span<const double> LineTable::figures(std::size_t i) const {
  return std::span<const double>(figures_).subspan(i * width_, width_);
}

void LineTable::enterAccount(int account, std::span<const double> figures) {
  if (accounts_.empty() || accounts_.back() != account) {
    append(account, figures);
    return;
  }
  double* last = figures_.data() + (accounts_.size() - 1) * width_;
  for (std::size_t k = 0; k < width_ && k < figures.size(); ++k) last[k] += figures[k];
}

void LineTable::append(int account, std::span<const double> figures) {
  accounts_.push_back(account);
  for (std::size_t k = 0; k < width_; ++k) figures_.push_back(k < figures.size() ? figures[k] : 0);
}

void LineTable::clear() {
  accounts_.clear();
  figures_.clear();
}

std::size_t LineTable::rangeStart(int first) const {
  if (accounts_.empty()) return 0;
  // Entries counted from 1: lo stays below the range (or at entry 1), hi at
  // or above its start (or at the last entry), until they meet.
  std::size_t lo = 1, hi = accounts_.size();
  for (;;) {
    const std::size_t mid = (lo + hi) / 2;
    // Once lo and hi are adjacent, mid rounds down to lo and the halving ends.
    if (lo >= mid) break;
    if (accounts_[mid - 1] >= first)
      hi = mid;
    else
      lo = mid;
  }
  // For 4010, 4100, 4200 and first 4200 this returns index 1 (4100), which forEachInRange skips.
  return lo - 1;
}

std::vector<double> LineTable::rangeSum(int first, int last) const {
  std::vector<double> sum(width_, 0.0);
  forEachInRange(first, last, [&](std::size_t i) {
    const double* f = figures_.data() + i * width_;
    for (std::size_t k = 0; k < width_; ++k) sum[k] += f[k];
  });
  return sum;
}

}  // namespace gl
