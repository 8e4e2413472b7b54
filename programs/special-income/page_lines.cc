/*
 * Builds the fixed-width texts of the statement's page and returns them as strings; nothing here
 * prints. Titles and headings go through centredOn, and an account line through amountLine, which
 * joins the description with an amountPart per cell and a percentPart where the cell has a ratio.
 * Amounts and percents share abnormalSign, so both judge the sign alike. The only state is the
 * count in DollarSigns, which the caller carries from line to line.
 */
#include "programs/special-income/page_lines.h"

#include <cmath>
#include <string>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/shell.h"

namespace gl::specialincome {
namespace {

constexpr int headingWidth = 19;
constexpr std::string_view percentWord = "PERCENT";

std::string rightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string blanks(int n) {
  // A negative count must become 0 before the cast, which would turn it into a huge length.
  return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' ');
}

// Half of a difference, rounded to a whole number, halves up; none below 0.
int halfRounded(int difference) {
  // Integer division does the rounding: 7 gives 8 / 2 = 4, and 6 gives 7 / 2 = 3.
  return difference > 0 ? (difference + 1) / 2 : 0;
}

std::string trimmed(std::string_view text) {
  const std::string t = trimRight(text);
  const auto first = t.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : t.substr(first);
}

// A sign that is abnormal for the statement code: a credit below 10, a
// debit (or nothing) from 10 on.
bool abnormalSign(double value, int code) {
  const bool negative = value < -0.001;
  return code < 10 ? negative : !negative;
}

}  // namespace

int reportWidth(int columns, bool percentColumns) {
  return 26 + columns * (percentColumns ? 27 : 19);
}

std::string centredOn(std::string_view text, int width) {
  return blanks(halfRounded(width - static_cast<int>(text.size()))) + std::string(text);
}

std::string centredTitleLine(std::string_view title, int width) {
  const int length = static_cast<int>(title.size());
  return centredOn(title, width > length ? width : 80);
}

std::string centredTitle(std::string_view description, int width) {
  return centredOn(trimmed(description), width);
}

std::string centredHeading(std::string_view heading) {
  return centredOn(trimmed(heading), 16);
}

std::string columnHeadingLine(const Columns& columns, bool percentColumns) {
  std::string line = blanks(firstColumn - 1);
  for (const auto& c : columns) {
    std::string heading = centredHeading(c.heading);
    if (heading.size() < headingWidth) heading.resize(headingWidth, ' ');
    line += heading;
    // 19 characters plus these 7 make 26, as do an amount part (18) and a percent part (8), so
    // each heading stays over its figures.
    if (percentColumns) line += percentWord;
  }
  return line;
}

char DollarSigns::next(int columns) {
  // Counts the signs given since the last restart: with 2 columns, the first two calls give "$"
  // and later ones a blank.
  if (passed_ >= columns) return ' ';
  ++passed_;
  return '$';
}

std::string amountText(double value, int code, bool wholeUnits) {
  const double x = std::fabs(value);
  const double t = roundTo(x, wholeUnits ? 1 : 100);
  // Rounds again because t * 100 can land just under a whole number, where a plain cast would lose
  // a cent.
  const long long cents = std::llround(t * 100);
  std::string text;
  if (cents == 0) {
    text = "0.00";
  } else {
    const long long whole = cents / 100, part = cents % 100;
    text = (whole > 0 ? std::to_string(whole) : std::string()) + "." + (part < 10 ? "0" : "") +
           std::to_string(part);
  }
  // Thousands commas, from the amount as it is printed.
  if (t > 999.99) text.insert(text.size() - 6, 1, ',');
  // The offsets count from the end and include commas already inserted: 1234567.89 is now
  // 1234,567.89, and 11 - 10 = 1 gives 1,234,567.89.
  if (t > 999999.99) text.insert(text.size() - 10, 1, ',');
  if (t > 999999999.99) text.insert(text.size() - 14, 1, ',');
  // The first test matters from code 10 on, where abnormalSign is true for zero and 0.00 would be
  // enclosed.
  if (t > 0.001 && abnormalSign(value, code))
    text = "(" + text + ")";
  else
    text = " " + text + " ";
  // The amount was rounded to a whole number above, so the three characters before the closing
  // blank or parenthesis are ".00".
  if (wholeUnits) text.erase(text.size() - 4, 3);
  return text;
}

std::string amountPart(double value, int code, bool wholeUnits, char dollar) {
  return std::string(" ") + dollar + rightAligned(amountText(value, code, wholeUnits), 16);
}

// The ratio gives only the size; whether it is enclosed depends on the sign of value.
std::string percentText(double ratio, double value, int code) {
  float p = static_cast<float>(std::fabs(ratio * 100.0));
  if (p > 999.9f) p = 999.9f;
  const long tenths = static_cast<long>(p * 10.0f + 0.5f);
  std::string text;
  if (tenths == 0) {
    text = "0.0";
  } else {
    const long whole = tenths / 10, digit = tenths % 10;
    text = (whole > 0 ? std::to_string(whole) : std::string()) + "." + std::to_string(digit);
  }
  if (code == 10) return text;
  if (tenths > 0 && abnormalSign(value, code)) return "(" + text + ")";
  return " " + text;
}

std::string percentPart(double ratio, double value, int code) {
  std::string text = percentText(ratio, value, code);
  if (text.size() > 7) text = text.substr(text.size() - 7);
  return ' ' + rightAligned(text, 7);
}

std::string amountLine(std::string_view description, std::span<const Cell> cells, int code,
                       bool wholeUnits, DollarSigns& dollars) {
  std::string line = ' ' + std::string(description);
  // The test keeps resize from cutting a longer description, which instead moves the columns
  // right.
  if (line.size() < static_cast<std::size_t>(firstColumn - 1)) line.resize(firstColumn - 1, ' ');
  const int columns = static_cast<int>(cells.size());
  for (const Cell& cell : cells) {
    line += amountPart(cell.value, code, wholeUnits, dollars.next(columns));
    if (cell.ratio) line += percentPart(*cell.ratio, cell.value, code);
  }
  return line;
}

std::string underline(char stroke, int columns, bool percentColumns) {
  std::string line = blanks(firstColumn - 1);
  for (int c = 0; c < columns; ++c) {
    line += ' ' + std::string(17, stroke);
    if (percentColumns) line += ' ' + std::string(7, stroke);
  }
  return line;
}

}  // namespace gl::specialincome
