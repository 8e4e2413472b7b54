// The printed lines of the year-to-date general ledger, 80 columns wide:
// the page heading, the account header, a journal line, the month, account
// and general-account totals and the closing transaction and ledger totals.
// Pure text building: the report run decides which block comes next and
// keeps the sums; these functions only lay them out.
//
// Columns count from 1. Journal lines put a debit in 40-53 and a credit in
// 55-68; balances start at column 62 (a negative one in parentheses that
// close at column 80).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/files/journal.h"

namespace gl::ytdledger {

// Sums strictly above this print in the wide total layout.
inline constexpr double wideAmountLimit = 1'000'000'000;

// The texts of a run's page heading that stay the same on every page.
struct HeadingTexts {
  std::string sessionDate;  // MM/DD/YY
  std::string companyCode;  // without trailing blanks
  std::string companyLine;  // the centred company name
  std::string dateLine;     // the centred date line, or empty
};

// The company name cut at its last character that is neither blank nor
// zero byte, centred on 79 columns.
std::string centredCompanyName(std::string_view name);
// The date line as typed, centred on 80 columns.
std::string centredDateLine(std::string_view answer);

// The eight heading lines of page `pageNumber`; `time` is HH:MM:SS.
std::vector<std::string> headingLines(const HeadingTexts& texts, int pageNumber,
                                      std::string_view time);

// A balance from column 62: zero or positive with "  ###########,.##",
// negative as its absolute value in the parenthesised picture of its number
// of integer digits (1 to 11).
std::string balanceText(double balance);
// The same appended to `out`.
void appendBalance(std::string& out, double balance);
// Index 1-11 of the parenthesised picture for a negative balance.
int negativePictureIndex(double balance);

// The month's name (9 characters, 11 for the 13th period; empty for 0 and
// any number outside 1-13).
std::string_view monthName(int month);

// The three lines of an account header: numbers, description and the
// beginning balance; 32 asterisks; one blank.
std::vector<std::string> accountHeaderLines(std::string_view general, std::string_view sub,
                                            std::string_view description, double beginningBalance);
// A journal line: date MM/DD/YY, description, journal code and reference,
// then the amount (taken positive) in the debit column when above 0,
// otherwise in the credit column.
std::string journalLine(const files::JournalHistory& record);
// The same appended to `out` (a buffer the run reuses line after line).
void appendJournalLine(std::string& out, const files::JournalHistory& record);

// The month total of `month` (its number): 5 lines, or 7 when the credits
// exceed the wide-amount limit.
std::vector<std::string> monthTotalLines(int month, double debits, double credits, double balance);
// The account's year-to-date total and balance: 6 or 8 lines.
std::vector<std::string> accountTotalLines(double debits, double credits, double balance);
// The total of a general account over its sub-accounts: 9 or 11 lines.
std::vector<std::string> groupTotalLines(double debits, double credits, double balance);

// The figures of the closing page.
struct LedgerTotals {
  double totalDebits = 0, totalCredits = 0;
  double assets = 0, liabilities = 0, equity = 0, income = 0, expense = 0;  // as summed
  double beginningDebits = 0, beginningCredits = 0;
  double endingDebits = 0, endingCredits = 0;
};
// The 27 lines of the transaction and ledger totals (the type totals print
// as absolute values, the differences with their sign).
std::vector<std::string> ledgerTotalLines(const LedgerTotals& totals);

}  // namespace gl::ytdledger
