// The statement of changes in financial position (`changes-statement`): asks
// for a date line and the destination, then makes one pass over the whole
// chart of accounts. The pass prints the analysis of changes in working
// capital, each current asset (type 1, and 21) and current liability (type
// 4) at the beginning of the year, now, and its change, with the section
// totals and the working capital summary, and sums every record's amounts by
// account type. From those sums the sources and dispositions of funds follow
// on a page of their own, for the current period and the year to date. All
// amounts print in whole units. Reads only.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/paged_report.h"
#include "ledgerlib/shell.h"
#include "programs/changes-statement/figures.h"

namespace gl::changes {

// File slots.
inline constexpr int chartSlot = 1;
inline constexpr int titleSlot = 3;  // CNGTITL
inline constexpr int companySlot = 4;

// The working capital sections: 1 current assets, 2 current liabilities.
inline constexpr int currentAssets = 1;
inline constexpr int currentLiabilities = 2;

// The texts of every page heading and footing, centred on 79 columns, from
// the company record and the title file (CNGTITL).
struct HeadingTexts {
  std::string company;
  std::string workingCapitalTitle;  // title line 1
  std::string fundsTitle;           // title line 2
  std::string workingCapitalLine3;  // title line 3
  std::string fundsLine4;           // title line 4
  std::string footing;              // title line 5
};

// Which part of the statement the pages belong to.
enum class Part { workingCapital, funds };

struct ChangesStatement {
  explicit ChangesStatement(Framework& fw) : fw(fw) {}
  Framework& fw;

  // Start-up.
  HeadingTexts texts;
  // The answer of the date prompt: one blank, or the answer centred on 79.
  std::string dateLine;

  // Report state, fresh for every run.
  std::optional<PagedReport> report;
  Part part = Part::workingCapital;
  int section = currentAssets;
  int currentAssetCount = 0;      // type-1 records read
  int currentLiabilityCount = 0;  // type-4 records read
  int sectionLines = 0;           // account lines of the section in force
  // W(s, 1..3): the sums of the rounded values of each section's lines.
  std::array<std::array<double, 3>, 2> columnTotals{};
  TypeSums typeSums;
};

// The program's main part.
void mainPart(Framework& fw);

// Steps, in the order the program runs them (startProgram has run before).
void startUp(ChangesStatement& cs);
// The date line; Esc ends the program.
void askDateLine(ChangesStatement& cs);
// One report run from fresh report state on the open destination. Ends the
// program after the statement (or after the empty-chart message); returns
// only when Esc stopped the output, which is then finished with the abort
// line.
void runReport(ChangesStatement& cs);

// The working capital analysis (working_capital.cc).
// The page heading of either part, by cs.part.
void printHeading(ChangesStatement& cs, PagedReport& r);
// One chart record of the walk: its amounts into the type sums, and its
// account line when it is a current asset or liability.
void takeRecord(ChangesStatement& cs, const files::ChartRecord& r);
// After the walk: the total of the section in force, the working capital
// summary, and the end of its page.
void closeWorkingCapital(ChangesStatement& cs);

// The sources and dispositions of funds (funds.cc), on a new page.
void printFunds(ChangesStatement& cs);
void printFundsHeading(ChangesStatement& cs, PagedReport& r);

}  // namespace gl::changes
