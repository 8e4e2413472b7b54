/*
 * Builds the text of the statement's lines and prints nothing itself: callers pass figures and get
 * back finished strings. Amounts and percents are first turned into texts of fixed width, then
 * placed at the column positions below, so widths, positions and underlines must change together.
 * The plain layout has one amount and an optional percent per column, while the comparison layout
 * has four figures for each half. The one state carried from line to line is the DollarSigns
 * object, which limits dollar signs to the first line after a restart.
 */
#include "programs/income-statement/report_lines.h"

#include <cmath>
#include <cstdlib>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/numbers.h"
#include "ledgerlib/picture.h"
#include "ledgerlib/shell.h"

namespace gl::incomestatement {
namespace {

constexpr int descriptionColumn = 2;
constexpr int currentColumn = 28, yearToDateColumn = 55;
// One column right of the figures, because the dollar sign is not underlined: with the sign at 28,
// the 16-character amount fills 29 to 44 and the percent 46 to 52.
constexpr int currentUnderlineColumn = 29, yearToDateUnderlineColumn = 56;
constexpr int comparisonFirstColumn = 27;
// Figures are 14 characters wide, so 27, 42 and 57 leave room for each; the percent starts at 71.
constexpr int currentColumns[4] = {27, 42, 57, 71};
constexpr int yearToDateColumns[4] = {80, 95, 110, 124};

std::string rightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The number of digits of the whole part of |x|; 1 below 1.
int wholeDigits(double x) {
  int d = 1;
  // Drops one digit per pass: 1234.56 goes 1234, 123, 12, 1 and gives 4.
  for (double whole = std::floor(std::fabs(x)); whole >= 10; whole = std::floor(whole / 10)) ++d;
  return d;
}

// "#", "##", "###", "#,###", ... for d digits, with ".##" for cents.
std::string figurePicture(int digits, bool inCents) {
  std::string picture;
  for (int i = digits; i > 0; --i) {
    picture += '#';
    // A comma follows when a multiple of three digits remains, never after the last: 5 digits give
    // "##,###".
    if (i > 1 && (i - 1) % 3 == 0) picture += ',';
  }
  return inCents ? picture + ".##" : picture;
}

// A sign that is abnormal for the statement code: a credit on a debit line
// (code below 10) or a debit on a credit line (10 and above).
bool abnormal(double x, int code) {
  // Amounts under a cent have no sign worth showing. For example, -50 is enclosed on code 3 but
  // not on code 12.
  return std::fabs(x) >= 0.01 && ((x < 0 && code < 10) || (x > 0 && code >= 10));
}

}  // namespace

char DollarSigns::nextColumn() {
  // Counts columns, not lines; a plain line asks twice, so one line uses up both signs.
  if (passed_ >= 2) return ' ';
  ++passed_;
  return '$';
}

char DollarSigns::wholeLine() {
  if (passed_ >= 2) return ' ';
  // Both are used at once, so all figures of a comparison line get the sign and the next line gets
  // none.
  passed_ = 2;
  return '$';
}

std::string squareFeetLine(double squareFeet) {
  return "Amount Per " + plainDecimal(squareFeet) + " Square Feet";
}

std::array<std::string, 2> plainColumnHeadings(Columns columns, bool percent) {
  const std::string label = percent ? "Percent" : std::string(7, ' ');
  std::array<std::string, 2> lines;
  if (showsCurrent(columns)) {
    placeAt(lines[0], 35, "Current");
    placeAt(lines[0], 45, label);
    placeAt(lines[1], 35, "Period");
  }
  if (showsYearToDate(columns)) {
    placeAt(lines[0], 59, "Year to      " + label);
    placeAt(lines[1], 61, "Date");
  }
  return lines;
}

std::array<std::string, 2> comparisonColumnHeadings(std::string_view columnLabel) {
  std::array<std::string, 2> lines;
  placeAt(lines[0], comparisonFirstColumn,
          "----------------- Current Period -------------------  "
          "----------------- Year To Date --------------------");
  const std::string label(columnLabel);
  placeAt(lines[1], 34,
          label + "      Actual       Variance  Percent        " + label +
              "      Actual       Variance  Percent");
  return lines;
}

std::string amountText(double amount, int code, bool wholeUnits) {
  // The sign is judged on the unrounded amount, as the text below is built from the absolute
  // value.
  const bool enclosed = abnormal(amount, code);
  const double rounded = roundTo(std::fabs(amount), wholeUnits ? 1 : 100);
  // The amount in hundredths, as digits to split: 1234.5 gives "123450".
  const std::string digits = std::to_string(std::llround(rounded * 100));
  std::string text;
  if (rounded < 0.01)
    text = "0.00";
  else if (rounded < 1)
    text = "0." + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
  else
    text = digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
  // Positions count from the right and include the cents and the commas already inserted, so the
  // order matters: "1234567.00" becomes "1234,567.00", then "1,234,567.00".
  for (std::size_t group : {6u, 10u, 14u})
    if (text.size() > group) text.insert(text.size() - group, 1, ',');
  text = (enclosed ? '(' : ' ') + text + (enclosed ? ')' : ' ');
  // Cuts the point and cents but keeps the closing character: " 1,235.00 " becomes " 1,235 ".
  if (wholeUnits) text.erase(text.size() - 4, 3);
  return rightAligned(text, 16);
}

std::string percentText(double ratio, double amount, int code) {
  // The cap keeps the widest text, "(999.9)", within 7 characters.
  const double p = std::min(std::fabs(ratio * 100), 999.9);
  const auto t = static_cast<long>(std::floor(p * 10 + 0.5));
  const std::string digits = std::to_string(t);
  // The last digit is the tenth; half a percent has no other digit and prints as ".5".
  std::string text = digits.substr(0, digits.size() - 1) + "." + digits.back();
  const double value = static_cast<double>(t) / 10;
  // Code 10 gets neither parentheses nor the blanks in their place, so its percent ends one column
  // further right.
  if (code != 10) {
    const bool enclosed = value > 0.01 && (code < 10 ? amount < 0 : amount > 0);
    text = (enclosed ? '(' : ' ') + text + (enclosed ? ')' : ' ');
  }
  if (text.size() > 7) text = text.substr(text.size() - 7);
  return rightAligned(text, 7);
}

std::string plainLine(std::string_view description, Columns columns, const PlainColumn& current,
                      const PlainColumn& yearToDate, int code, bool wholeUnits,
                      DollarSigns& dollars) {
  std::string line;
  placeAt(line, descriptionColumn, description);
  auto column = [&](bool shown, int at, const PlainColumn& c) {
    // Asked before the test for a hidden column, so a line showing one column still uses up both
    // signs.
    const char dollar = dollars.nextColumn();
    if (!shown) return;
    const std::string percent =
        c.ratio ? percentText(*c.ratio, c.amount, code) : std::string(7, ' ');
    placeAt(line, at, dollar + amountText(c.amount, code, wholeUnits) + " " + percent);
  };
  column(showsCurrent(columns), columns == Columns::yearToDate ? yearToDateColumn : currentColumn,
         current);
  column(showsYearToDate(columns), yearToDateColumn, yearToDate);
  return line;
}

std::string comparisonFigureText(double figure, char dollar, char open, char close, bool inCents) {
  const int d = wholeDigits(figure);
  const int c = (d - 1) / 3;
  // Fills up to 14 characters: 1234.5 in cents has 4 digits and 1 comma, so 3 blanks precede "$
  // 1,234.50 ". A figure too long for this gets no blanks and widens the text.
  const int blanks = std::max(0, (inCents ? 8 : 11) - c - d);
  return std::string(static_cast<std::size_t>(blanks), ' ') + dollar + open +
         formatPicture(figurePicture(d, inCents), {std::fabs(figure)}) + close;
}

std::string comparisonPercentText(const ComparisonColumn& column) {
  if (column.noBase) return "  *****";
  // At most 3 digits are counted, so at least one blank always remains in front.
  const int d = std::min(wholeDigits(column.percent), 3);
  const bool negative = column.variance < 0;
  return std::string(static_cast<std::size_t>(4 - d), ' ') + (negative ? '(' : ' ') +
         formatPicture(figurePicture(d, false) + ".#", {std::fabs(column.percent)}) +
         (negative ? ')' : ' ');
}

std::string comparisonLine(std::string_view description, const ComparisonColumn& current,
                           const ComparisonColumn& yearToDate, int code, DollarSigns& dollars) {
  std::string line;
  placeAt(line, descriptionColumn, description);
  const char dollar = dollars.wholeLine();
  auto figure = [&](double x) {
    const bool enclosed = abnormal(x, code);
    return comparisonFigureText(x, dollar, enclosed ? '(' : ' ', enclosed ? ')' : ' ',
                                current.inCents);
  };
  // A variance is enclosed whenever it is negative, whatever the statement code.
  auto variance = [&](double v) {
    return comparisonFigureText(v, dollar, v < 0 ? '(' : ' ', v < 0 ? ')' : ' ', current.inCents);
  };
  auto columns = [&](const int(&at)[4], const ComparisonColumn& c) {
    placeAt(line, at[0], figure(c.comparison));
    placeAt(line, at[1], figure(c.actual));
    placeAt(line, at[2], variance(c.variance));
    placeAt(line, at[3], comparisonPercentText(c));
  };
  columns(currentColumns, current);
  columns(yearToDateColumns, yearToDate);
  return line;
}

std::string centredTitle(std::string_view description, int width) {
  const std::string title = trimRight(description);
  const int length = static_cast<int>(title.size());
  std::string line;
  // A 16-character title on width 80 starts at column 33; one wider than the page starts at column
  // 1.
  placeAt(line, std::max(1, (width - length) / 2 + 1), title);
  return line;
}

std::string plainUnderline(char stroke, Columns columns, bool percent) {
  const std::string rule = std::string(16, stroke) + " " + std::string(7, percent ? stroke : ' ');
  std::string line;
  if (showsCurrent(columns)) placeAt(line, currentUnderlineColumn, rule);
  if (showsYearToDate(columns)) placeAt(line, yearToDateUnderlineColumn, rule);
  return line;
}

std::string comparisonUnderline(char stroke) {
  const std::string v = std::string(14, stroke) + " ";
  // Each half is 52 characters, 27 to 78; with the blank at 79 the second starts at 80, under the
  // year-to-date figures.
  const std::string half = v + v + v + v.substr(0, 7);
  std::string line;
  placeAt(line, comparisonFirstColumn, half + " " + half);
  return line;
}

}  // namespace gl::incomestatement
