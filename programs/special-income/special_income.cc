// Start-up, the start of each statement, the percent bases and the walk over
// the statement records, plain and departmental.
#include "programs/special-income/special_income.h"

#include <cmath>

#include "ledgerlib/company_access.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/errors.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/files/statement.h"
#include "ledgerlib/numbers.h"
#include "ledgerlib/periods.h"

namespace gl::specialincome {
namespace {

// The line on which the page footing's title lines begin: the footing fills
// the page with lines holding one blank up to this line.
constexpr int footingFillsTo = 61;

bool accountType(int type) {
  return type >= 8 && type <= 10;
}

// The SPECIAL record of the file open in `slot` (a missing record reads as
// the blank buffer: no columns).
files::SpecialDefinition readSpecialRecord(Framework& fw, int slot) {
  callRecordManager(fw, slot, op::getEqual, files::onerecKeyText, 0);
  return files::decodeSpecial(fw.data.files[static_cast<std::size_t>(slot)].recordBuffer);
}

void closeFile(Framework& fw, int slot) {
  callRecordManager(fw, slot, op::close);
}

// Every record of DEPTNAME in key order.
std::vector<files::DepartmentName> readDepartmentNames(Framework& fw) {
  openDataFile(fw, departmentSlot, files::departmentNameLayout());
  std::vector<files::DepartmentName> all;
  for (const files::DepartmentName& d : scan<files::DepartmentName>(fw, departmentSlot, 0))
    all.push_back(d);
  return all;
}

const files::DepartmentName& currentDepartment(const SpecialIncome& si) {
  return si.departments[si.department];
}

// Whether an account of the percent base's range counts in this statement:
// every one in the plain statement, the department's own in a departmental
// one.
bool countsInStatement(const SpecialIncome& si, const files::ChartRecord& r) {
  return !si.departmental || inDepartment(si.form, currentDepartment(si).code, r.sub);
}

ColumnValues accountValues(SpecialIncome& si, const files::ChartRecord& r) {
  return columnValues(si.columns, periodFigures(si, r.key()));
}

}  // namespace

int StatementLine::accountNumber() const {
  return files::fieldNumber(record.account);
}

void mainPart(Framework& fw) {
  SpecialIncome si(fw);
  startUp(si);
  for (bool first = true;; first = false) {
    startStatement(si, first);
    walkStatement(si);
    if (!si.departmental || ++si.department >= si.departments.size()) break;
    // The next department is a statement of its own.
    si.table.clear();
    si.groups.clear();
  }
  endOfReport(si);
}

[[noreturn]] void runError(SpecialIncome& si, std::string_view message) {
  programError(si.fw, message);
}

void startUp(SpecialIncome& si) {
  Framework& fw = si.fw;
  si.departmental = sessionOption(fw, "departmental").number() == departmentalKind;
  si.skippedSub = si.departmental ? "0002" : "0001";
  si.posted = postingStateOf(static_cast<std::uint8_t>(sessionOption(fw, "posted").number())) ==
              PostingState::posted;
  const char zeros = sessionOption(fw, "zeros").character();
  si.printZeroLines = zeros != 'n' && zeros != 'N';
  const std::string periodText = trimRight(sessionOption(fw, "heading").text());

  // The columns and the report width.
  openDataFile(fw, chartSlot, files::specialLayout());
  const files::SpecialDefinition special = readSpecialRecord(fw, chartSlot);
  closeFile(fw, chartSlot);
  si.columns = special.columns;
  si.percentColumns = special.percentColumns;
  si.used = usedSources(si.columns);
  si.width = reportWidth(static_cast<int>(si.columns.size()), si.percentColumns);
  si.table = LineTable(si.columns.size());

  openDataFile(fw, chartSlot, files::titleLayout("INCTITL"));
  const files::TitleRecord titles = readTitleRecord(fw, chartSlot);
  closeFile(fw, chartSlot);
  openDataFile(fw, companySlot, files::companyLayout());
  const files::CompanyRecord company =
      readCompanyRecord(fw, companySlot).value_or(files::CompanyRecord{});
  closeFile(fw, companySlot);

  si.wholeUnits = company.option(2);
  si.type20Account = static_cast<int>(numericValue(company.type20Account));
  si.type20Key = accountKeyOf(si.type20Account);
  si.comparisonKey = accountKeyOf(static_cast<int>(numericValue(company.comparisonAccount)));
  si.lastJournalDate = toSortableDate(company.currentDate);
  si.journal.ends = buildPeriodEnds(company.fiscalYearEnd);
  si.journal.period = journalPeriod(static_cast<int>(numericValue(company.period)));
  si.journal.priorPeriodJournal = company.priorPeriodJournal;
  si.form = departmentFormOf(company.deptForm);

  if (si.departmental) {
    const std::vector<files::DepartmentName> all = readDepartmentNames(fw);
    const std::string_view missing = missingDepartmentsMessage(si.form, all);
    if (!missing.empty()) runError(si, missing);
    si.departments = departmentsOfForm(si.form, all);
    fw.programTitle += "- Departmental ";
  }

  openDataFile(fw, chartSlot, files::chartLayout());
  openDataFile(fw, historySlot, files::historyLayout("CHARTHST"));
  openDataFile(fw, lastYearSlot, files::historyLayout("LASTYEAR"));
  openDataFile(fw, budgetSlot, files::historyLayout("BUDGL"));
  if (!si.posted) openDataFile(fw, journalSlot, files::journalTransactionLayout());
  si.unposted = !si.posted && si.used[thisYear];

  // The heading texts.
  std::string name = company.companyName();
  if (name.size() > static_cast<std::size_t>(si.width))
    name.resize(static_cast<std::size_t>(si.width));
  si.companyLine = centredOn(name, si.width);
  si.periodLine = centredOn(periodText, si.width);
  for (int n = 1; n <= 5; ++n) {
    std::string line = titles.trimmed(n);
    if (line.empty()) line = n == 1 ? "INCOME STATEMENT" : " ";
    si.titles[static_cast<std::size_t>(n - 1)] = centredTitleLine(line, si.width);
  }

  // The destination was chosen in the menu; startProgram took it from the
  // session block.
  fw.report.paperType = std::string(si.width > 79 ? "W" : "");
  selectReportDestination(fw);

  si.page.setHeading([&si] { printPageHeading(si); });
  si.page.setFooting({si.titles[3], si.titles[4]}, footingFillsTo);
}

void startStatement(SpecialIncome& si, bool first) {
  if (si.departmental && first) {
    si.tables = loadFormatTables(si.fw, chartSlot, si.type20Account);
    if (!si.tables.chartHasDepartments) runError(si, "No Departments in Chart of Accounts.");
  }
  computePercentBases(si);
  if (first) {
    const bool found =
        si.departmental ? si.walk.find(si.type20Key).has_value() : si.walk.start(si.type20Key);
    if (!found) runError(si, "Type 20 Account Not Found.");
  }
  if (si.departmental)
    si.departmentWalk.emplace(si.fw, chartSlot, si.tables, si.form, currentDepartment(si).code);
  si.page.newPage();
}

void computePercentBases(SpecialIncome& si) {
  if (!si.percentColumns) return;
  const auto x = si.walk.find(si.comparisonKey);
  if (!x) runError(si, "100 Comparison Account Not Found.");
  if (accountType(x->type)) {
    si.bases = accountValues(si, *x);
    return;
  }
  if (x->type != statementType::subtotal) runError(si, "100 Comparison Account is Invalid Type.");
  // A subtotal: the accounts of its range before it, summed as the subtotal
  // sums them.
  const int first = static_cast<int>(x->amount[0]), last = static_cast<int>(x->amount[1]);
  const int end = files::fieldNumber(x->account);
  auto range = si.walk.from(accountKeyOf(first));
  for (range.next(); range.onRecord() && files::fieldNumber(range.record().account) < end;
       range.next()) {
    const files::ChartRecord r = range.record();
    if (accountType(r.type) && countsInStatement(si, r))
      si.table.append(files::fieldNumber(r.account), accountValues(si, r));
  }
  si.bases = si.table.rangeSum(first, last);
  si.table.clear();
}

PeriodFigures periodFigures(SpecialIncome& si, const std::string& key) {
  PeriodFigures f;
  for (int s = 0; s < sourceCount; ++s)
    if (si.used[static_cast<std::size_t>(s)]) f.take(s, readHistory(si.fw, sourceSlots[s], key));
  if (si.unposted) {
    UnpostedBuckets buckets(si.journal);
    for (const files::JournalTransaction& t :
         unpostedTransactions(si.fw, journalSlot, key, si.lastJournalDate))
      buckets.add(t.journal, t.date, t.amount);
    buckets.addTo(f);
  }
  return f;
}

StatementLine statementLine(SpecialIncome& si, const files::ChartRecord& record) {
  StatementLine line{record, record.type, {}};
  const int type = record.type;
  if (accountType(type)) {
    line.values = accountValues(si, record);
  } else if (type == statementType::openingInventory || type == statementType::closingInventory) {
    PeriodFigures own = periodFigures(si, record.key());
    const std::string key = referencedKey(record.amount[2], record.amount[3]);
    ColumnValues* group = si.groups.find(key);
    if (!group) {
      const auto base = si.walk.find(key);
      const double baseAmount =
          base && base->type == statementType::groupBase ? base->amount[0] : 0.0;
      group = &si.groups.open(key, type == statementType::openingInventory, si.columns, own,
                              si.journal.period, baseAmount);
    }
    if (type == statementType::closingInventory) {
      for (double& g : *group) g = -g;
      own = PeriodFigures{};  // its own figures count as 0
    }
    line.values = columnValues(si.columns, own, *group);
    line.type = 9;
  }
  return line;
}

ColumnValues subtotalSums(SpecialIncome& si, const files::ChartRecord& subtotal) {
  const int first = static_cast<int>(subtotal.amount[0]);
  const int last = static_cast<int>(subtotal.amount[1]);
  if (subtotal.type != statementType::carriedSubtotal || first >= si.type20Account) {
    const std::vector<double> sums = si.table.rangeSum(first, last);
    return ColumnValues(sums.begin(), sums.end());
  }
  // A range of the balance sheet: every chart record in it, from the chart.
  ColumnValues sums(si.columns.size(), 0.0);
  auto range = si.walk.from(accountKeyOf(first));
  for (range.next(); range.onRecord() && files::fieldNumber(range.record().account) <= last;
       range.next()) {
    const files::ChartRecord r = range.record();
    const ColumnValues v = accountValues(si, r);
    for (std::size_t c = 0; c < sums.size(); ++c) sums[c] += v[c];
  }
  return sums;
}

namespace {

// The next statement record of the statement: the plain statement's walk
// from the type-20 account, or the department's walk.
std::optional<files::ChartRecord> nextStatementRecord(SpecialIncome& si) {
  if (si.departmental) return si.departmentWalk->next();
  if (const files::ChartRecord* r = si.walk.next()) return *r;
  return std::nullopt;
}

void takeSubtotal(SpecialIncome& si, const files::ChartRecord& r) {
  if (r.amount[3] > 0.001) si.dollars.restart();
  const ColumnValues sums = subtotalSums(si, r);
  if (r.type == statementType::carriedSubtotal)
    si.table.append(files::fieldNumber(r.account), sums);
  printSubtotal(si, r, sums);
  printBlankLines(si, r, true);
}

// A statement record that is no account, after any waiting line is out of
// the way; false when it ends the statement.
bool takeFormatRecord(SpecialIncome& si, const files::ChartRecord& r) {
  switch (r.type) {
    case statementType::centredTitle:
    case statementType::leftTitle:
      printTitle(si, r);
      break;
    case statementType::newPage:
      si.page.newPage();
      break;
    case statementType::subtotal:
    case statementType::carriedSubtotal:
      takeSubtotal(si, r);
      break;
    case statementType::singleUnderline:
    case statementType::doubleUnderline:
      printUnderline(si, r);
      break;
    case statementType::end:
      // A department ends once the tables' format records are out.
      return si.departmental && si.departmentWalk->tablesPending();
    default:
      break;  // no output
  }
  return true;
}

}  // namespace

void walkStatement(SpecialIncome& si) {
  for (;;) {
    si.page.checkEscape();
    const std::optional<files::ChartRecord> chart = nextStatementRecord(si);
    if (!chart) break;
    if (files::isFormatRecord(chart->type) && chart->sub == si.skippedSub) continue;
    // The room check, once per statement record: its waiting line and its
    // own line both go on this page (the footing's fill to line 61 leaves
    // room for the second).
    if (si.page.full()) si.page.newPage();
    StatementLine line = statementLine(si, *chart);
    const bool account = accountType(line.type);
    if (account) si.table.enterAccount(line.accountNumber(), line.values);
    if (si.waiting) printWaitingLine(si);
    if (account) {
      si.waiting = std::move(line);
    } else if (!takeFormatRecord(si, line.record)) {
      break;
    }
  }
  if (si.waiting) {
    // The end of the chart after an account: its line is the last.
    if (si.page.full()) si.page.newPage();
    printWaitingLine(si);
  }
}

void endOfReport(SpecialIncome& si) {
  if (si.page.onScreen()) {
    si.page.closingPrompt();
  } else {
    si.page.footing();
    si.page.formFeed();
  }
  exitToMenu(si.fw);
}

}  // namespace gl::specialincome
