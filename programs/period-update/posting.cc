/*
 * Works out where a late entry goes without touching a file. The date gives a period and the
 * account type a kind; postingOf combines the two into amounts and a period range for the caller
 * to add to its records. The caller drops entries without a period or with kind notPosted before
 * calling postingOf.
 */
#include "programs/period-update/posting.h"

#include "ledgerlib/files/chart.h"
#include "ledgerlib/periods.h"
#include "ledgerlib/shell.h"

namespace gl::periodupdate {
namespace {

// A debit goes to the debit amount (2 or 4), anything else to the credit
// amount (3 or 5).
void addDebitOrCredit(Posting& p, std::size_t debitIndex, double amount) {
  // Credits keep their sign: -40 with debitIndex 1 puts -40 into amount 3.
  p.chart[amount > 0 ? debitIndex : debitIndex + 1] += amount;
}

}  // namespace

std::optional<int> entryPeriod(const PeriodEnds& ends, int currentPeriod, LateJournal journal,
                               std::string_view date) {
  // A date in no period becomes 0, which fails both range tests below.
  const int k = periodOf(ends, date).value_or(0);
  if (journal == LateJournal::priorYear) {
    if (k >= 1 && k <= 12) return k;
    return std::nullopt;
  }
  // Periods of this fiscal year follow the prior year's twelve: 14 becomes period 2.
  const int period = k - 12;
  if (period >= 1 && period <= currentPeriod - 1) return period;
  return std::nullopt;
}

AccountKind accountKind(int type) {
  if (files::isBalanceSheetAccount(type)) return AccountKind::balanceSheet;
  if (files::isIncomeAccount(type)) return AccountKind::incomeStatement;
  return AccountKind::notPosted;
}

Posting postingOf(LateJournal journal, AccountKind kind, int period, int currentPeriod,
                  double amount) {
  Posting p;
  const bool lastPeriod = period == currentPeriod - 1;
  if (kind == AccountKind::balanceSheet) {
    p.chart[0] += amount;
    if (journal == LateJournal::priorPeriod) {
      addDebitOrCredit(p, 1, amount);
      if (lastPeriod) addDebitOrCredit(p, 3, amount);
    }
    // A balance carries into every later period of its year's history.
    p.firstPeriod = period;
    // With cp 4, an entry of period 1 fills periods 1 to 3.
    p.lastPeriod = journal == LateJournal::priorPeriod ? currentPeriod - 1 : 12;
  } else if (kind == AccountKind::incomeStatement) {
    if (journal == LateJournal::priorPeriod) {
      p.chart[1] += amount;
      if (lastPeriod) p.chart[0] += amount;
    } else {
      p.earnings = true;
    }
    p.firstPeriod = p.lastPeriod = period;
  }
  return p;
}

}  // namespace gl::periodupdate
