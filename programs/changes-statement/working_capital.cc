// The analysis of changes in working capital: the page heading, the account
// lines of the current assets and liabilities, the section totals, the
// opening of the liabilities and the working capital summary.
#include "programs/changes-statement/changes_statement.h"
#include "programs/changes-statement/report_lines.h"

namespace gl::changes {
namespace {

constexpr std::string_view columnHeading1 = "Beginning           Current          Increase";
constexpr std::string_view columnHeading2 = "of Year             Period          (Decrease)";
constexpr int columnHeadingColumn = 32;
constexpr std::string_view workingCapitalText = "Working Capital";
constexpr std::string_view changeText = "Increase (Decrease) In";

// A new page before an account line (or the summary) when more than the
// page length less 5 lines are used.
constexpr int roomLines = 5;
// The liabilities start a new page when more lines than this are used.
constexpr int liabilitiesPageLimit = 40;
constexpr int blanksBeforeLiabilities = 5;

std::string_view sectionHeading(int section) {
  return section == currentLiabilities ? "Current Liabilities" : "Current Assets";
}
std::string_view totalText(int section) {
  return section == currentLiabilities ? "     Total Current Liab." : "     Total Current Assets";
}
int sectionSignFlag(int section) {
  return section == currentLiabilities ? signFlag::liabilities : signFlag::negativeEnclosed;
}
std::array<double, 3>& sectionTotals(ChangesStatement& cs) {
  return cs.columnTotals[static_cast<std::size_t>(cs.section - 1)];
}

void printWorkingCapitalHeading(ChangesStatement& cs, PagedReport& r) {
  r.line(pageTitleLine(cs.texts.workingCapitalTitle, r.pageNumber()));
  r.line(" ");
  r.line(cs.texts.company);
  r.line(cs.dateLine);
  r.line(cs.texts.workingCapitalLine3);
  r.line("");
  r.line(atColumn(columnHeadingColumn, columnHeading1));
  r.line(atColumn(columnHeadingColumn, columnHeading2));
  r.line(workingCapitalRule());
  r.line(sectionHeading(cs.section));
  r.line(" ");
}

// The first page starts before the first line of the analysis, whatever
// that line is (a chart without current assets has its heading too).
void startFirstPage(ChangesStatement& cs) {
  if (cs.report->pageNumber() == 0) cs.report->newPage();
}

// A current asset or liability: its three values, rounded, into the
// section's totals, and its line; the first line of a section carries
// dollar signs.
void printAccountLine(ChangesStatement& cs, const files::ChartRecord& r) {
  PagedReport& report = *cs.report;
  report.room(roomLines);
  const WorkingCapitalValues v = workingCapitalValues(r);
  std::array<double, 3>& totals = sectionTotals(cs);
  for (std::size_t k = 0; k < totals.size(); ++k) totals[k] += v.value[k];
  const int flag = sectionSignFlag(cs.section);
  const bool dollars = ++cs.sectionLines == 1;
  report.line(workingCapitalRow(
      r.description, {numberText(v.value[0], flag, dollars), numberText(v.value[1], flag, dollars),
                      numberText(v.value[2], flag, dollars)}));
}

void printSectionTotal(ChangesStatement& cs) {
  startFirstPage(cs);
  PagedReport& report = *cs.report;
  const std::array<double, 3>& w = sectionTotals(cs);
  const int flag = sectionSignFlag(cs.section);
  report.line(workingCapitalRule());
  report.line(
      workingCapitalRow(totalText(cs.section),
                        {numberText(w[0], flag), numberText(w[1], flag), numberText(w[2], flag)}));
  report.line("");
}

// The current liabilities follow on the same page, after five lines holding
// one blank, unless the page is well filled: then on a new page, whose
// heading names them.
void openLiabilities(ChangesStatement& cs) {
  cs.section = currentLiabilities;
  cs.sectionLines = 0;
  PagedReport& report = *cs.report;
  if (report.linesUsed() > liabilitiesPageLimit) {
    report.newPage();
    return;
  }
  for (int i = 0; i < blanksBeforeLiabilities; ++i) report.line(" ");
  report.line(sectionHeading(cs.section));
  report.line(" ");
}

}  // namespace

void printHeading(ChangesStatement& cs, PagedReport& r) {
  if (cs.part == Part::funds)
    printFundsHeading(cs, r);
  else
    printWorkingCapitalHeading(cs, r);
}

void takeRecord(ChangesStatement& cs, const files::ChartRecord& r) {
  cs.typeSums.add(r);
  const int type = files::reportedType(r.type);
  if (type == 1) {
    if (++cs.currentAssetCount == 1) startFirstPage(cs);
    printAccountLine(cs, r);
  } else if (type == 4) {
    if (++cs.currentLiabilityCount == 1) {
      printSectionTotal(cs);
      openLiabilities(cs);
    }
    printAccountLine(cs, r);
  }
}

void closeWorkingCapital(ChangesStatement& cs) {
  printSectionTotal(cs);
  PagedReport& report = *cs.report;
  report.room(roomLines);
  const auto& w = cs.columnTotals;
  const int flag = signFlag::negativeEnclosed;
  report.line(workingCapitalRow(workingCapitalText, {numberText(w[0][0] + w[1][0], flag, true),
                                                     numberText(w[0][1] + w[1][1], flag, true)}));
  report.line(workingCapitalRow("", {ruleField('='), ruleField('=')}));
  report.line(workingCapitalRow(
      changeText, {emptyField(), emptyField(), numberText(w[0][2] + w[1][2], flag, true)}));
  report.line(workingCapitalRow(workingCapitalText, {emptyField(), emptyField(), ruleField('=')}));
}

}  // namespace gl::changes
