// Dates and periods: six-digit date texts (MMDDYY, YYMMDD), the days-per-
// month table, and the table of 25 period ends built from the fiscal year end.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace gl {

// February always 29: there is no leap-year rule in the period table.
inline constexpr std::array<int, 12> daysPerMonth{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Entries 1-25 at indexes 1-25 (index 0 unused), each YYMMDD.
using PeriodEnds = std::array<std::string, 26>;

PeriodEnds buildPeriodEnds(std::string_view fiscalYearEnd);  // MMDDYY
std::string toSortableDate(std::string_view mmddyy);         // YYMMDD
// The other way: YYMMDD back to MMDDYY.
std::string fromSortableDate(std::string_view yymmdd);

// The date rules. Each program uses the one its checks call for; they differ
// on purpose.
//
// The range rules of the company dates: empty for a valid date, else the
// first failing rule's message, "Month Range Error" (month outside 1-12),
// "Day Range Error" (day outside 1-31, whatever the month) or "Year Range
// Error" (year below 70).
std::string checkDate(std::string_view mmddyy);
// The transaction date check of the posting preparation, made on the text:
// every character a blank or a digit, month 1-12 by value, day text "01" to
// "31", year text above "70" (so year 70 itself fails).
bool validTransactionDate(std::string_view mmddyy);
// A real calendar date: month 1-12, day 1 to the month's length, 29 February
// only in leap years (of the full year). The texts are two-digit parts.
bool isCalendarDate(std::string_view month, std::string_view day, std::string_view year);
// The century of a two-digit year: 70-99 are 1970-1999 and 00-69 are
// 2000-2069 (the ledger's dates sort as YYMMDD and the company dates begin at
// year 70).
int fullYear(int twoDigitYear);
bool isLeapYear(int year);

}  // namespace gl
