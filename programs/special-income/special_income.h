// The special income statement (`special-income`): an income statement
// whose columns the user designs in SPECIAL, each the sum of a range of
// periods of this year's history, last year's or the budget, optionally
// each with its percent of the 100 comparison account. It prints one
// statement for the company (the plain statement) or one complete statement
// per department or division of DEPTNAME, each of the accounts whose
// sub-account belongs to it (the departmental statement). The menu leaves
// every choice in the session block; the program asks nothing.
//
// The run is the start-up, then for each statement (one, or one per
// department) its start (percent bases, position, page heading) and one pass
// per statement record until the record that ends it. Account lines are
// printed one record late: an account's line waits until the next statement
// record is read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/statement.h"
#include "ledgerlib/line_table.h"
#include "ledgerlib/shell.h"
#include "ledgerlib/statement_page.h"
#include "ledgerlib/statement_walk.h"
#include "programs/special-income/departments.h"
#include "programs/special-income/figures.h"
#include "programs/special-income/page_lines.h"

namespace gl::specialincome {

// File slots.
inline constexpr int chartSlot = 1;       // CHART (first SPECIAL and INCTITL, each read once)
inline constexpr int companySlot = 2;     // NAMEGL, then CHARTHST
inline constexpr int historySlot = 2;     // CHARTHST
inline constexpr int lastYearSlot = 3;    // LASTYEAR
inline constexpr int budgetSlot = 4;      // BUDGL
inline constexpr int departmentSlot = 5;  // DEPTNAME
inline constexpr int journalSlot = 8;     // JOURTRAN

// The slot of each source's file.
inline constexpr int sourceSlots[sourceCount] = {historySlot, lastYearSlot, budgetSlot};

// The session block's value of the departmental option.
inline constexpr int departmentalKind = 8;

// One statement record with its figures: the chart record (or format
// table entry) as read, the type it counts as (an inventory line counts as
// an account of type 9), and its column values.
struct StatementLine {
  files::ChartRecord record;
  int type = 0;
  ColumnValues values;

  int accountNumber() const;
};

struct SpecialIncome {
  explicit SpecialIncome(Framework& fw) : fw(fw), walk(fw, chartSlot), page(fw) {}
  Framework& fw;

  // Options.
  bool departmental = false;
  bool posted = false;  // the current period is already posted
  bool printZeroLines = true;
  // The sub-account of the format records the mode leaves out: 0001 in the
  // plain statement, 0002 in the departmental one.
  std::string skippedSub = "0001";

  // The columns.
  Columns columns;
  bool percentColumns = false;
  std::array<bool, sourceCount> used{};
  int width = 26;

  // The company.
  bool wholeUnits = false;
  int type20Account = 0;
  std::string type20Key, comparisonKey;
  std::string lastJournalDate;  // YYMMDD: the company's current date
  JournalPeriods journal;
  bool unposted = false;  // the journal lines are added to this year's periods

  // The heading texts, centred on the report width.
  std::string companyLine, periodLine;
  std::array<std::string, 5> titles;

  // Departments.
  DepartmentForm form = DepartmentForm::fourDigit;
  std::vector<files::DepartmentName> departments;
  std::size_t department = 0;  // the one being printed
  FormatTables tables;
  std::optional<DepartmentWalk> departmentWalk;

  // The statement.
  StatementWalk walk;  // the plain statement's walk from the type-20 account
  LineTable table{0};
  InventoryGroups groups;
  ColumnValues bases;  // the percent base of each column
  std::optional<StatementLine> waiting;

  // The page.
  StatementPage page;
  DollarSigns dollars;
};

// The program's main part; ends through exitToMenu.
void mainPart(Framework& fw);

// Steps, in order.
void startUp(SpecialIncome& si);
void startStatement(SpecialIncome& si, bool first);
void computePercentBases(SpecialIncome& si);
// The statement's records until the one that ends it (the type-20 record,
// or the end of the chart or of the department).
void walkStatement(SpecialIncome& si);
[[noreturn]] void endOfReport(SpecialIncome& si);

// Figures of a record: its period figures in the used sources with the
// unposted journal lines, and its column values (an inventory line's from
// its group).
PeriodFigures periodFigures(SpecialIncome& si, const std::string& key);
StatementLine statementLine(SpecialIncome& si, const files::ChartRecord& record);
// A subtotal's sums: the line table's range, or (type 24 below the type-20
// account) the column values of every chart record in the range.
ColumnValues subtotalSums(SpecialIncome& si, const files::ChartRecord& subtotal);

// The page (layout.cc).
void printPageHeading(SpecialIncome& si);
void printWaitingLine(SpecialIncome& si);
void printSubtotal(SpecialIncome& si, const files::ChartRecord& record, const ColumnValues& sums);
void printTitle(SpecialIncome& si, const files::ChartRecord& record);
void printUnderline(SpecialIncome& si, const files::ChartRecord& record);
void printBlankLines(SpecialIncome& si, const files::ChartRecord& record, bool subtotal);

// An error of the run in the error box; ends the program.
[[noreturn]] void runError(SpecialIncome& si, std::string_view message);

}  // namespace gl::specialincome
