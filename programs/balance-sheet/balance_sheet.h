// The balance sheet (`balance-sheet`): the balance-sheet part of the chart of
// accounts, from its first record up to the type-20 account, with the
// balances of the current moment or of the end of a past period of this
// year (CHARTHST) or last year (LASTYEAR). The menu leaves the options in
// the session block; the program asks nothing, prints to the destination
// chosen there and returns to the menu. Reads only.
//
// The run is one walk over the chart: each record read updates the figures
// (figures.h), prints the account line waiting before it, and is then
// handled by its type: titles, underlines, subtotals, new pages, earnings
// distribution lines, and the type-20 account that ends the statement.
#pragma once

#include <optional>
#include <string>

#include "ledgerlib/cursor.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/shell.h"
#include "ledgerlib/statement_page.h"
#include "programs/balance-sheet/figures.h"
#include "programs/balance-sheet/page_lines.h"

namespace gl::balancesheet {

// File slots.
inline constexpr int chartSlot = 1;
inline constexpr int companySlot = 2;
inline constexpr int titleSlot = 3;
inline constexpr int thisYearSlot = 4;  // CHARTHST
inline constexpr int lastYearSlot = 5;  // LASTYEAR

// The record types of the balance sheet's own layout records, and its
// contra accounts (assets that reduce the asset before them).
namespace sheetType {
inline constexpr int contraAccount = 3, centredTitle = 11, leftTitle = 12, subtotal = 13,
                     singleUnderline = 14, doubleUnderline = 15, newPage = 16,
                     carriedSubtotal = 24;  // a subtotal that later ranges count again
}  // namespace sheetType

// The options the menu left in the session block.
struct Options {
  int sourceFlag = 0;  // 0 this year, 1 last year
  int period = 0;      // 0: the current balances
  bool printZero = false;
  std::string periodLine;  // as stored, 50 characters
};

// The texts of every page heading and footing, centred on 80 columns.
struct PageTexts {
  std::string company, title, periodLine, title2, title3, footing4, footing5;
};

// The first record of an account, waiting for the record after it, which
// decides its dollar sign and (for a contra account) its net.
struct WaitingLine {
  int account = 0;
  std::string description;
  int statementCode = 0;
  int type = 0;
  double amount = 0;  // the sum of its records' rounded balances
};

struct BalanceSheet {
  explicit BalanceSheet(Framework& fw) : fw(fw) {}
  Framework& fw;

  // Start-up.
  Options options;
  PageTexts texts;
  bool wholeUnits = false;
  BalanceSource source = BalanceSource::current;

  // The walk.
  std::optional<Cursor<files::ChartRecord>> walk;  // the chart in account order
  files::ChartRecord record;                       // the record read last, its type 21 read as 1
  // The record the next pass takes without reading on: the get-first
  // record, and the first distribution record after the look-ahead.
  std::optional<files::ChartRecord> pending;
  std::optional<WaitingLine> waiting;

  // The figures.
  LineTable table{1};  // one figure: the balance
  RecentBalances recent;
  EarningsDistribution earnings;
  bool distributionMet = false;
  bool type20Missing = false;  // the look-ahead met the end of the chart

  // The page.
  StatementPage page{fw};
  DollarSigns dollars;
};

// The program's main part; ends through exitToMenu.
void mainPart(Framework& fw);

// The steps, in the order the program runs them.
void startUp(BalanceSheet& bs);  // options, files, texts, source, destination
// The get-first of the chart; false when the chart is empty.
bool findFirstRecord(BalanceSheet& bs);
// One pass of the main loop: Esc, the next record, its type.
void pass(BalanceSheet& bs);

// The page (page.cc), over the statement page.
// The heading of every page but the headless one of the type-20 record.
void printHeading(BalanceSheet& bs);
// A heading first when the page is full (before an account line and a
// distribution line).
void roomCheck(BalanceSheet& bs);
// A printed line of the statement, counted on the page.
void printLine(BalanceSheet& bs, std::string_view text);
// The empty lines amount 3 of a title, underline or subtotal asks for: they
// count first, and when the page is then full a new page takes their place.
void blankLinesAfter(BalanceSheet& bs, double count);
// The page footing and the end of the report: a form feed, or on the screen
// the closing prompt. Ends the program.
[[noreturn]] void endOfReport(BalanceSheet& bs);

}  // namespace gl::balancesheet
