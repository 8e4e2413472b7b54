/*
 * Decides whether a chart account is printed, and reads the reference and date of journal records.
 * judgeAccount applies mappedType, zeroTestAmount and underOneCent in a fixed order, and the first
 * test that rejects the account gives the verdict.
 */
#include "programs/ytd-ledger/selection.h"

#include <cmath>

namespace gl::ytdledger {

int mappedType(int storedType) {
  // The ledger counts retained earnings with the equity.
  if (storedType == files::accountType::retainedEarnings) return 6;
  return files::reportedType(storedType);
}

double zeroTestAmount(const files::ChartRecord& account) {
  return account.incomeAccount() ? account.amount[1] : account.amount[0];
}

bool underOneCent(double amount) {
  return std::trunc(amount * 100) == 0;
}

Verdict judgeAccount(const files::ChartRecord& account, const Selection& selection,
                     const std::function<bool()>& hasJournal) {
  if (account.key() < selection.fromKey) return Verdict::beforeFrom;
  // Tested after mapping, so 21 and 22 pass as 1 and 9.
  if (mappedType(account.type) > 10) return Verdict::notAnAccount;
  // hasJournal stands last, so it is called only for an amount under one cent with zeroBalances at
  // 'N'.
  if (selection.zeroBalances == 'N' && underOneCent(zeroTestAmount(account)) && !hasJournal())
    return Verdict::zeroWithoutActivity;
  return Verdict::print;
}

bool isBeginningBalance(const files::JournalHistory& record) {
  return record.reference == "BEG  " || record.reference == "Begin";
}

std::string monthOf(std::string_view date) {
  return date.size() >= 4 ? std::string(date.substr(2, 2)) : std::string();
}

}  // namespace gl::ytdledger
