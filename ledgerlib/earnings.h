// The current earnings distribution of the chart: the type-25 records among
// the equity accounts name the retained earnings accounts that take a
// year's earnings and each one's percentage. The prior period update spreads
// the prior year's late earnings with it, the period close a closed year's
// net income.
#pragma once

#include <string_view>
#include <vector>

namespace gl {

class Framework;

// One entry of the current earnings distribution of the chart.
struct EarningsTarget {
  double percentage = 0;  // as read for the distribution (six decimals)
  long account = 0;       // general number of a retained earnings account
};

struct EarningsShare {
  long account = 0;
  double amount = 0;
};

// Every type-25 record met reading the chart open in `chartSlot` backwards
// from the first type-20 record (`type20Account`, 4 digits), while the
// records are equity accounts or control records among them.
std::vector<EarningsTarget> earningsTargets(Framework& fw, int chartSlot,
                                            std::string_view type20Account);

// The earnings `total` spread over the targets in order of their account
// numbers: each share is its percentage of the total rounded to cents, the
// last takes what remains, so the shares add up to the total. Nothing when
// the total is zero to within 0.005.
std::vector<EarningsShare> distributeEarnings(double total, std::vector<EarningsTarget> targets);

}  // namespace gl
