// Period balancing of the posting preparation: the period-end table of the
// fiscal year and the year before, the rule that puts a prior-period or
// prior-year transaction into one of its 24 periods, the debit and credit
// sums of every period and of the current journal, and the out-of-balance
// blocks printed after the transactions.
//
// Period k (1-24) holds the dates after end k up to and including end k + 1;
// periods 13-24 are the current fiscal year, 1-12 the year before.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/dates.h"

namespace gl::postingprep {

struct PeriodBalancing {
  PeriodEnds ends;         // YYMMDD, entries 1-25
  int currentPeriod = 12;  // the company's period number, at most 12
  std::string priorPeriodJournal;
  std::array<double, 25> debit{}, credit{};    // D(k), C(k) at index k
  double currentDebit = 0, currentCredit = 0;  // the current journal
};

// The table from the fiscal year end (MMDDYY), every sum at 0. A period
// number above 12 counts as 12.
PeriodBalancing startPeriodBalancing(std::string_view fiscalYearEnd, int periodNumber,
                                     std::string_view priorPeriodJournal);

// Adds a transaction (journal code, date YYMMDD, amount) to the sums of its
// period; credits (negative amounts) to the credit sums. Returns false, and
// adds nothing, for a prior-period entry outside the periods before the
// current one or a prior-year entry outside the prior fiscal year: the
// record's date is incorrect.
bool assignTransaction(PeriodBalancing& balancing, std::string_view journal, std::string_view date,
                       double amount);

// An out-of-balance block: three printed lines (two empty lines follow it).
using BalancingBlock = std::array<std::string, 3>;

// The blocks of every sum pair that does not balance within 0.005: prior
// periods 1 to the current period, then the 12 prior-year periods, then the
// current journal.
std::vector<BalancingBlock> outOfBalanceBlocks(const PeriodBalancing& balancing);

// The section heading printed before the first block on a page (5 lines).
std::vector<std::string> balancingHeadingLines();

}  // namespace gl::postingprep
