// Start-up, the option prompts and the program's main sequence.
#include "programs/trial-balance/trial_balance.h"

#include "ledgerlib/company_access.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/journal.h"

namespace gl::trialbalance {
namespace {

constexpr int promptColumn = 13;

// The answer as the report options keep it.
char yesNoLetter(bool yes) {
  // Capitals matter: the report run compares these options with 'Y' and 'N', but the
  // current-transactions option with a small 'y'.
  return yes ? 'Y' : 'N';
}

}  // namespace

// Must run before the first report, which needs the open chart and journal slots, the company
// line, the current date and the fixed texts.
void startUp(TrialBalance& tb) {
  Framework& fw = tb.fw;
  openDataFile(fw, chartSlot, files::chartLayout());
  openDataFile(fw, journalSlot, files::journalTransactionLayout());
  openDataFile(fw, companySlot, files::companyLayout());

  // Without a company record, a default one stands in and start-up goes on.
  const files::CompanyRecord company =
      readCompanyRecord(fw, companySlot).value_or(files::CompanyRecord{});
  tb.companyLine = centredLine(company.name);
  // The sortable form lets currentSum limit the journal amounts by date.
  tb.currentDate = toSortableDate(company.currentDate);

  tb.texts = buildFixedTexts(fw.sessionDate);
}

void askOptions(TrialBalance& tb) {
  Framework& fw = tb.fw;
  ReportOptions& o = tb.options;
  // A yes/no prompt that gives no answer starts the round again from the date line; only Esc at
  // that first prompt leaves the program.
  for (;;) {
    const std::string dateLine =
        promptAt(fw, "Enter report date Line.", 10, promptColumn, 40, true);
    if (isEscape(fw, dateLine)) exitToMenu(fw);
    o.reportDateLine = centredLine(typedText(fw, dateLine));

    const auto expanded = askYesNo(fw, "Print an expanded trial balance? (Y/N)", 12, promptColumn);
    if (!expanded) continue;
    const auto skeleton =
        askYesNo(fw, "Print a skeleton trial balance ONLY? (Y/N)", 14, promptColumn);
    if (!skeleton) continue;
    const auto printZero = askYesNo(fw, "Print ZERO balance accounts? (Y/N)", 16, promptColumn);
    if (!printZero) continue;
    // A skeleton report shows no amounts, so the question is skipped and the answer stays 'n'.
    // Dropping zero accounts then goes by the ledger balance alone.
    char includeCurrent = 'n';
    if (!*skeleton) {
      const auto include =
          askYesNo(fw, "Include current transactions in account balances? (Y/N)", 18, promptColumn);
      if (!include) continue;
      includeCurrent = *include ? 'y' : 'n';
    }
    // The letters are stored together once all prompts are answered, so an interrupted round
    // leaves the earlier ones unchanged. The date line has already been replaced by then.
    o.expanded = yesNoLetter(*expanded);
    o.skeleton = yesNoLetter(*skeleton);
    o.printZero = yesNoLetter(*printZero);
    o.includeCurrent = includeCurrent;
    return;
  }
}

void mainPart(Framework& fw) {
  // Lives across all report runs, so start-up happens once, while runReport resets the section and
  // totals each time.
  TrialBalance tb(fw);
  startUp(tb);
  for (;;) {
    askOptions(tb);
    fw.report.paperType.assign(1, 'W');  // wide paper: 132 columns
    selectReportDestination(fw);
    runReport(tb);  // returns only after Esc stopped the report
  }
}

}  // namespace gl::trialbalance
