// The printing steps of the schedules: page and schedule headers, account
// lines and totals, asset lines and totals, the end of the report, each with
// the page break before it.
#include <cmath>
#include <vector>

#include "programs/schedules/schedules.h"

namespace gl::schedules {
namespace {

// Half a cent: smaller amounts would print as 0.00, so tiny remainders of floating-point sums
// count as zero.
constexpr double zeroTolerance = 0.005;

// Does not look at the room on the page; the total steps ask for it before they call this.
void print(Schedules& s, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) s.report->line(l);
}

bool nearZero(double amount) {
  return std::fabs(amount) < zeroTolerance;
}

// The zero answer leaves out a line whose amounts are both zero.
bool leftOut(const Schedules& s, double first, double second) {
  return !s.zeroBalances && nearZero(first) && nearZero(second);
}

std::vector<std::string> scheduleHeader(const Schedules& s) {
  const ScheduleState& st = s.schedule;
  // The asset layout is tested first because its columns do not depend on the kind.
  if (st.assetLayout) return assetHeaderLines(st.titleLine, s.accountNumbers);
  return scheduleHeaderLines(st.titleLine, st.kind, s.accountNumbers);
}

}  // namespace

// Runs as the heading callback of PagedReport, so a page that begins in the middle of a schedule
// repeats that schedule's header. The schedule's title, kind and layout must therefore be set
// before its first line prints.
void pageHeading(Schedules& s, PagedReport& r) {
  const PageTexts texts{s.fw.companyCode, s.companyLine, s.dateLine};
  for (const std::string& l : pageHeaderLines(texts, r.pageNumber())) r.line(l);
  for (const std::string& l : scheduleHeader(s)) r.line(l);
}

void startSchedule(Schedules& s) {
  PagedReport& r = *s.report;
  // Page number 0 means that no page has begun. A new page brings the schedule header through
  // pageHeading, so it is printed here only when the schedule continues on the same page.
  if (r.pageNumber() == 0 || s.schedule.definition.newPage || r.linesUsed() > r.pageLength())
    r.newPage();
  else
    print(s, scheduleHeader(s));
}

void printAccountLine(Schedules& s, const AccountLine& line) {
  // The caller has already added these amounts to the totals, so leaving out the line does not
  // change them.
  if (leftOut(s, line.first, line.second)) return;
  s.report->newPageIfFull();
  s.report->line(accountLine(line, s.schedule.kind, s.accountNumbers));
}

void printAccountTotal(Schedules& s) {
  const ScheduleState& st = s.schedule;
  s.report->newPageIfFull();
  print(s, accountTotalLines(st.group.line.general, st.kind, st.group.line.first,
                             st.group.line.second));
}

void printScheduleTotal(Schedules& s) {
  ScheduleState& st = s.schedule;
  // The last general account has no successor whose number would close it, so its total is printed
  // here, ahead of the schedule's.
  if (st.definition.detail && st.definition.accountTotals) printAccountTotal(s);
  // Eight lines are the three of the total and the five that closeSchedule adds.
  s.report->room(8);
  print(s, scheduleTotalLines(st.kind, st.firstTotal, st.secondTotal));
  st.firstTotal = st.secondTotal = 0;
}

void printAssetLine(Schedules& s, const files::ChartRecord& cost, double depreciation) {
  if (leftOut(s, cost.amount[0], depreciation)) return;
  s.report->newPageIfFull();
  // 23 characters are the width of the description column, 6 to 28, right before the cost.
  s.report->line(assetLine(cost.account, cost.description.substr(0, 23), cost.amount[0],
                           depreciation, s.accountNumbers));
}

void printAssetTotal(Schedules& s) {
  ScheduleState& st = s.schedule;
  s.report->room(8);
  // The second total holds depreciation with its sign already turned, so the net value is a plain
  // subtraction.
  print(s, assetTotalLines(st.firstTotal, st.secondTotal));
  st.firstTotal = st.secondTotal = 0;
}

void endOfReport(Schedules& s) {
  if (s.report->onScreen())
    closingPromptOnScreen(s.fw);
  else
    s.report->formFeed();
  // Does not come back, which lets runSchedules return only after Esc.
  exitToMenu(s.fw);
}

}  // namespace gl::schedules
