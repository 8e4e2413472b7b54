// The calendar test of the entry screen's date check. Two-digit years 70-99
// are 1970-1999 and 00-69 are 2000-2069 (the ledger's dates sort as YYMMDD
// and the company dates begin at year 70), so 02/29/00 is a valid date.
#pragma once

#include <string_view>

namespace gl::journal {

int fullYear(int twoDigitYear);
bool isLeapYear(int year);
// True for a real calendar date: month 1-12, day 1 to the month's length,
// 29 February only in leap years. Texts are the normalised 2-digit parts.
bool isCalendarDate(std::string_view month, std::string_view day, std::string_view year);

}  // namespace gl::journal
