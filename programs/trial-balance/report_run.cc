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

void printLine(TrialBalance& tb, std::string_view text) {
  tb.report->line(text);
}

// The page heading: 11 lines.
void printHeading(TrialBalance& tb, PagedReport& r) {
  const FixedTexts& t = tb.texts;
  r.line(t.ruleLine);
  r.line(pageTitleLine(t, r.pageNumber()));
  r.line("Time: " + reportTime(tb.fw));
  r.line(tb.companyLine);
  r.line(" ");
  r.line(tb.options.reportDateLine);
  r.line(t.ruleLine);
  r.line(t.headingLine1);
  r.line(t.separatorLine);
  r.line(t.headingLine2);
  r.line(t.separatorLine);
}

// Room for an entry and the lines around it.
void pageTest(TrialBalance& tb) {
  tb.report->room(5);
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
  PagedReport& r = *tb.report;
  r.uncounted(" ");
  r.uncounted(" ");
  r.uncounted("End of Report");
  if (r.onScreen())
    refreshScreen(tb.fw);  // the last page is seen before the program ends
  else
    r.formFeed();
  exitToMenu(tb.fw);
}

// A type 20 record: the ten empty entry lines, the totals, then the next
// section on a new page or, after the second section, the end.
void sectionEnd(TrialBalance& tb) {
  for (int i = 0; i < emptyEntryLines; ++i) {
    pageTest(tb);
    printLine(tb, emptyEntryLine());
    closeEntry(tb);
  }
  // The total lines are left out of the page's count.
  tb.report->uncounted(totalLine(skeleton(tb), tb.debitTotal, tb.creditTotal));
  if (!skeleton(tb)) tb.report->uncounted(differenceLine(tb.debitTotal, tb.creditTotal));
  tb.debitTotal = 0;
  tb.creditTotal = 0;
  ++tb.section;
  if (tb.section == 2) reportEnd(tb);
  tb.report->newPage();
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
  showMessageAt(fw, "No Accounts in Chart.", 13, 0);
  waitForEnter(fw, "Press <ENTER> to Return to Menu", 15, 0);
  exitToMenu(fw);
}

}  // namespace

double currentSum(TrialBalance& tb, const std::string& accountKey) {
  return unpostedSum(tb.fw, journalSlot, accountKey, tb.currentDate);
}

void runReport(TrialBalance& tb) {
  Framework& fw = tb.fw;
  tb.report.emplace(fw, [&tb](PagedReport& r) { printHeading(tb, r); });
  tb.section = 0;
  tb.debitTotal = 0;
  tb.creditTotal = 0;

  try {
    auto chart = scan<files::ChartRecord>(fw, chartSlot, 0);
    if (!chart.next()) emptyChart(fw);
    do {
      // The look before each record is the page start's, so the pause key
      // of the report's hint works here as well.
      tb.report->lookForEscape();
      takeRecord(tb, chart.record());
    } while (chart.next());
  } catch (const ReportAborted&) {
    return;
  }
  reportEnd(tb);
}

}  // namespace gl::trialbalance
