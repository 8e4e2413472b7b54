// The income statement (`income-statement`): the income-statement part of
// the chart of accounts, from the type-20 account on, line by line with the
// current period and the year to date, optionally against the budget or
// last year, as a percent of the 100 comparison account or per square foot.
// The menu leaves every choice in the session block; the program asks
// nothing, prints to the destination chosen there and returns to the menu.
//
// The run is the start-up, the percent base, the first page heading, then
// one pass per statement record until the type-20 record that ends the
// statement (or the end of the chart). Account lines are printed one record
// late: an account's line waits until the next statement record is read.
#pragma once

#include <optional>
#include <string>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/line_table.h"
#include "ledgerlib/shell.h"
#include "ledgerlib/statement_page.h"
#include "ledgerlib/statement_walk.h"
#include "programs/income-statement/figures.h"
#include "programs/income-statement/run_options.h"

namespace gl::incomestatement {

// File slots.
inline constexpr int chartSlot = 1;       // CHART
inline constexpr int companySlot = 2;     // NAMEGL
inline constexpr int titleSlot = 3;       // INCTITL
inline constexpr int comparisonSlot = 4;  // BUDGL or LASTYEAR
inline constexpr int closedYearSlot = 5;  // LASTYEAR: the figures of a closed year
inline constexpr int journalSlot = 8;     // JOURTRAN

// Line-table figures: current, year to date, and the comparison pair.
inline constexpr std::size_t tableFigures = 4;

struct IncomeStatement {
  explicit IncomeStatement(Framework& fw) : fw(fw), walk(fw, chartSlot), page(fw) {}
  Framework& fw;
  StatementWalk walk;

  // Start-up.
  RunOptions options;
  const KindValues* kind = nullptr;
  FigureRules rules;
  std::string lastJournalDate;  // YYMMDD: the company's current date
  int type20Account = 0;
  std::string type20Key;
  std::string comparisonKey;
  // The heading texts, centred on the report width.
  std::string companyLine, titleLine, squareFeetLine, periodLine, title2, title3;

  // The figures of the run.
  LineTable table{tableFigures};
  InventoryGroups groups;
  double base1 = 0, base2 = 0;  // percent bases, current and year to date

  // The page.
  StatementPage page;
  DollarSigns dollars;
  bool linePrinted = false;  // an account or subtotal line since the last underline or heading
  std::optional<StatementRecord> waiting;  // the account line printed one record late
};

// The program's main part; ends through exitToMenu.
void mainPart(Framework& fw);

// Steps, in order.
void startUp(IncomeStatement& is);
void computePercentBase(IncomeStatement& is);
void walkStatement(IncomeStatement& is);
[[noreturn]] void endOfStatement(IncomeStatement& is);

// Reading: a chart record decoded with its journal sum and comparison
// figures; the lines of the inventory and balance-sheet change records.
StatementRecord readStatementRecord(IncomeStatement& is, const files::ChartRecord& chart);
void convertReferencingRecord(IncomeStatement& is, StatementRecord& record);
// Subtotal sums: the line table's range, or (type 24 below the type-20
// account) the balances of the balance-sheet accounts in the range.
std::array<double, tableFigures> balanceSheetRangeSum(IncomeStatement& is,
                                                      const StatementRecord& subtotal);

// The page (layout.cc).
void printPageHeading(IncomeStatement& is);
void printWaitingLine(IncomeStatement& is);
void printSubtotal(IncomeStatement& is, const StatementRecord& record,
                   const std::array<double, tableFigures>& sums);
void printTitle(IncomeStatement& is, const StatementRecord& record);
void printUnderline(IncomeStatement& is, const StatementRecord& record);
void printBlankLines(IncomeStatement& is, const StatementRecord& record);

// An error of the run in the error box; ends the program.
[[noreturn]] void runError(IncomeStatement& is, std::string_view message);

}  // namespace gl::incomestatement
