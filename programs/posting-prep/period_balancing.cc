/*
 * Collects transactions into debit and credit sums and turns the pairs that do not cancel out into
 * printable blocks. startPeriodBalancing comes first, because it builds the table of period ends
 * that the later steps read. assignTransaction then picks the sums by journal code and date, and
 * outOfBalanceBlocks reads them once the transactions are in. Dates are compared as text, which
 * gives date order for six-digit YYMMDD values within one century.
 */
#include "programs/posting-prep/period_balancing.h"

#include <cmath>

#include "ledgerlib/periods.h"
#include "ledgerlib/picture.h"
#include "programs/posting-prep/report_lines.h"

namespace gl::postingprep {
namespace {

constexpr std::string_view periodEndingPicture = R"(   Period Ending  \\/\\/\\ )";
constexpr std::string_view debitsPicture = "                    Debits  = ##,###,###,###.##";
constexpr std::string_view creditsPicture = "                    Credits = ##,###,###,###.##";

// Credits are stored as negative amounts, so a balanced pair adds up to about zero; 100.00 and
// -40.00 leave 60.00.
bool outOfBalance(double debit, double credit) {
  return std::fabs(debit + credit) >= 0.005;
}

// Month, day and year of a YYMMDD period end in the picture's three fields.
std::string periodEnding(std::string_view yymmdd) {
  return formatPicture(periodEndingPicture,
                       {std::string(yymmdd.substr(2, 2)), std::string(yymmdd.substr(4, 2)),
                        std::string(yymmdd.substr(0, 2))});
}

BalancingBlock block(std::string first, double debit, double credit) {
  return {std::move(first), formatPicture(debitsPicture, {debit}),
          formatPicture(creditsPicture, {credit})};
}

}  // namespace

PeriodBalancing startPeriodBalancing(std::string_view fiscalYearEnd, int periodNumber,
                                     std::string_view priorPeriodJournal) {
  PeriodBalancing b;
  b.ends = buildPeriodEnds(fiscalYearEnd);
  // Keeps currentPeriod + 12 at 24 or below, the last index of the sum arrays.
  b.currentPeriod = periodNumber > 12 ? 12 : periodNumber;
  b.priorPeriodJournal = std::string(priorPeriodJournal);
  return b;
}

bool assignTransaction(PeriodBalancing& b, std::string_view journal, std::string_view date,
                       double amount) {
  const auto end = [&b](int k) -> const std::string& { return b.ends[static_cast<size_t>(k)]; };
  if (journal == b.priorPeriodJournal) {
    // For year end 123186 and period 4 this accepts dates after 851231 up to 860331, the end of
    // period 3. In period 1 both bounds are end 13, so no date fits.
    if (b.currentPeriod < 1 || !(end(13) < date && date <= end(b.currentPeriod + 12))) return false;
  } else if (journal == priorYearJournal) {
    if (!(end(1) < date && date <= end(13))) return false;
  } else {
    (amount < 0 ? b.currentCredit : b.currentDebit) += amount;
    return true;
  }
  // 860315 lies after end 15 (860228) and not after end 16 (860331), so it goes to index 15.
  if (const auto k = periodOf(b.ends, date))
    (amount < 0 ? b.credit : b.debit)[static_cast<size_t>(*k)] += amount;
  return true;
}

std::vector<BalancingBlock> outOfBalanceBlocks(const PeriodBalancing& b) {
  std::vector<BalancingBlock> blocks;
  const auto add = [&](std::string_view label, int number, int k) {
    const auto i = static_cast<size_t>(k);
    if (!outOfBalance(b.debit[i], b.credit[i])) return;
    blocks.push_back(block(
        std::string(label) + numberText(number) + "   Out of Balance " + periodEnding(b.ends[i]),
        b.debit[i], b.credit[i]));
  };
  // Index 14 is printed as No. 2, the period's number within the current fiscal year.
  for (int k = 13; k <= b.currentPeriod + 12; ++k) add("Prior Period No.", k - 12, k);
  for (int k = 1; k <= 12; ++k) add("Prior Year No.", k, k);
  if (outOfBalance(b.currentDebit, b.currentCredit))
    blocks.push_back(block("Current Period Out of Balance", b.currentDebit, b.currentCredit));
  return blocks;
}

std::vector<std::string> balancingHeadingLines() {
  return {"", "", " PERIOD BALANCING ERRORS", ruleLine(), ""};
}

}  // namespace gl::postingprep
