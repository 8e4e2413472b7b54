/*
 * Builds printed lines as plain strings and keeps no state, so a result depends on the arguments
 * alone. Amounts become fixed-width fields in numberText, and the row builders join such fields
 * behind a padded description. The rows do not measure their fields, so columns line up only while
 * each field is numberWidth long.
 */
#include "programs/changes-statement/report_lines.h"

#include <cmath>
#include <cstdio>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/shell.h"
#include "programs/changes-statement/figures.h"

namespace gl::changes {
namespace {

constexpr std::size_t descriptionWidth = 25;
constexpr std::size_t fundsTextWidth = 44;
constexpr std::size_t pageColumn = 73;

bool enclosed(double x, int flag) {
  // Tested on the unrounded amount, so -0.4 with negativeEnclosed prints as "(0)".
  if (std::fabs(x) < 0.005) return false;
  return flag == signFlag::negativeEnclosed ? x < 0 : x > 0;
}

}  // namespace

std::string numberText(double x, int flag, bool dollarSign) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(wholeUnits(x)));
  std::string text = digits;
  // Each later position counts the commas already inserted: 1234567 becomes "1234,567", now 8
  // long, then "1,234,567".
  if (text.size() > 3) text.insert(text.size() - 3, 1, ',');
  if (text.size() > 7) text.insert(text.size() - 7, 1, ',');
  if (text.size() > 11) text.insert(text.size() - 11, 1, ',');
  text = enclosed(x, flag) ? '(' + text + ')' : ' ' + text + ' ';
  if (text.size() < numberWidth) text.insert(0, numberWidth - text.size(), ' ');
  if (dollarSign) {
    // A field with no leading blank left grows by one character rather than losing a digit or
    // parenthesis.
    if (text.front() == ' ')
      text.front() = '$';
    else
      text.insert(0, 1, '$');
  }
  return text;
}

std::string emptyField() {
  return std::string(numberWidth, ' ');
}

std::string ruleField(char mark) {
  return std::string(numberWidth, mark);
}

std::string workingCapitalRow(std::string_view description,
                              std::initializer_list<std::string_view> fields) {
  std::string line = padText(description, descriptionWidth);
  for (const std::string_view f : fields) {
    line += ' ';
    line += f;
  }
  return line;
}

std::string workingCapitalRule() {
  // Named because the row receives views, which need the string alive during the call.
  const std::string rule = ruleField('-');
  return workingCapitalRow("", {rule, rule, rule});
}

std::string fundsRow(std::string_view text) {
  return padText(text, fundsTextWidth);
}

std::string fundsRow(std::string_view text, std::string_view currentPeriod,
                     std::string_view yearToDate) {
  return fundsRow(text) + " " + std::string(currentPeriod) + " " + std::string(yearToDate);
}

std::string fundsRule(char mark) {
  return fundsRow("", ruleField(mark), ruleField(mark));
}

std::string headingText(std::string_view text, std::string_view blankAs) {
  const std::string kept = trimRight(text);
  return centredText(kept.empty() ? blankAs : std::string_view(kept), centringWidth);
}

std::string atColumn(int column, std::string_view text) {
  // Columns count from 1; a smaller value would wrap to a huge length.
  return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

std::string pageTitleLine(std::string_view title, int pageNumber) {
  std::string line(title);
  // A title longer than 72 characters is kept whole and pushes "Page" right.
  if (line.size() < pageColumn - 1) line.resize(pageColumn - 1, ' ');
  return line + "Page " + std::to_string(pageNumber);
}

}  // namespace gl::changes
