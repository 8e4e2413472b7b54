// The posting preparation run: checks the company record, every unposted
// journal transaction and the balance of each period that will receive
// entries, prints the error report to the destination the session block
// names, and after a clean run sets the company's processing status to "5",
// the permission the update and inventory adjustment programs wait for.
//
// The run is one pass over the state below: heading, company checks,
// transactions, balancing blocks, total line, status.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/files/company.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/paged_report.h"
#include "ledgerlib/shell.h"
#include "programs/posting-prep/period_balancing.h"

namespace gl::postingprep {

// File slots.
inline constexpr int journalSlot = 1;      // JOURTRAN
inline constexpr int chartSlot = 2;        // CHART
inline constexpr int journalNameSlot = 3;  // JOURNAME
inline constexpr int companySlot = 4;      // NAMEGL

// The processing status a clean run grants.
inline constexpr char postingAllowed = '5';

struct PostingPrep {
  explicit PostingPrep(Framework& fw) : fw(fw) {}
  Framework& fw;

  files::CompanyRecord company;
  std::string nameLine;           // the centred company name
  std::string currentPeriodDate;  // YYMMDD

  // Run counters.
  bool companyError = false;
  bool earningsError = false;
  bool periodsUnusable = false;
  int errorCount = 0;
  std::optional<PagedReport> report;     // the pages, from the first heading on
  bool balancingHeadingPrinted = false;  // on the current page

  std::optional<PeriodBalancing> balancing;  // none while periods are unusable
};

// The program's main part; ends through exitToMenu.
void mainPart(Framework& fw);

// The steps of the run, in order.
void startUp(PostingPrep& pp);  // company record, files, destination
void printFirstPageHeading(PostingPrep& pp);
void runCompanyChecks(PostingPrep& pp);   // and the period-end table
bool checkTransactions(PostingPrep& pp);  // false when JOURTRAN is empty
void printBalancingBlocks(PostingPrep& pp);
void printTotalLine(PostingPrep& pp);
void waitOnScreen(PostingPrep& pp);  // the screen's last prompt, then the form feed
void grantPostingIfClean(PostingPrep& pp);

// One printed line of the report, counted on the page.
void printLine(PostingPrep& pp, std::string_view text);
// A transaction error line, after a new page when this one is full.
void printErrorLine(PostingPrep& pp, const files::JournalTransaction& t, std::string_view message);
// Sets the processing status to "5" and writes the company record back.
void writeProcessingStatus(PostingPrep& pp);

}  // namespace gl::postingprep
