// The report run: the chart walk in account order with the current
// transactions, the two sections with their closing lines, paging with its
// heading, the Esc abort and the end of the report.
#include <cmath>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/periods.h"
#include "programs/trial-balance/trial_balance.h"

namespace gl::trialbalance {
namespace {

constexpr int emptyEntryLines = 10;
constexpr int headingLines = 11;

// Esc seen before a chart record or at a page start: the run stops.
struct Aborted {};

void printLine(TrialBalance& tb, std::string_view text) {
  reportLine(tb.fw, text);
  ++tb.lineCount;
}

// A line that the page test does not count (the section's total lines).
void printUncounted(TrialBalance& tb, std::string_view text) {
  reportLine(tb.fw, text);
}

// The look at the keyboard before a chart record. It is the page start's
// look, so that the pause key the report's hint offers works here as well
// (this look sees most keys pressed while printing); Esc, also during a
// pause, stops the run.
void checkEscapeBeforeRecord(TrialBalance& tb) {
  if (escapePendingAtPageStart(tb.fw)) throw Aborted{};
}

void newPage(TrialBalance& tb) {
  Framework& fw = tb.fw;
  if (escapePendingAtPageStart(fw)) throw Aborted{};
  if (tb.firstPageDone)
    startNextPage(fw);
  else
    startFirstPage(fw);
  tb.firstPageDone = true;
  showReportHint(fw);

  ++tb.pageNumber;
  const FixedTexts& t = tb.texts;
  reportLine(fw, t.ruleLine);
  reportLine(fw, pageTitleLine(t, tb.pageNumber));
  reportLine(fw, "Time: " + reportTime(fw));
  reportLine(fw, tb.companyLine);
  reportLine(fw, " ");
  reportLine(fw, tb.options.reportDateLine);
  reportLine(fw, t.ruleLine);
  reportLine(fw, t.headingLine1);
  reportLine(fw, t.separatorLine);
  reportLine(fw, t.headingLine2);
  reportLine(fw, t.separatorLine);
  tb.lineCount = headingLines;
}

void pageTest(TrialBalance& tb) {
  if (tb.lineCount > tb.fw.report.linesPerPage - 5) newPage(tb);
}

bool expanded(const TrialBalance& tb) {
  return tb.options.expanded == 'Y';
}
bool skeleton(const TrialBalance& tb) {
  return tb.options.skeleton == 'Y';
}

// The lines below an account or empty entry line.
void closeEntry(TrialBalance& tb) {
  if (expanded(tb)) printLine(tb, tb.texts.blankRuledLine);
  printLine(tb, tb.texts.separatorLine);
}

void printAccount(TrialBalance& tb, const files::ChartRecord& r, double balance) {
  pageTest(tb);
  if (expanded(tb)) printLine(tb, tb.texts.blankRuledLine);
  std::optional<double> shown;
  if (!skeleton(tb)) {
    shown = balance;
    if (balance >= 0)
      tb.debitTotal += balance;
    else
      tb.creditTotal += std::fabs(balance);
  }
  printLine(tb, accountLine(r.account, r.sub, r.description, shown));
  closeEntry(tb);
}

[[noreturn]] void reportEnd(TrialBalance& tb) {
  Framework& fw = tb.fw;
  reportLine(fw, " ");
  reportLine(fw, " ");
  reportLine(fw, "End of Report");
  if (fw.report.outputKind == 2)
    refreshScreen(fw);  // the last page is seen before the program ends
  else
    reportFormFeed(fw);
  exitToMenu(fw);
}

// A type 20 record: the ten empty entry lines, the totals, then the next
// section on a new page or, after the second section, the end.
void sectionEnd(TrialBalance& tb) {
  for (int i = 0; i < emptyEntryLines; ++i) {
    pageTest(tb);
    printLine(tb, emptyEntryLine());
    closeEntry(tb);
  }
  printUncounted(tb, totalLine(skeleton(tb), tb.debitTotal, tb.creditTotal));
  if (!skeleton(tb)) printUncounted(tb, differenceLine(tb.debitTotal, tb.creditTotal));
  tb.debitTotal = 0;
  tb.creditTotal = 0;
  ++tb.section;
  if (tb.section == 2) reportEnd(tb);
  newPage(tb);
}

// One chart record: its balance (with the current transactions when asked),
// then its account line, a section end, or nothing.
void takeRecord(TrialBalance& tb, const files::ChartRecord& r) {
  if (r.sectionEnd()) {
    sectionEnd(tb);
    return;
  }
  if (!r.postingType()) return;
  double balance = ledgerBalance(r);
  if (tb.options.includeCurrent == 'y')
    balance = roundTo(ledgerBalance(r, currentSum(tb, r.key())), 100);
  if (tb.options.printZero == 'N' && std::fabs(balance) < 0.005) return;
  printAccount(tb, r, roundTo(balance, 100));
}

[[noreturn]] void emptyChart(Framework& fw) {
  fw.msg.title = true;
  fw.msg.text = "No Accounts in Chart.";
  fw.msg.row = 13;
  fw.msg.column = 0;
  showMessage(fw);
  do {
    fw.msg.text = "Press <ENTER> to Return to Menu";
    fw.msg.row = 15;
    fw.msg.column = 0;
    fw.msg.inputLength = 1;
    showMessage(fw);
  } while (fw.msg.answer != std::string(1, fw.enterKey));
  exitToMenu(fw);
}

}  // namespace

double currentSum(TrialBalance& tb, const std::string& accountKey) {
  return unpostedSum(tb.fw, journalSlot, accountKey, tb.currentDate);
}

void runReport(TrialBalance& tb) {
  Framework& fw = tb.fw;
  tb.pageNumber = 0;
  tb.firstPageDone = false;
  tb.lineCount = 66;
  tb.section = 0;
  tb.debitTotal = 0;
  tb.creditTotal = 0;

  try {
    auto chart = scan<files::ChartRecord>(fw, chartSlot, 0);
    if (!chart.next()) emptyChart(fw);
    do {
      checkEscapeBeforeRecord(tb);
      takeRecord(tb, chart.record());
    } while (chart.next());
  } catch (const Aborted&) {
    fw.msg.lastKey = std::string(1, fw.escapeKey);
    finishReport(fw);
    return;
  }
  reportEnd(tb);
}

}  // namespace gl::trialbalance
