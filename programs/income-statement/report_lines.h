// The texts of the income statement's page, as pure functions: heading
// lines and column headings, account and subtotal lines of the plain kinds
// (amount in 16 characters, percent in 7) and of the comparison kinds
// (figures and variances in 14 characters, percent in 8), titles and
// underlines. Columns are counted from 1; "at column c" means the text
// starts in column c.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "programs/income-statement/figures.h"

namespace gl::incomestatement {

// Which amount columns a plain statement shows (the columns option).
enum class Columns { current = 1, yearToDate = 2, both = 3 };

inline bool showsCurrent(Columns c) {
  return c != Columns::yearToDate;
}
inline bool showsYearToDate(Columns c) {
  return c != Columns::current;
}

// The dollar signs of the amount columns: "$" on the first amounts after a
// page heading or a subtotal that restarts them.
class DollarSigns {
 public:
  void restart() { passed_ = 0; }
  // One amount column of a plain line, shown or not: "$" for the first two.
  char nextColumn();
  // A comparison line: "$" for every amount of the first line.
  char wholeLine();

 private:
  int passed_ = 0;
};

// The per-square-foot heading line: "Amount Per 12500 Square Feet".
std::string squareFeetLine(double squareFeet);

// The two column-heading lines of the plain kinds (1 and 2); the percent
// label is "Percent" or seven blanks.
std::array<std::string, 2> plainColumnHeadings(Columns columns, bool percent);
// The two column-heading lines of the comparison kinds; the column label is
// "Budget   ", "Last Year" or empty.
std::array<std::string, 2> comparisonColumnHeadings(std::string_view columnLabel);

// An amount of a plain line in 16 characters: in parentheses when its sign
// is abnormal for the statement code (below 10 a debit is normal, 10 and
// above a credit), with cents or, for whole units, without.
std::string amountText(double amount, int code, bool wholeUnits);
// A percent of a plain line in 7 characters from the ratio of the amount to
// its base: |ratio x 100| to tenths, at most 999.9, in parentheses with the
// amount's abnormal sign (none at all for statement code 10).
std::string percentText(double ratio, double amount, int code);

// One amount column of a plain line: amount and percent (nothing when the
// percent columns are off).
struct PlainColumn {
  double amount = 0;
  std::optional<double> ratio;
};

// An account or subtotal line of the plain kinds: the description at
// column 2, the current column at 28 and the year to date at 55, each a
// dollar sign or blank, the amount, a blank and the percent (seven blanks
// without percent columns). A column not shown prints nothing but passes a
// dollar sign.
std::string plainLine(std::string_view description, Columns columns, const PlainColumn& current,
                      const PlainColumn& yearToDate, int code, bool wholeUnits,
                      DollarSigns& dollars);

// A figure or variance of a comparison line in 14 characters, its picture
// chosen by the digits of its whole part.
std::string comparisonFigureText(double figure, char dollar, char open, char close, bool inCents);
// The percent of a comparison column in 8 characters ("  *****" when the
// comparison figure is 0 and the variance is not).
std::string comparisonPercentText(const ComparisonColumn& column);

// An account or subtotal line of the comparison kinds: the description at
// column 2, then comparison, actual, variance and percent of the current
// period at columns 27, 42, 57 and 71, and of the year to date at 80, 95,
// 110 and 124.
std::string comparisonLine(std::string_view description, const ComparisonColumn& current,
                           const ComparisonColumn& yearToDate, int code, DollarSigns& dollars);

// A type-11 title: the description, trimmed, centred on the report width.
std::string centredTitle(std::string_view description, int width);

// The underline of a type-18 (single, "-") or type-19 (double, "=") record.
std::string plainUnderline(char stroke, Columns columns, bool percent);
std::string comparisonUnderline(char stroke);

}  // namespace gl::incomestatement
