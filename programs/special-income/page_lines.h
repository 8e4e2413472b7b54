// The texts of the special income statement's page, as pure functions: the
// report width from the number of columns, centring, the column-heading
// line, the amount part (18 characters) and percent part (8) of a column,
// account and subtotal lines, underlines across all columns and type-11
// titles. Columns are counted from 1; "at column c" means the text starts in
// column c.
//
// The amounts differ from the income statement's: digits as BASIC writes
// them (".05" for five cents), parentheses only around an amount that does
// not round to zero, a percent with one blank in front where the income
// statement has one on each side.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "programs/special-income/figures.h"

namespace gl::specialincome {

// The description of a line starts at column 2, the columns at 27.
inline constexpr int firstColumn = 27;

// W = 26 + 19 per column, 8 more per column with percent columns.
int reportWidth(int columns, bool percentColumns);

// Half of (width - length), rounded to a whole number (halves up), in
// blanks before the text; none when the text is as wide as the width.
std::string centredOn(std::string_view text, int width);
// A title line of INCTITL (trimmed, or its replacement): centred on the
// report width, or on 80 when the report is not wider than the title.
std::string centredTitleLine(std::string_view title, int width);
// A type-11 title: its description, trimmed, from column (W - length) / 2 + 1.
std::string centredTitle(std::string_view description, int width);

// A column heading, trimmed and centred in 16 characters (no blanks after).
std::string centredHeading(std::string_view heading);
// The column-heading line: at column 27, for each column its centred
// heading padded to 19 characters, then "PERCENT" with percent columns.
std::string columnHeadingLine(const Columns& columns, bool percentColumns);

// The dollar signs of a page: "$" in every column of the first line after
// a page heading or a subtotal that restarts them.
class DollarSigns {
 public:
  void restart() { passed_ = 0; }
  // The sign of the next amount part of a line of `columns` columns.
  char next(int columns);

 private:
  int passed_ = 0;
};

// The amount text of a value: rounded to cents (whole units with the
// company's option), digits as BASIC writes them (".05", "1234.50"),
// thousands commas, in parentheses when its sign is abnormal for the
// statement code (a credit below 10, a debit from 10 on) and the rounded
// amount is not zero, otherwise a blank on each side.
std::string amountText(double value, int code, bool wholeUnits);
// The 18 characters of an amount column: a blank, the dollar sign or a
// blank, and the amount text right-aligned in 16.
std::string amountPart(double value, int code, bool wholeUnits, char dollar);
// The percent text of a ratio: |ratio x 100| in single precision, at most
// 999.9, to tenths ("12.3", "100.0", ".5"), in parentheses with the
// amount's abnormal sign; with statement code 10, never enclosed and no
// blank in front.
std::string percentText(double ratio, double value, int code);
// The 8 characters of a percent column: a blank and the percent text
// right-aligned in 7.
std::string percentPart(double ratio, double value, int code);

// One column of an account or subtotal line: its value and, with percent
// columns, its ratio to the column's base.
struct Cell {
  double value = 0;
  std::optional<double> ratio;
};
// An account or subtotal line: the description at column 2, then each
// column's amount part and percent part.
std::string amountLine(std::string_view description, std::span<const Cell> cells, int code,
                       bool wholeUnits, DollarSigns& dollars);

// An underline at column 27: for each column a blank and 17 copies of the
// stroke, with percent columns a blank and 7 more.
std::string underline(char stroke, int columns, bool percentColumns);

}  // namespace gl::specialincome
