// The run: the walk over SCHEDULE and, for each schedule, over its range of
// the chart of accounts; the choice of kind and layout, the groups of the
// standard layout, the reference accounts and the cost and depreciation
// pairs of the asset layout.
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/numbers.h"
#include "programs/schedules/schedules.h"

namespace gl::schedules {
namespace {

using files::ChartRecord;
using ChartCursor = Cursor<ChartRecord>;

constexpr int costType = 2;           // a fixed asset at cost
constexpr int depreciationType = 3;   // its accumulated depreciation
constexpr int openingReference = 22;  // the referenced balance plus its own amounts
constexpr int closingReference = 23;  // minus the referenced balance

int generalOf(const ChartRecord& r) {
  return static_cast<int>(numericValue(r.account));
}

// The records a schedule takes: the accounts, that is the posting types,
// and the closing reference accounts. Layout and control records are passed
// over, and so is a record without a type.
bool inSchedule(const ChartRecord& r) {
  return r.postingType() || r.type == closingReference;
}

bool isReference(const ChartRecord& r) {
  return r.type == openingReference || r.type == closingReference;
}

// The next record the schedule takes, passing over the others; false at the
// end of the chart.
bool nextAccount(ChartCursor& chart) {
  while (chart.next())
    if (inSchedule(chart.record())) return true;
  return false;
}

bool inRange(const ScheduleState& st, const ChartRecord& r) {
  return generalOf(r) <= st.definition.lastAccount;
}

// The chart key of a general and sub-account number held in amounts.
std::string keyOfAmounts(double general, double sub) {
  return zeroPad(plainDecimal(general), 4) + zeroPad(plainDecimal(sub), 4);
}

// The balance of the account a reference account names (amount 3 its
// general number, amount 4 its sub-account): its amount 1 when it is a
// balance-sheet posting account (type 21), otherwise 0. Read from the chart
// once per schedule.
double referencedBalance(Schedules& s, const ChartRecord& r) {
  const std::string key = keyOfAmounts(r.amount[2], r.amount[3]);
  auto& referenced = s.schedule.referenced;
  if (const auto found = referenced.find(key); found != referenced.end()) return found->second;
  ChartCursor lookUp(s.fw, chartSlot, 0);
  double balance = 0;
  if (lookUp.seek(key) && lookUp.record().type == files::accountType::balanceSheetPosting)
    balance = lookUp.record().amount[0];
  referenced.emplace(key, balance);
  return balance;
}

// The amounts of an account's line: amount 1, and for an income account
// amount 2 (the year to date; a balance-sheet account has none); a reference
// account adds its own amounts to the referenced balance (type 22) or shows
// the balance negated (type 23).
LineAmounts lineAmounts(Schedules& s, const ChartRecord& r) {
  const LineAmounts own{r.amount[0], r.incomeAccount() ? r.amount[1] : 0};
  if (!isReference(r)) return own;
  const double balance = referencedBalance(s, r);
  if (r.type == openingReference) return {balance + own.first, balance + own.second};
  return {-balance, -balance};
}

// Takes an account into the schedule: it opens a new group when its general
// number differs, adds to the group and the totals, and in the detail form
// prints its own line. Without detail a sub-account only adds to its group.
void takeAccount(Schedules& s, const ChartRecord& r) {
  ScheduleState& st = s.schedule;
  Group& g = st.group;
  const auto takeNumbers = [&] {
    g.line.general = r.account;
    g.line.sub = r.sub;
    g.line.description = r.description;
  };
  if (generalOf(r) != g.general) {
    g.general = generalOf(r);
    takeNumbers();
  }
  const LineAmounts a = lineAmounts(s, r);
  g.line.first += a.first;
  g.line.second += a.second;
  st.firstTotal += a.first;
  st.secondTotal += a.second;
  if (!st.definition.detail && numericValue(r.sub) > 0) return;
  takeNumbers();
  if (st.definition.detail)
    printAccountLine(s, {r.account, r.sub, r.description, a.first, a.second});
}

void clearGroupSums(ScheduleState& st) {
  st.group.line.first = 0;
  st.group.line.second = 0;
}

// A general account ends: its total (detail with account totals) or its one
// line (no detail).
void closeGroup(Schedules& s) {
  ScheduleState& st = s.schedule;
  if (st.definition.detail) {
    if (!st.definition.accountTotals) return;
    printAccountTotal(s);
  } else {
    printAccountLine(s, st.group.line);
  }
  clearGroupSums(st);
}

void standardLayout(Schedules& s, ChartCursor& chart) {
  ScheduleState& st = s.schedule;
  startSchedule(s);
  takeAccount(s, chart.record());
  while (nextAccount(chart) && inRange(st, chart.record())) {
    if (generalOf(chart.record()) != st.group.general) closeGroup(s);
    takeAccount(s, chart.record());
  }
  if (!st.definition.detail) printAccountLine(s, st.group.line);
  printScheduleTotal(s);
}

// Pairs of a cost account and the accumulated depreciation account after
// it, as long as a cost account lies in the range. A cost account that the
// chart ends after prints with no depreciation.
void assetLayout(Schedules& s, ChartCursor& chart) {
  ScheduleState& st = s.schedule;
  startSchedule(s);
  for (;;) {
    const ChartRecord cost = chart.record();
    st.firstTotal += cost.amount[0];
    const bool paired = nextAccount(chart);
    const double depreciation = paired ? -chart.record().amount[0] : 0;
    st.secondTotal += depreciation;
    printAssetLine(s, cost, depreciation);
    if (!paired || !nextAccount(chart) || !inRange(st, chart.record())) break;
  }
  printAssetTotal(s);
}

// One schedule: its first account in the range decides the kind and the
// layout; a range without an account prints nothing.
void printSchedule(Schedules& s, const files::Schedule& definition) {
  ScheduleState& st = s.schedule;
  st = ScheduleState{};
  st.definition = definition;
  st.titleLine = centredText(trimRight(definition.title), pageWidth);

  ChartCursor chart(s.fw, chartSlot, 0, keyOfAmounts(definition.firstAccount, 0));
  bool found = false;
  while (chart.next() && inRange(st, chart.record())) {
    if (inSchedule(chart.record())) {
      found = true;
      break;
    }
  }
  if (!found) return;

  const ChartRecord& first = chart.record();
  ChartCursor after(s.fw, chartSlot, 0, first.key());
  after.next();
  const int nextType = after.next() ? after.record().type : 0;
  st.kind = first.balanceSheetAccount() ? Kind::balanceSheet : Kind::incomeStatement;
  st.assetLayout = first.type == costType && nextType == depreciationType;
  if (st.assetLayout)
    assetLayout(s, chart);
  else
    standardLayout(s, chart);
}

[[noreturn]] void noSchedules(Framework& fw) {
  promptAt(fw, "No Schedule Records Defined.", 13, 0, 0, true);
  promptAt(fw, "Press ENTER to return to the menu.", 15, 0, 1);
  exitToMenu(fw);
}

}  // namespace

void runSchedules(Schedules& s) {
  Framework& fw = s.fw;
  // After a run that Esc stopped, the next run's first page follows a form
  // feed (or the screen's pause): only the program's first page is the first.
  const PageStyle style{
      .escapeLook = true, .hint = true, .formFeedEveryPage = false, .firstPageOfProgram = true};
  PagedReport report(
      fw, [&s](PagedReport& r) { pageHeading(s, r); }, style);
  s.report = &report;
  try {
    auto definitions = scan<files::Schedule>(fw, scheduleSlot, 0);
    if (!definitions.next()) noSchedules(fw);
    do {
      printSchedule(s, definitions.record());
      report.lookForEscape();
    } while (definitions.next());
  } catch (const ReportAborted&) {
    s.report = nullptr;
    return;
  }
  endOfReport(s);
}

}  // namespace gl::schedules
