// The page of the special income statement: its heading, the account and
// subtotal lines, titles, underlines and the blank lines after a record.
#include <cmath>

#include "ledgerlib/files/encoding.h"
#include "programs/special-income/page_lines.h"
#include "programs/special-income/special_income.h"

namespace gl::specialincome {
namespace {

// The columns of a line: each value with its percent of the column's base.
std::vector<Cell> cellsOf(const SpecialIncome& si, const ColumnValues& values) {
  std::vector<Cell> cells;
  for (std::size_t c = 0; c < values.size(); ++c) {
    Cell cell{values[c], std::nullopt};
    // The bases run parallel to the values and need an entry for each of them here; without
    // percent columns the ratio stays empty.
    if (si.percentColumns) cell.ratio = percentRatio(values[c], si.bases[c]);
    cells.push_back(cell);
  }
  return cells;
}

void printAmountLine(SpecialIncome& si, const files::ChartRecord& r, const ColumnValues& values) {
  if (lineLeftOut(r.statementCode, si.printZeroLines, values)) return;
  si.page.line(
      amountLine(r.description, cellsOf(si, values), r.statementCode, si.wholeUnits, si.dollars));
}

}  // namespace

void printPageHeading(SpecialIncome& si) {
  StatementPage& page = si.page;
  page.line(si.companyLine);
  // A line is printed in both cases, so the heading keeps the same number of lines. The name is
  // trimmed first, as trailing blanks would pull it left of centre.
  page.line(si.departmental ? centredOn(trimRight(si.departments[si.department].name), si.width)
                            : " ");
  page.line(si.titles[0]);
  page.line(si.periodLine);
  page.line(si.titles[1]);
  page.line(si.titles[2]);
  page.line(" ");
  page.line(columnHeadingLine(si.columns, si.percentColumns));
  si.dollars.restart();
}

void printWaitingLine(SpecialIncome& si) {
  // A line must be waiting, as the optional is read unchecked. The slot is reset before printing
  // because a move alone would leave the optional still holding a value.
  const StatementLine w = std::move(*si.waiting);
  si.waiting.reset();
  printAmountLine(si, w.record, w.values);
}

void printSubtotal(SpecialIncome& si, const files::ChartRecord& r, const ColumnValues& sums) {
  printAmountLine(si, r, sums);
}

void printTitle(SpecialIncome& si, const files::ChartRecord& r) {
  si.page.line(r.type == statementType::centredTitle ? centredTitle(r.description, si.width)
                                                     : r.description);
  printBlankLines(si, r, false);
}

void printUnderline(SpecialIncome& si, const files::ChartRecord& r) {
  const char stroke = r.type == statementType::singleUnderline ? '-' : '=';
  si.page.line(underline(stroke, static_cast<int>(si.columns.size()), si.percentColumns));
  printBlankLines(si, r, false);
}

void printBlankLines(SpecialIncome& si, const files::ChartRecord& r, bool subtotal) {
  StatementPage& page = si.page;
  const double a3 = r.amount[2];
  if (a3 == 99) {
    page.newPage();
    return;
  }
  // A negative A3 gets past this test: it prints no blank lines, but on a full page it still
  // starts a new one.
  if (std::fabs(a3) <= 0.001) return;
  // Blank lines after a subtotal that would reach the page length give way to a page change. With
  // a length of 60 and 57 lines used, an A3 of 3 reaches 60 and turns the page, while 2 prints two
  // blank lines.
  if (page.full() || (subtotal && page.count() + a3 >= page.pageLength())) {
    page.newPage();
    return;
  }
  for (double n = roundTo(a3, 1); n >= 1; --n) page.line(" ");
}

}  // namespace gl::specialincome
