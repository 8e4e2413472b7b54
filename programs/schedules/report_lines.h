// The printed lines of the subsidiary schedules, 80 columns: the page header,
// the schedule headers of the standard and the asset layout, account lines,
// account and schedule totals, asset lines and the asset schedule total.
// Pure text building, so the program's steps only decide which line comes
// next and with which amounts.
//
// Columns count from 1. Account lines put the first amount in 41-59 and the
// second in 61-79; their totals, with a dollar sign, sit in 40-59 and 60-79
// under rules in 42-59 and 62-79. Asset lines put cost, accumulated
// depreciation and net value in 29-46, 47-64 and 65-79.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl::schedules {

inline constexpr int pageWidth = 80;

// The kind of a schedule: one amount column (balance-sheet kind, BALSH) or
// two, current and year to date (income-statement kind, INCSTMT).
enum class Kind { balanceSheet, incomeStatement };

// What every page header shows besides the page number.
struct PageTexts {
  std::string companyCode;
  std::string companyLine;  // the centred company name
  std::string dateLine;     // the centred date line, or one blank
};

// The six lines of the page header.
std::vector<std::string> pageHeaderLines(const PageTexts& texts, int pageNumber);
// The six lines of a schedule header; `titleLine` is the centred title.
std::vector<std::string> scheduleHeaderLines(std::string_view titleLine, Kind kind,
                                             bool accountNumbers);
std::vector<std::string> assetHeaderLines(std::string_view titleLine, bool accountNumbers);

// One line of the standard layout: an account, or a general account's group.
struct AccountLine {
  std::string general, sub;  // numbers as texts
  std::string description;
  double first = 0, second = 0;
};
std::string accountLine(const AccountLine& line, Kind kind, bool accountNumbers);

// The three lines of a general account's total.
std::vector<std::string> accountTotalLines(std::string_view general, Kind kind, double first,
                                           double second);
// The eight lines of a standard schedule's total.
std::vector<std::string> scheduleTotalLines(Kind kind, double first, double second);

// One line of the asset layout; the net value is cost less depreciation.
std::string assetLine(std::string_view general, std::string_view description, double cost,
                      double depreciation, bool accountNumbers);
// The eight lines of an asset schedule's total.
std::vector<std::string> assetTotalLines(double cost, double depreciation);

}  // namespace gl::schedules
