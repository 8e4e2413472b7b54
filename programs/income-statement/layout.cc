// The page of the income statement: its heading, the account and subtotal
// lines of the plain and the comparison kinds, titles, underlines and the
// blank lines after a format record.
#include <cmath>

#include "programs/income-statement/income_statement.h"
#include "programs/income-statement/report_lines.h"

namespace gl::incomestatement {
namespace {

bool comparisonKind(const IncomeStatement& is) {
  return is.kind->compared;
}

PlainColumn plainColumn(const IncomeStatement& is, double amount, double base) {
  PlainColumn c{amount, std::nullopt};
  if (is.options.percent) c.ratio = percentRatio(amount, base);
  return c;
}

// The line of an account or a subtotal: description, statement code and
// the four figures (current, year to date, comparison current and year to
// date).
std::string amountLine(IncomeStatement& is, std::string_view description, int code,
                       const std::array<double, tableFigures>& f) {
  if (comparisonKind(is))
    return comparisonLine(description, comparisonColumn(f[2], f[0], is.rules),
                          comparisonColumn(f[3], f[1], is.rules), code, is.dollars);
  return plainLine(description, is.options.columns, plainColumn(is, f[0], is.base1),
                   plainColumn(is, f[1], is.base2), code, is.rules.wholeUnits, is.dollars);
}

// The line is left out: statement code 0, or only zero amounts to show
// while zero lines are not printed.
bool leftOut(const IncomeStatement& is, int code, const std::array<double, tableFigures>& f) {
  if (comparisonKind(is))
    return lineLeftOut(code, is.options.printZeroLines, {f[0], f[1], f[2], f[3]});
  const Columns c = is.options.columns;
  if (c == Columns::current) return lineLeftOut(code, is.options.printZeroLines, {f[0]});
  if (c == Columns::yearToDate) return lineLeftOut(code, is.options.printZeroLines, {f[1]});
  return lineLeftOut(code, is.options.printZeroLines, {f[0], f[1]});
}

}  // namespace

void printPageHeading(IncomeStatement& is) {
  StatementPage& page = is.page;
  page.line(is.companyLine);
  page.line(" ");
  page.line(is.titleLine);
  if (is.rules.perSquareFoot) page.line(is.squareFeetLine);
  page.line(is.periodLine);
  page.line(is.title2);
  page.line(is.title3);
  page.line(" ");
  const auto headings = comparisonKind(is)
                            ? comparisonColumnHeadings(is.kind->columnLabel)
                            : plainColumnHeadings(is.options.columns, is.options.percent);
  for (const std::string& h : headings) page.line(h);
  is.dollars.restart();
  is.linePrinted = false;
}

void printWaitingLine(IncomeStatement& is) {
  const StatementRecord w = *is.waiting;
  is.waiting.reset();
  const std::array<double, tableFigures> f{w.a[0], w.a[1], w.c1, w.c2};
  if (leftOut(is, w.code, f)) return;
  if (is.page.full()) is.page.newPage();
  is.page.line(amountLine(is, w.description, w.code, f));
  is.linePrinted = true;
}

void printSubtotal(IncomeStatement& is, const StatementRecord& r,
                   const std::array<double, tableFigures>& sums) {
  if (leftOut(is, r.code, sums)) return;
  is.page.line(amountLine(is, r.description, r.code, sums));
  is.linePrinted = true;
}

void printTitle(IncomeStatement& is, const StatementRecord& r) {
  if (r.type == statementType::centredTitle) {
    is.page.line(centredTitle(r.description, is.kind->width));
  } else {
    if (r.suppressed()) return;
    is.page.line(r.description);
  }
  printBlankLines(is, r);
}

void printUnderline(IncomeStatement& is, const StatementRecord& r) {
  if (r.suppressed()) return;
  if (!is.options.printZeroLines && !is.linePrinted) return;
  const char stroke = r.type == statementType::singleUnderline ? '-' : '=';
  is.page.line(comparisonKind(is) ? comparisonUnderline(stroke)
                                  : plainUnderline(stroke, is.options.columns, is.options.percent));
  is.linePrinted = false;
  printBlankLines(is, r);
}

void printBlankLines(IncomeStatement& is, const StatementRecord& r) {
  const double a3 = r.a[2];
  if (std::fabs(a3) < 0.01) return;
  if (a3 > is.page.pageLength() || is.page.full()) {
    is.page.newPage();
    return;
  }
  for (double n = std::round(a3); n >= 1; --n) is.page.line(" ");
}

}  // namespace gl::incomestatement
