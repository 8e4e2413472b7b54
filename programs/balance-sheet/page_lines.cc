/*
 * Builds the statement's text lines from values handed in, padding with blanks to fixed report
 * columns. An amount becomes text in amountText and is then placed by amountPart, behind the
 * character that DollarSigns chose. LineBuilder collects the pieces, and finish hands the lines
 * over and leaves it empty. The dollar flags last from one line to the next until they are cleared
 * or restarted.
 */
#include "programs/balance-sheet/page_lines.h"

#include <cmath>

#include "ledgerlib/shell.h"

namespace gl::balancesheet {
namespace {

constexpr std::array<int, 3> columnStarts{28, 46, 63};
constexpr int amountWidth = 16;

std::string centred(std::string_view text) {
  return std::string(static_cast<std::size_t>(centreColumn(text, reportWidth)), ' ') +
         std::string(text);
}

}  // namespace

int amountColumn(int statementCode) {
  const int column = statementCode > 9 ? statementCode - 10 : statementCode;
  return column >= 1 && column <= 3 ? column : 1;
}

int columnStart(int amountColumn) {
  return columnStarts.at(static_cast<std::size_t>(amountColumn - 1));
}

std::string amountText(double x, int code, bool wholeUnits) {
  const bool abnormal = std::fabs(x) > 0.005 && ((x < 0 && code < 10) || (x > 0 && code >= 10));
  const double shown = roundTo(std::fabs(x), wholeUnits ? 1 : 100);
  const long long hundredths = std::llround(shown * 100);
  std::string text;
  if (hundredths == 0) {
    text = "0.00";
  } else {
    // Working in whole hundredths keeps the digits exact: 5 becomes 05 and then .05, with no zero
    // before the point.
    text = std::to_string(hundredths);
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    text.insert(text.size() - 2, 1, '.');
  }
  // Positions count from the right and include the commas already set: 1000000.00 becomes
  // 1000,000.00, then 1,000,000.00.
  for (const std::size_t group : {6u, 10u, 14u})
    if (text.size() > group) text.insert(text.size() - group, 1, ',');
  text = (abnormal ? '(' : ' ') + text + (abnormal ? ')' : ' ');
  // Must follow the grouping, whose positions count the three characters removed here.
  if (wholeUnits) text.erase(text.size() - 4, 3);
  if (text.size() < amountWidth) text.insert(0, amountWidth - text.size(), ' ');
  return text;
}

std::string headingText(std::string_view text, std::string_view blankAs) {
  // The explicit length 2 keeps the zero byte in the set; a plain literal would end at it.
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  const std::string_view kept = end == std::string_view::npos ? blankAs : text.substr(0, end + 1);
  return centred(kept);
}

char DollarSigns::next(int column, int lastType) {
  // This return comes before the flag is touched, so the column still gets its dollar sign later.
  if (lastType == 11 || lastType == 12 || (lastType >= 14 && lastType <= 23)) return ' ';
  bool& shown = shown_.at(static_cast<std::size_t>(column - 1));
  if (shown) return ' ';
  shown = true;
  return '$';
}

void LineBuilder::moveTo(int column) {
  const std::size_t before = static_cast<std::size_t>(column - 1);
  // An equal length still fits: a 25-character description from column 3 ends at column 27, and
  // column 28 follows on the same line.
  if (current_.size() > before) {
    done_.push_back(current_);
    current_.clear();
  }
  current_.resize(before, ' ');
}

std::vector<std::string> LineBuilder::finish() {
  done_.push_back(current_);
  current_.clear();
  std::vector<std::string> lines;
  lines.swap(done_);
  return lines;
}

void accountPart(LineBuilder& line, std::string_view description) {
  line.moveTo(3);
  line.add(description);
}

void amountPart(LineBuilder& line, int column, char sign, std::string_view amount) {
  line.moveTo(columnStart(column));
  line.add(std::string_view(&sign, 1));
  line.add(amount);
}

std::string centredTitle(std::string_view description) {
  const std::size_t first = description.find_first_not_of(' ');
  if (first == std::string_view::npos) return centred("");
  const std::size_t last = description.find_last_not_of(' ');
  return centred(description.substr(first, last - first + 1));
}

std::string underline(int column, char mark) {
  return std::string(static_cast<std::size_t>(columnStart(column) - 1), ' ') + ' ' +
         std::string(amountWidth, mark);
}

}  // namespace gl::balancesheet
