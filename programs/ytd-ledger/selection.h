// Which chart accounts the year-to-date ledger prints, and how it reads a
// journal history record: the account type as the ledger counts it, the
// amount behind the zero-balance test, the selection of one account, the
// beginning-balance record and the months of the journal dates. Plain
// functions of records and answers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/journal.h"

namespace gl::ytdledger {

// The TO key of "all accounts".
inline constexpr std::string_view lastAccountKey = "99999999";

// The answers of the dialogue that choose the accounts.
struct Selection {
  std::string fromKey = " ";  // compared as text with the account key
  std::string toKey = std::string(lastAccountKey);
  char zeroBalances = 'N';  // 'Y': print zero-balance accounts without activity
};

// The type the ledger counts an account as: 21 as 1, 22 as 9, 7 as 6.
int mappedType(int storedType);
// The amount the zero-balance test looks at: the year to date (amount 2)
// for the income-statement types 8, 9, 10 and 22 as stored, otherwise the
// balance (amount 1).
double zeroTestAmount(const files::ChartRecord& account);
// True when the amount is under one cent (its cents, cut toward zero, are 0).
bool underOneCent(double amount);

// Why an account of the chart is not printed.
enum class Verdict { print, beforeFrom, notAnAccount, zeroWithoutActivity };

// The verdict on a chart record within the range (its key not beyond the
// TO key). `hasJournal` tells whether the journal history holds any record
// of the account; it is asked only when the zero-balance test needs it.
Verdict judgeAccount(const files::ChartRecord& account, const Selection& selection,
                     const std::function<bool()>& hasJournal);

// A beginning-balance record: its reference is exactly "BEG  " or "Begin".
// (It counts as one only as the first record of its account.)
bool isBeginningBalance(const files::JournalHistory& record);

// The month of a YYMMDD date, characters 3-4 (empty for a shorter text).
std::string monthOf(std::string_view date);

}  // namespace gl::ytdledger
