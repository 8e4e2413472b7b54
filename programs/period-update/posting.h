// The arithmetic of the prior period update, apart from the files: which
// period a late entry belongs to, what posting it does to the five amounts
// of its chart record and to its period history.
//
// Two journals are posted: the company's prior-period journal (entries of
// periods 1 to cp - 1 of this fiscal year) and "PY" (entries of the prior
// fiscal year). cp is the company's period number, at most 12.
#pragma once

#include <array>
#include <optional>
#include <string_view>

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

}  // namespace gl::periodupdate
