// The arithmetic of the prior period update, apart from the files: which
// period a late entry belongs to, what posting it does to the five amounts
// of its chart record and to its period history, and how the prior year's
// earnings are spread over the retained earnings accounts.
//
// Two journals are posted: the company's prior-period journal (entries of
// periods 1 to cp - 1 of this fiscal year) and "PY" (entries of the prior
// fiscal year). cp is the company's period number, at most 12.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "ledgerlib/dates.h"

namespace gl::periodupdate {

enum class LateJournal { priorPeriod, priorYear };

// The period (1-12) of an entry of `journal` dated `date` (YYMMDD): for the
// prior-period journal its period of this fiscal year, for "PY" its period
// of the prior fiscal year. Nothing when the date lies outside the periods
// the journal may post to (the same bounds posting preparation checks): such
// an entry is not posted.
std::optional<int> entryPeriod(const PeriodEnds& ends, int currentPeriod, LateJournal journal,
                               std::string_view date);

// How an account takes postings, by its type.
enum class AccountKind {
  balanceSheet,     // 1-7 and 21
  incomeStatement,  // 8-10 and 22
  notPosted,        // every other type: the entry stays in the journal
};
AccountKind accountKind(int type);

// What posting one amount does.
struct Posting {
  std::array<double, 5> chart{};  // added to amounts 1-5 of the chart record
  // Periods firstPeriod to lastPeriod (1-13) of the history record
  // (CHARTHST for the prior-period journal, LASTYEAR for "PY") get the
  // amount; none when firstPeriod > lastPeriod.
  int firstPeriod = 1, lastPeriod = 0;
  bool earnings = false;  // the amount joins the prior year's earnings
};

// The posting of `amount` on an account of `kind` (not notPosted) for an
// entry of `period` (from entryPeriod).
Posting postingOf(LateJournal journal, AccountKind kind, int period, int currentPeriod,
                  double amount);

// One entry of the current earnings distribution of the chart.
struct EarningsTarget {
  double percentage = 0;  // as read for the distribution (six decimals)
  long account = 0;       // general number of a retained earnings account
};

struct EarningsShare {
  long account = 0;
  double amount = 0;
};

// The prior year's earnings `total` spread over the targets in order of
// their account numbers: each share is its percentage of the total rounded
// to cents, the last takes what remains, so the shares add up to the total.
// Nothing when the total is zero to within 0.005.
std::vector<EarningsShare> distributeEarnings(double total, std::vector<EarningsTarget> targets);

}  // namespace gl::periodupdate
