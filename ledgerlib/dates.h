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
// Empty for a valid date, else "Month Range Error", "Day Range Error" or
// "Year Range Error".
std::string checkDate(std::string_view mmddyy);

}  // namespace gl
