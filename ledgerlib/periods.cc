/*
 * Decides which period a statement covers and gathers the amounts for it. Period 1 is counted as
 * 13, so stepping back from it lands on 12, and a posted state moves the statement back one
 * period. Amounts come from chart records, from history records or from unposted transactions read
 * through a cursor. Functions that take a slot work on that file's shared recordBuffer in the
 * framework.
 */
#include "ledgerlib/periods.h"

#include <algorithm>

#include "ledgerlib/shell.h"

namespace gl {

int countedPeriod(int storedPeriod) {
  return storedPeriod == 1 ? 13 : storedPeriod;
}

// Stored 1 gives 12, stored 2 gives 1 and stored 7 gives 6.
int periodBefore(int storedPeriod) {
  return countedPeriod(storedPeriod) - 1;
}

PostingState postingStateOf(std::uint8_t sessionByte) {
  // Both the binary value 1 and the character '1' mean posted; other bytes count as unposted.
  return sessionByte == 1 || sessionByte == '1' ? PostingState::posted : PostingState::unposted;
}

int statementPeriod(int companyPeriod, PostingState state) {
  return state == PostingState::posted ? periodBefore(companyPeriod) : companyPeriod;
}

bool showsClosedYear(int companyPeriod, PostingState state) {
  // The one case where statementPeriod wraps round, from 1 to 12.
  return state == PostingState::posted && companyPeriod == 1;
}

PeriodAmounts chartAmounts(const files::ChartRecord& r) {
  if (r.incomeAccount()) return {r.amount[0], r.amount[1]};
  if (r.balanceSheetAccount()) return {r.amount[3] + r.amount[4], r.amount[1] + r.amount[2]};
  return {};
}

PeriodAmounts incomeAmountsWithUnposted(const files::ChartRecord& r, double unposted) {
  return {roundTo(unposted, 100), roundTo(r.amount[1] + unposted, 100)};
}

double ledgerBalance(const files::ChartRecord& r, double unposted) {
  if (r.balanceSheetAccount()) return r.amount[0] + unposted;
  if (r.incomeAccount()) return r.amount[1] + unposted;
  return 0;
}

double periodFigure(const files::HistoryRecord& h, int period) {
  // Periods outside 1 to 13 read as 0 instead of indexing past the array.
  if (period < 1 || period > 13) return 0;
  return h.period[static_cast<std::size_t>(period - 1)];
}

double periodRange(const files::HistoryRecord& h, int first, int last) {
  double sum = 0;
  // Bounds are clamped, so 0 to 20 sums periods 1 to 13, and a range ending before it starts sums
  // to 0.
  for (int p = std::max(first, 1); p <= std::min(last, 13); ++p) sum += periodFigure(h, p);
  return sum;
}

PeriodAmounts historyAmounts(const files::HistoryRecord& h, int n) {
  // For n = 3 this pairs period 3 alone with the sum of periods 1 to 3.
  return {periodFigure(h, n), periodRange(h, 1, n)};
}

files::HistoryRecord readHistory(Framework& fw, int slot, std::string_view accountKey) {
  if (callRecordManager(fw, slot, op::getEqual, accountKey, 0) == status::ok)
    return files::decode<files::HistoryRecord>(
        fw.data.files[static_cast<std::size_t>(slot)].recordBuffer);
  // Reached on any status but ok: the caller gets a record carrying just the account and sub of
  // the key, not an error.
  files::HistoryRecord none;
  const std::string key =
      files::chartKey(accountKey.substr(0, 4), accountKey.size() > 4 ? accountKey.substr(4) : "");
  none.account = key.substr(0, 4);
  none.sub = key.substr(4, 4);
  return none;
}

int writeHistory(Framework& fw, int slot, const files::HistoryRecord& history) {
  const std::string key = history.key();
  // The lookup has to precede filling the buffer, since a successful getEqual loads the stored
  // record there and would replace the encoded one. Its result also chooses between update and
  // insert.
  const bool found = callRecordManager(fw, slot, op::getEqual, key, 0) == status::ok;
  fw.data.files[static_cast<std::size_t>(slot)].recordBuffer = files::encodeHistory(history);
  return callRecordManager(fw, slot, found ? op::update : op::insert, key, 0);
}

PeriodAmounts comparisonAmounts(Framework& fw, int slot, std::string_view accountKey, int n) {
  return historyAmounts(readHistory(fw, slot, accountKey), n);
}

Cursor<files::JournalTransaction> unpostedTransactions(Framework& fw, int slot,
                                                       std::string_view accountKey,
                                                       std::string_view lastDate) {
  const std::string key(accountKey);
  // Six blanks take the date's place in the lower bound; they sort below digits, so the account's
  // earliest dates fall inside the range.
  return Cursor<files::JournalTransaction>(fw, slot, files::jourtranKey::accountDate,
                                           key + "      ", key + std::string(lastDate));
}

double unpostedSum(Framework& fw, int slot, std::string_view accountKey,
                   std::string_view lastDate) {
  // Only the amounts are read: the records are not taken apart.
  static const files::Field& amount = files::journalTransactionLayout().field("amount");
  const std::string key(accountKey);
  double sum = 0;
  for (const std::string& record : Cursor<std::string>(fw, slot, files::jourtranKey::accountDate,
                                                       key + "      ", key + std::string(lastDate)))
    sum += files::getReal(amount, record);
  return sum;
}

std::optional<int> periodOf(const PeriodEnds& ends, std::string_view date, int lastPeriod) {
  // Each step also reads ends[k + 1], so the cap of 24 makes 25 the highest index used.
  const int last = std::min(lastPeriod, 24);
  // A period runs from the day after ends[k] through ends[k + 1]: with ascending ends, a date
  // equal to ends[3] belongs to period 2. Dates at or before ends[1], or past the last end, yield
  // nullopt.
  for (int k = 1; k <= last; ++k)
    if (ends[static_cast<std::size_t>(k)] < date && date <= ends[static_cast<std::size_t>(k + 1)])
      return k;
  return std::nullopt;
}

}  // namespace gl
