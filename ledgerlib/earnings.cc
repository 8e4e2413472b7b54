/*
 * Finds the accounts that share a year's earnings and splits an amount among them. earningsTargets
 * reads the chart backwards and collects percentage and account pairs; distributeEarnings sorts
 * its own copy of such a list and hands out rounded shares. The two are joined only by the target
 * list.
 */
#include "ledgerlib/earnings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ledgerlib/cursor.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/shell.h"

namespace gl {
namespace {

// The distribution records sit among the equity accounts: the backward scan
// from the first type-20 record stops below them.
constexpr int lowestEquityType = 6;

}  // namespace

std::vector<EarningsTarget> earningsTargets(Framework& fw, int chartSlot,
                                            std::string_view type20Account) {
  std::vector<EarningsTarget> targets;
  auto chart = scan<files::ChartRecord>(fw, chartSlot, 0);
  if (!chart.seek(zeroPad(std::string(type20Account), 4) + "0000")) return targets;
  // previous() runs first, so the record sought is itself not examined. Types from 6 up other than
  // the distribution type are passed over without ending the scan.
  while (chart.previous() && chart.record().type >= lowestEquityType) {
    const files::ChartRecord& record = chart.record();
    if (record.type == files::accountType::earningsDistribution)
      targets.push_back(
          {files::distributionPercentage(record.amount[0]), std::lround(record.amount[1])});
  }
  return targets;
}

std::vector<EarningsShare> distributeEarnings(double total, std::vector<EarningsTarget> targets) {
  std::vector<EarningsShare> shares;
  if (std::fabs(total) < 0.005 || targets.empty()) return shares;
  std::stable_sort(
      targets.begin(), targets.end(),
      [](const EarningsTarget& a, const EarningsTarget& b) { return a.account < b.account; });
  double remaining = total;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const bool last = i + 1 == targets.size();
    // The last target's percentage is not used: 60 and 30 percent of 100.00 give 60.00 and 40.00.
    const double share = last ? remaining : roundTo(targets[i].percentage * total / 100, 100);
    remaining -= share;
    shares.push_back({targets[i].account, share});
  }
  return shares;
}

}  // namespace gl
