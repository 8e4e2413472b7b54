// Start-up, the percent base and the walk over the statement records.
#include "programs/income-statement/income_statement.h"

#include <cmath>

#include "ledgerlib/company_access.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/errors.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/files/statement.h"
#include "ledgerlib/numbers.h"
#include "ledgerlib/periods.h"
#include "programs/income-statement/report_lines.h"

namespace gl::incomestatement {
namespace {

// --- Start-up ----------------------------------------------------------------

// The unposted JOURTRAN amounts of an account up to the company's current date.
double journalSum(IncomeStatement& is, const std::string& accountKey) {
  // The journal file is open only when the run includes unposted entries, so callers test
  // rules.unposted before asking for this sum.
  return unpostedSum(is.fw, journalSlot, accountKey, is.lastJournalDate);
}

// The history of an account in the closed year.
files::HistoryRecord closedYearHistory(IncomeStatement& is, const std::string& accountKey) {
  // The closed-year slot is opened only when rules.closedYear is set, and callers test that flag
  // first.
  return readHistory(is.fw, closedYearSlot, accountKey);
}

// A record decoded with its unposted journal sum. Of a closed year, the
// period's amount and the year to date are its history's: the year close
// started the chart's at zero.
StatementRecord decoded(IncomeStatement& is, const files::ChartRecord& chart) {
  // The closed year is tested first, and its figures get a journal sum of 0 even when the run is
  // unposted, because they come from the history alone.
  if (is.rules.closedYear && takesJournalSum(chart.type)) {
    // The chart record is const and may still be in use by the caller, so the two replaced amounts
    // go into a copy; type, key and the other amounts stay the chart's.
    files::ChartRecord closed = chart;
    const PeriodAmounts figures =
        historyAmounts(closedYearHistory(is, chart.key()), is.rules.statementPeriod);
    closed.amount[0] = figures.current;
    closed.amount[1] = figures.yearToDate;
    return decodeStatementRecord(closed, is.rules, 0);
  }
  // Other record types use their amounts for different things, as a subtotal keeps the first and
  // last account of its range there, so they are decoded with a sum of 0.
  const bool withJournal = is.rules.unposted && takesJournalSum(chart.type);
  return decodeStatementRecord(chart, is.rules, withJournal ? journalSum(is, chart.key()) : 0);
}

}  // namespace

void mainPart(Framework& fw) {
  // All state of the run lives in this one object. Start-up must come first, since it opens the
  // files and sets the rules and keys; the percent base must be known before the walk prints its
  // first ratio. The walk does not return: it leaves through endOfStatement.
  IncomeStatement is(fw);
  startUp(is);
  computePercentBase(is);
  walkStatement(is);
}

[[noreturn]] void runError(IncomeStatement& is, std::string_view message) {
  programError(is.fw, message);
}

void startUp(IncomeStatement& is) {
  Framework& fw = is.fw;
  // The options are needed before any file is opened, because the kind picks the comparison file
  // and the width, and the posted choice decides whether the journal is opened.
  is.options = readRunOptions(fw);
  is.kind = &kindValues(is.options.kind);
  fw.programTitle = std::string(is.kind->screenTitle);
  const int width = is.kind->width;

  openDataFile(fw, titleSlot, files::titleLayout("INCTITL"));
  const files::TitleRecord titles = readTitleRecord(fw, titleSlot);
  openDataFile(fw, companySlot, files::companyLayout());
  // A missing company record does not end the run here; a default-constructed one takes its place.
  const files::CompanyRecord company =
      readCompanyRecord(fw, companySlot).value_or(files::CompanyRecord{});

  openDataFile(fw, chartSlot, files::chartLayout());
  // Later reads of this slot depend on rules.compared, which is copied from the same flag below,
  // so the slot is never read unopened.
  if (is.kind->compared)
    openDataFile(fw, comparisonSlot, files::historyLayout(is.kind->comparisonFile));
  if (!is.options.posted) openDataFile(fw, journalSlot, files::journalTransactionLayout());

  // The figures' rules.
  const int companyPeriod = static_cast<int>(numericValue(company.period));
  const PostingState state = is.options.posted ? PostingState::posted : PostingState::unposted;
  FigureRules& r = is.rules;
  // Whether a closed year is shown depends on both the company's period and the posting choice, so
  // it is settled before any figure is read.
  r.closedYear = showsClosedYear(companyPeriod, state);
  if (r.closedYear) {
    // The closed year's figures are kept only with the period history, and
    // the year before it is gone from LASTYEAR.
    if (!company.option(3)) runError(is, "Closed Year Not Kept - Company Option 3 is Off.");
    // LASTYEAR now holds the year being reported, so comparing with it would set that year against
    // itself.
    if (is.kind->comparisonFile == "LASTYEAR")
      runError(is, "Year Before the Closed Year Not Kept.");
    // This slot is separate from the comparison slot, so a kind that compares with another file
    // can have both open.
    openDataFile(fw, closedYearSlot, files::historyLayout("LASTYEAR"));
  }
  r.unposted = state == PostingState::unposted;
  r.perSquareFoot = is.options.perSquareFoot;
  r.squareFeet = is.options.squareFeet;
  r.wholeUnits = company.option(2);
  r.compared = is.kind->compared;
  r.statementPeriod = statementPeriod(companyPeriod, state);
  r.periodBefore = periodBefore(companyPeriod);
  is.lastJournalDate = toSortableDate(company.currentDate);
  is.type20Account = static_cast<int>(numericValue(company.type20Account));
  is.type20Key = accountKeyOf(is.type20Account);
  is.comparisonKey = accountKeyOf(static_cast<int>(numericValue(company.comparisonAccount)));

  // The heading texts.
  std::string title(is.kind->reportTitle);
  // The kind's own title wins, then the first line of the title record, then the fixed text.
  if (title.empty()) title = titles.trimmed(1);
  if (title.empty()) title = "Income Statement";
  is.companyLine = centredText(company.companyName(), width);
  is.titleLine = centredText(title, width);
  if (r.perSquareFoot) is.squareFeetLine = centredText(squareFeetLine(r.squareFeet), width);
  is.periodLine = centredText(is.options.periodLine, width);
  is.title2 = centredText(titles.trimmed(2), width);
  is.title3 = centredText(titles.trimmed(3), width);

  // The destination was chosen in the menu; startProgram took it from the
  // session block. Kinds 2 to 6 print in the printer's wide mode; kind 1 is
  // centred on 80 columns but its lines end by column 79: ordinary paper.
  fw.report.paperType = std::string(width > 80 ? "W" : "");
  selectReportDestination(fw);

  // The callback keeps a reference to is and reads the heading lines when it runs. A copied or
  // moved IncomeStatement would leave it pointing at the old object.
  is.page.setHeading([&is] { printPageHeading(is); });
  is.page.setFooting({centredText(titles.trimmed(4), width), centredText(titles.trimmed(5), width)},
                     is.page.pageLength());
}

void computePercentBase(IncomeStatement& is) {
  // Other runs leave both bases at 0.
  if (is.options.kind != 1 || !is.options.percent) return;
  const auto x = is.walk.find(is.comparisonKey);
  if (!x) runError(is, "100 Comparison Account not found.");
  // An ordinary account serves directly: its decoded current and year-to-date figures are the
  // bases, with the journal or closed-year rules already applied.
  if (isAccountType(x->type)) {
    const StatementRecord base = decoded(is, *x);
    is.base1 = base.a[0];
    is.base2 = base.a[1];
    return;
  }
  if (x->type != statementType::subtotal) runError(is, "100 Comparison Account is Invalid Type.");
  // A subtotal: the accounts of its range before it, summed as the
  // subtotal sums them.
  const int first = static_cast<int>(x->amount[0]), last = static_cast<int>(x->amount[1]);
  // The subtotal's own account number ends the loop, since a subtotal sums only what stands before
  // it. One at 4900 with the range 4000 to 4999 takes accounts 4000 to 4899.
  const int end = files::fieldNumber(x->account);
  auto range = is.walk.from(accountKeyOf(first));
  for (range.next(); range.onRecord() && files::fieldNumber(range.record().account) < end;
       range.next()) {
    const StatementRecord r = decoded(is, range.record());
    if (isAccountType(r.type)) is.table.append(r.accountNumber(), std::array{r.a[0], r.a[1]});
  }
  // Records between the range's last account and the subtotal may also have been added to the
  // table; rangeSum leaves them out.
  const std::vector<double> sums = is.table.rangeSum(first, last);
  is.base1 = sums[0];
  is.base2 = sums[1];
  // The walk enters the same accounts again, so anything left here would be counted twice in its
  // subtotals.
  is.table.clear();
}

StatementRecord readStatementRecord(IncomeStatement& is, const files::ChartRecord& chart) {
  StatementRecord r = decoded(is, chart);
  if (is.rules.compared) {
    // The history is looked up under the statement record's own key, so each account is compared
    // with itself.
    const files::HistoryRecord comparison = readHistory(is.fw, comparisonSlot, r.key());
    setComparisonFigures(r, &comparison, is.rules);
  }
  return r;
}

void convertReferencingRecord(IncomeStatement& is, StatementRecord& r) {
  // Inventory records name the account they refer to in a[2] and a[3], the change records below in
  // a[0] and a[1].
  if (r.type == statementType::openingInventory || r.type == statementType::closingInventory) {
    const std::string key = referencedKey(r.a[2], r.a[3]);
    const InventoryGroup* group = is.groups.find(key);
    // The first record that names a key opens its group and later ones reuse it, so records with
    // the same reference share one set of figures. A null base tells the group that the chart has
    // no such account.
    if (!group) {
      const auto base = is.walk.find(key);
      group = &is.groups.open(key, r, base ? &*base : nullptr);
    }
    makeInventoryLine(r, *group, is.rules);
  } else if (r.type == statementType::periodChange ||
             r.type == statementType::balanceBeforePeriod) {
    // The year's debits and credits of a closed year are not kept.
    if (is.rules.closedYear) runError(is, "Balance Sheet Changes of a Closed Year Not Kept.");
    const auto referenced = is.walk.find(referencedKey(r.a[0], r.a[1]));
    makeBalanceSheetChangeLine(r, referenced ? &*referenced : nullptr, is.rules);
  }
}

std::array<double, tableFigures> balanceSheetRangeSum(IncomeStatement& is,
                                                      const StatementRecord& subtotal) {
  // Account numbers are compared as text, which agrees with numeric order only at equal length:
  // padded, "0450" sorts before "1200", while "450" would sort after it.
  const std::string first = zeroPad(plainDecimal(std::trunc(subtotal.a[0])), 4);
  const std::string last = zeroPad(plainDecimal(std::trunc(subtotal.a[1])), 4);
  const std::string type20 = zeroPad(plainDecimal(is.type20Account), 4);
  double sum = 0;
  auto range = is.walk.from(first + "0000");
  for (range.next(); range.onRecord(); range.next()) {
    const files::ChartRecord& chart = range.record();
    // Records come in key order, so the first one past either limit ends the sum.
    if (chart.account > type20 || chart.account > last) break;
    if (chart.type < 1 || chart.type > 7) continue;
    if (is.rules.closedYear)
      sum += periodFigure(closedYearHistory(is, chart.key()), is.rules.statementPeriod);
    else
      sum += is.rules.unposted ? cents(chart.amount[0] + journalSum(is, chart.key()))
                               : chart.amount[0];
  }
  // Dividing the total rounds only once. Two accounts of 1.00 over 3 square feet give 0.67, where
  // rounding each to 0.33 first would give 0.66.
  if (is.rules.perSquareFoot) sum = cents(sum / is.rules.squareFeet);
  // A balance has no separate year-to-date figure, so both columns show the same sum; the
  // comparison pair stays 0.
  return {sum, sum, 0, 0};
}

namespace {

// A subtotal record (types 17 and 24).
void takeSubtotal(IncomeStatement& is, const StatementRecord& r) {
  // A suppressed subtotal has no effect at all: no table entry, no dollar-sign restart and no
  // blank lines.
  if (r.suppressed()) return;
  const int first = static_cast<int>(r.a[0]), last = static_cast<int>(r.a[1]);
  std::array<double, tableFigures> sums{};
  if (r.type == statementType::carriedSubtotal && first < is.type20Account) {
    if (is.options.kind != 1) return;  // the other kinds leave it out entirely
    sums = balanceSheetRangeSum(is, r);
  } else {
    const std::vector<double> range = is.table.rangeSum(first, last);
    std::copy(range.begin(), range.end(), sums.begin());
  }
  // This must precede printing, so that the subtotal's own line already carries the dollar signs.
  if (std::fabs(r.a[3]) > 0.01) is.dollars.restart();
  // Entered whether or not the line is printed, so later subtotals whose range covers this account
  // number include it.
  if (r.type == statementType::carriedSubtotal) is.table.append(r.accountNumber(), sums);
  printSubtotal(is, r, sums);
  printBlankLines(is, r);
}

// One statement record after any waiting line is out of the way.
void takeFormatRecord(IncomeStatement& is, const StatementRecord& r) {
  switch (r.type) {
    case statementType::centredTitle:
    case statementType::leftTitle:
      printTitle(is, r);
      break;
    case statementType::newPage:
      is.page.newPage();
      break;
    case statementType::subtotal:
    case statementType::carriedSubtotal:
      takeSubtotal(is, r);
      break;
    case statementType::singleUnderline:
    case statementType::doubleUnderline:
      printUnderline(is, r);
      break;
    case statementType::end:
      // Never returns, so control does not fall into the default case.
      endOfStatement(is);
    default:
      break;  // no output
  }
}

}  // namespace

void walkStatement(IncomeStatement& is) {
  if (!is.walk.start(is.type20Key)) runError(is, "Type 20 Account Not Found.");
  is.page.newPage();
  for (;;) {
    is.page.checkEscape();
    const files::ChartRecord* chart = is.walk.next();
    if (!chart) endOfStatement(is);
    StatementRecord r = readStatementRecord(is, *chart);
    // Conversion works on r in place and comes before the type test and the table entry, so both
    // see the finished line.
    convertReferencingRecord(is, r);
    const bool account = isAccountType(r.type);
    // The account enters the table before its line is printed, so a subtotal that follows at once
    // already includes it.
    if (account) is.table.enterAccount(r.accountNumber(), std::array{r.a[0], r.a[1], r.c1, r.c2});
    // The held line goes out before the new record acts, which keeps an account above the
    // subtotal, title or underline after it.
    if (is.waiting) printWaitingLine(is);
    if (account)
      is.waiting = r;
    else
      takeFormatRecord(is, r);
  }
}

void endOfStatement(IncomeStatement& is) {
  // When the chart runs out, the last account is still held and would be lost; when an end record
  // leads here, the walk has already printed it.
  if (is.waiting) printWaitingLine(is);
  if (is.page.onScreen()) {
    is.page.closingPrompt();
  } else {
    is.page.footing();
    is.page.formFeed();
  }
  exitToMenu(is.fw);
}

}  // namespace gl::incomestatement
