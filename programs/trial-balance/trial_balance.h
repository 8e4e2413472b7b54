// The working trial balance (`trial-balance`): asks its four report options
// and the destination, then walks the chart of accounts in account order and
// prints every posting account's balance in a debit or credit column, with
// four empty ruled columns for the accountant's adjustments. The balance-sheet
// part and the income-statement part of the chart (each closed by a type 20
// record) form two sections with ten empty ruled lines, a total line and the
// difference of the totals. Optionally the balances include the unposted
// JOURTRAN amounts up to the company's current date. Reads only.
#pragma once

#include <optional>
#include <string>

#include "ledgerlib/paged_report.h"
#include "ledgerlib/shell.h"
#include "programs/trial-balance/report_lines.h"

namespace gl::trialbalance {

// File slots.
inline constexpr int chartSlot = 1;
inline constexpr int companySlot = 3;
inline constexpr int journalSlot = 8;

// Answers of the option prompts.
struct ReportOptions {
  std::string reportDateLine;  // the answer centred on 132 columns
  char expanded = 'N';         // 'Y' / 'N'
  char skeleton = 'N';         // 'Y' / 'N'
  char printZero = 'N';        // 'Y' / 'N'
  char includeCurrent = 'n';   // 'y' / 'n'
};

// Program-wide state: what start-up prepared and the state of one report run.
struct TrialBalance {
  explicit TrialBalance(Framework& fw) : fw(fw) {}
  Framework& fw;

  // Start-up.
  std::string companyLine;  // company name centred on 132 columns
  std::string currentDate;  // the company's current date, YYMMDD
  FixedTexts texts;

  ReportOptions options;

  // Report state, fresh for every run.
  std::optional<PagedReport> report;
  int section = 0;
  double debitTotal = 0;
  double creditTotal = 0;
};

// The program's main part.
void mainPart(Framework& fw);

// Steps, in the order the program runs them (startProgram has run before).
void startUp(TrialBalance& tb);
// Returns when every option is answered; Esc on the first prompt ends the
// program.
void askOptions(TrialBalance& tb);

// One report run from fresh report state. Ends the program after the report
// (or after the empty-chart message); returns only when Esc stopped the
// output, which is then finished with the abort line.
void runReport(TrialBalance& tb);

// The sum of the JOURTRAN amounts of an account dated up to the current
// date (key 4: account key followed by YYMMDD).
double currentSum(TrialBalance& tb, const std::string& accountKey);

}  // namespace gl::trialbalance
