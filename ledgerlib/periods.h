// Period figures: which period a statement shows, the current-period and
// year-to-date amounts of a chart record and of a history record's thirteen
// periods, the budget and last-year figures read from BUDGL and LASTYEAR,
// the unposted JOURTRAN amounts of an account up to a date, and the period
// of a date in the table of period ends. Every report program takes its
// figures from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/cursor.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/journal.h"

namespace gl {

class Framework;

// --- Which period -----------------------------------------------------------

// A stored company period of 1 counts as 13 where the period before it is
// wanted (the new year's first period follows period 13 of the old one):
// countedPeriod(1) is 13, any other number is itself.
int countedPeriod(int storedPeriod);
// The period before the company period: 12 for a stored 1, else one less.
int periodBefore(int storedPeriod);

// Whether the current period is already posted, as the menu leaves it in the
// session block (the value 0 or 1, or its character "0" or "1").
enum class PostingState { unposted, posted };
PostingState postingStateOf(std::uint8_t sessionByte);

// The statement period: the company period while the current period is not
// yet posted, the period before it once it is.
int statementPeriod(int companyPeriod, PostingState state);

// A posted statement at company period 1 shows the last period of the
// fiscal year before, which the year close has closed: its figures are in
// last year's history (LASTYEAR, with company option 3), while the chart's
// year amounts have started again at zero.
bool showsClosedYear(int companyPeriod, PostingState state);

// --- Amounts of a record ----------------------------------------------------

struct PeriodAmounts {
  double current = 0;     // the statement period
  double yearToDate = 0;  // periods 1 to the statement period
};

// The chart's own amounts: an income-statement account's current amount and
// year to date (amounts 1 and 2); a balance-sheet account's change in the
// period (amounts 4 + 5) and in the year (amounts 2 + 3); zeros otherwise.
PeriodAmounts chartAmounts(const files::ChartRecord& record);
// An income-statement account with the unposted journal sum of the current
// period: the current amount is the journal sum (it replaces the chart's),
// the year to date the chart's plus the journal sum; both rounded to cents.
PeriodAmounts incomeAmountsWithUnposted(const files::ChartRecord& record, double unposted);
// The balance a ledger line shows, plus `unposted`: a balance-sheet
// account's balance (amount 1), an income-statement account's year to date
// (amount 2); 0 for other types. Not rounded.
double ledgerBalance(const files::ChartRecord& record, double unposted = 0);

// P(p) of a history record; 0 outside periods 1-13.
double periodFigure(const files::HistoryRecord& history, int period);
// P(first) + ... + P(last), added in that order, over the periods of 1-13
// in the range; 0 when first is above last.
double periodRange(const files::HistoryRecord& history, int first, int last);
// For statement period n: P(n) and P(1) + ... + P(n).
PeriodAmounts historyAmounts(const files::HistoryRecord& history, int statementPeriod);

// --- Reading the figures ----------------------------------------------------

// The history record of an account key in the CHARTHST, LASTYEAR or BUDGL
// file open in `slot` (get equal on key 0); thirteen zeros, with the key,
// when there is none.
files::HistoryRecord readHistory(Framework& fw, int slot, std::string_view accountKey);
// Writes a history record into the CHARTHST or LASTYEAR file open in `slot`:
// rewrites the account's record, or inserts it when the file has none.
// Returns the record manager's status of the write.
int writeHistory(Framework& fw, int slot, const files::HistoryRecord& history);
// The budget or last-year figures of an account for statement period n:
// historyAmounts of its record in the file open in `slot`.
PeriodAmounts comparisonAmounts(Framework& fw, int slot, std::string_view accountKey,
                                int statementPeriod);

// The unposted JOURTRAN records of an account dated up to `lastDate`
// (YYMMDD), in date order: key 4 from the account key and six blanks
// through the account key and the date.
Cursor<files::JournalTransaction> unpostedTransactions(Framework& fw, int slot,
                                                       std::string_view accountKey,
                                                       std::string_view lastDate);
// The sum of their amounts.
double unpostedSum(Framework& fw, int slot, std::string_view accountKey, std::string_view lastDate);

// --- Periods of dates -------------------------------------------------------

// The period k of a date (YYMMDD) in the table of period ends: the k from 1
// to `lastPeriod` (at most 24) with end k < date <= end k + 1; nothing when
// no such period is there. Periods 1-12 are the previous fiscal year's,
// 13-24 this year's.
std::optional<int> periodOf(const PeriodEnds& ends, std::string_view date, int lastPeriod = 24);

}  // namespace gl
