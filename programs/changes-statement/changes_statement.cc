// Start-up, the date prompt, the program's main sequence and the report run.
#include "programs/changes-statement/changes_statement.h"

#include "ledgerlib/company_access.h"
#include "ledgerlib/cursor.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/statement.h"
#include "programs/changes-statement/report_lines.h"

namespace gl::changes {
namespace {

constexpr int messageRow = 13;
constexpr int dateLineLength = 40;

// A line of the message screen: the screen cleared with the title bar, the
// text centred on row 13.
void showMessageScreen(Framework& fw, std::string_view text) {
  fw.msg.title = true;
  showMessageAt(fw, text, messageRow, 0);
}

[[noreturn]] void emptyChart(Framework& fw) {
  showMessageScreen(fw, "No Accounts in Chart.");
  waitForEnter(fw, "Press <ENTER> to Return to Menu.", messageRow + 2, 0);
  exitToMenu(fw);
}

void startRun(ChangesStatement& cs) {
  cs.part = Part::workingCapital;
  cs.section = currentAssets;
  cs.currentAssetCount = 0;
  cs.currentLiabilityCount = 0;
  cs.sectionLines = 0;
  cs.columnTotals = {};
  cs.typeSums = {};
  cs.report.emplace(cs.fw, [&cs](PagedReport& r) { printHeading(cs, r); });
  // Lines holding one blank until the page is full, then title line 5.
  cs.report->setFooting([&cs](PagedReport& r) {
    while (r.linesUsed() < r.pageLength()) r.line(" ");
    r.line(cs.texts.footing);
  });
}

// The end of a statement that ran through: on the screen the last page
// stays in sight a moment; on paper and on disk the last page gets its
// footing and form feed.
[[noreturn]] void endOfRun(ChangesStatement& cs) {
  PagedReport& r = *cs.report;
  if (r.onScreen()) {
    pauseBetweenScreenPages(cs.fw);
    exitToMenu(cs.fw);
  }
  showMessageScreen(cs.fw, "REPORT COMPLETE");
  r.footing();
  r.formFeed();
  exitToMenu(cs.fw);
}

}  // namespace

void startUp(ChangesStatement& cs) {
  Framework& fw = cs.fw;
  openDataFile(fw, titleSlot, files::titleLayout("CNGTITL"));
  const files::TitleRecord titles = readTitleRecord(fw, titleSlot);
  openDataFile(fw, chartSlot, files::chartLayout());
  openDataFile(fw, companySlot, files::companyLayout());
  const files::CompanyRecord company =
      readCompanyRecord(fw, companySlot).value_or(files::CompanyRecord{});

  cs.texts = {headingText(company.name),
              headingText(titles.line[0], "Analysis of Changes in Working Capital"),
              headingText(titles.line[1], "Sources and Dispositions of Funds"),
              headingText(titles.line[2], " "),
              headingText(titles.line[3], " "),
              headingText(titles.line[4], " ")};
}

void askDateLine(ChangesStatement& cs) {
  Framework& fw = cs.fw;
  const std::string answer = promptAt(fw, "Enter DATE Line:", messageRow, 0, dateLineLength, true);
  if (isEscape(fw, answer)) exitToMenu(fw);
  const std::string typed = trimRight(typedText(fw, answer));
  cs.dateLine = typed.empty() ? " " : centredText(typed, centringWidth);
}

void runReport(ChangesStatement& cs) {
  Framework& fw = cs.fw;
  startRun(cs);
  try {
    auto chart = scan<files::ChartRecord>(fw, chartSlot, 0);
    if (!chart.next()) emptyChart(fw);
    do {
      cs.report->lookForEscape();
      takeRecord(cs, chart.record());
    } while (chart.next());
    closeWorkingCapital(cs);
    printFunds(cs);
  } catch (const ReportAborted&) {
    return;
  }
  endOfRun(cs);
}

void mainPart(Framework& fw) {
  ChangesStatement cs(fw);
  startUp(cs);
  for (;;) {
    askDateLine(cs);
    fw.report.paperType.clear();  // 80 columns: ordinary paper
    selectReportDestination(fw);
    runReport(cs);  // returns only after Esc stopped the report
  }
}

}  // namespace gl::changes
