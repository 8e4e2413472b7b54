// Start-up, the walk over the chart and the handling of each record type.
#include "programs/balance-sheet/balance_sheet.h"

#include <cmath>

#include "ledgerlib/company_access.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/statement.h"
#include "ledgerlib/periods.h"

namespace gl::balancesheet {
namespace {

constexpr std::string_view emptyChartMessage = "No chart of account records.";
constexpr std::string_view noType20Message = "Did Not Encounter an Account Type 20.";

// The framework's error box: the message under the company label, until a key.
void errorBox(Framework& fw, std::string_view message) {
  fw.msg.text = std::string(message);
  fw.msg.row = fw.msg.errorRow + 2;
  fw.msg.column = 0;
  fw.msg.error = true;
  showMessage(fw);
  // The key that closed the box does not abort the report.
  fw.msg.lastKey.clear();
}

int accountNumber(const files::ChartRecord& r) {
  return static_cast<int>(numericValue(r.account));
}

// The balance of a record, from the chart or its history.
double fetchBalance(BalanceSheet& bs, const files::ChartRecord& r) {
  files::HistoryRecord history;
  if (r.balanceSheetAccount() && bs.source != BalanceSource::current)
    history = readHistory(bs.fw, bs.source == BalanceSource::thisYear ? thisYearSlot : lastYearSlot,
                          r.key());
  return balanceOf(r, history, bs.source, bs.options.period);
}

// A chart record as the balance sheet reads it: type 21 as type 1.
files::ChartRecord asRead(files::ChartRecord r) {
  r.type = files::reportedType(r.type);
  return r;
}

// The waiting account line is printed, or left out when its code is 0 or
// it is zero and zero accounts are left out.
void printWaitingLine(BalanceSheet& bs) {
  if (!bs.waiting) return;
  const WaitingLine w = *bs.waiting;
  bs.waiting.reset();
  if (w.statementCode == 0) return;
  if (!bs.options.printZero && std::fabs(w.amount) < 0.005) return;
  roomCheck(bs);
  LineBuilder line;
  accountPart(line, w.description);
  const int column = amountColumn(w.statementCode);
  amountPart(line, column, bs.dollars.next(column, bs.record.type),
             amountText(w.amount, w.statementCode, bs.wholeUnits));
  if (w.type == sheetType::contraAccount) {
    // The net of the contra account and the account before it, one column
    // further right, as a debit balance.
    int netCode = w.statementCode + 1;
    if (netCode > 10) netCode -= 10;
    const int netColumn = amountColumn(netCode);
    amountPart(line, netColumn, bs.dollars.next(netColumn, bs.record.type),
               amountText(bs.recent.contraNet(), netCode, bs.wholeUnits));
  }
  for (const std::string& text : line.finish()) printLine(bs, text);
}

// An account record: its figures, and its line, one per account number
// (the first record's description, code and type; every record's balance).
void takeAccount(BalanceSheet& bs, double balance) {
  const files::ChartRecord& r = bs.record;
  const double rounded = roundTo(balance, 100);
  if (!bs.distributionMet) bs.earnings.addAccount(rounded, r.type);
  const int account = accountNumber(r);
  bs.table.enterAccount(account, {&balance, 1});
  if (bs.waiting && bs.waiting->account == account) {
    bs.waiting->amount += rounded;
    return;
  }
  printWaitingLine(bs);
  bs.waiting = WaitingLine{account, r.description, r.statementCode, r.type, rounded};
}

// Reads the next record into bs.record, with its figures and the waiting
// line. Ends the statement when the chart ends.
void readNextRecord(BalanceSheet& bs) {
  if (bs.type20Missing) {
    errorBox(bs.fw, noType20Message);
    endOfReport(bs);
  }
  if (bs.pending) {
    bs.record = std::move(*bs.pending);
    bs.pending.reset();
  } else if (bs.walk->next()) {
    bs.record = asRead(bs.walk->record());
  } else {
    // A chart without a type-20 account still shows its last account. The
    // end of the chart counts as a record without a balance, so a contra
    // account read last nets with the record before it.
    bs.recent.shift(0);
    printWaitingLine(bs);
    bs.page.footing();
    exitToMenu(bs.fw);
  }
  const double balance = fetchBalance(bs, bs.record);
  bs.recent.shift(roundTo(balance, 100));
  if (bs.record.balanceSheetAccount())
    takeAccount(bs, balance);
  else
    printWaitingLine(bs);
}

// The distribution needs the net of the whole balance-sheet part: the walk
// looks ahead to the type-20 account and comes back to read the first
// distribution record again.
void lookAhead(BalanceSheet& bs) {
  auto ahead = scan<files::ChartRecord>(bs.fw, chartSlot, 0, bs.record.key());
  ahead.next();  // the distribution record itself
  for (;;) {
    if (!ahead.next()) {
      bs.type20Missing = true;
      break;
    }
    const files::ChartRecord r = asRead(ahead.record());
    if (r.sectionEnd()) break;
    if (r.balanceSheetAccount()) bs.earnings.addAccount(roundTo(fetchBalance(bs, r), 100), r.type);
  }
  bs.pending = bs.record;
}

// A subtotal or distribution line: the description and the amount in the
// column of the record's statement code.
void printRecordLine(BalanceSheet& bs, double amount) {
  const files::ChartRecord& r = bs.record;
  LineBuilder line;
  accountPart(line, r.description);
  const int column = amountColumn(r.statementCode);
  amountPart(line, column, bs.dollars.next(column, r.type),
             amountText(amount, r.statementCode, bs.wholeUnits));
  for (const std::string& text : line.finish()) printLine(bs, text);
}

void subtotal(BalanceSheet& bs) {
  const files::ChartRecord& r = bs.record;
  const double sum = subtotalOf(bs.table, r.amount[0], r.amount[1]);
  if (r.type == sheetType::carriedSubtotal) bs.table.append(accountNumber(r), {&sum, 1});
  if (bs.options.printZero || std::fabs(sum) >= 0.005) {
    // Amount 4 not zero: the dollar sign again, in the column it prints in.
    if (std::fabs(r.amount[3]) > 0.005) bs.dollars.restart(amountColumn(r.statementCode));
    printRecordLine(bs, sum);
  }
  blankLinesAfter(bs, r.amount[2]);
}

// The first distribution line looks ahead for the net; each one then takes
// its share.
void distributionLine(BalanceSheet& bs) {
  bs.distributionMet = true;
  if (!bs.earnings.settled()) {
    lookAhead(bs);
    bs.earnings.settle();
    return;
  }
  const files::ChartRecord& r = bs.record;
  const double amount = bs.earnings.nextShare(r.amount[0]);
  roomCheck(bs);
  bs.table.append(accountNumber(r), {&amount, 1});
  if (r.statementCode != 0) printRecordLine(bs, amount);
}

// What the record's type prints.
void handleRecord(BalanceSheet& bs) {
  const files::ChartRecord& r = bs.record;
  switch (r.type) {
    case sheetType::centredTitle:
      printLine(bs, centredTitle(r.description));
      blankLinesAfter(bs, r.amount[2]);
      break;
    case sheetType::leftTitle:
      printLine(bs, r.description);
      blankLinesAfter(bs, r.amount[2]);
      break;
    case sheetType::subtotal:
    case sheetType::carriedSubtotal:
      subtotal(bs);
      break;
    case sheetType::singleUnderline:
    case sheetType::doubleUnderline:
      printLine(bs, underline(amountColumn(r.statementCode),
                              r.type == sheetType::singleUnderline ? '-' : '='));
      blankLinesAfter(bs, r.amount[2]);
      break;
    case sheetType::newPage:
      bs.page.newPage();
      break;
    case files::accountType::sectionEnd:
      endOfReport(bs);
    case files::accountType::earningsDistribution:
      distributionLine(bs);
      break;
    default:
      break;
  }
}

}  // namespace

void mainPart(Framework& fw) {
  BalanceSheet bs(fw);
  startUp(bs);
  if (!findFirstRecord(bs)) {
    errorBox(fw, emptyChartMessage);
    exitToMenu(fw);
  }
  bs.page.newPage();
  for (;;) pass(bs);
}

void startUp(BalanceSheet& bs) {
  Framework& fw = bs.fw;
  bs.options.sourceFlag = sessionOption(fw, "source").number();
  bs.options.period = sessionOption(fw, "period").number();
  const char zeros = sessionOption(fw, "zeros").character();
  bs.options.printZero = zeros != 'n' && zeros != 'N';
  bs.options.periodLine = sessionOption(fw, "heading").text();

  openDataFile(fw, titleSlot, files::titleLayout("BALTITL"));
  const files::TitleRecord titles = readTitleRecord(fw, titleSlot);
  openDataFile(fw, companySlot, files::companyLayout());
  const files::CompanyRecord company =
      readCompanyRecord(fw, companySlot).value_or(files::CompanyRecord{});
  openDataFile(fw, chartSlot, files::chartLayout());
  openDataFile(fw, thisYearSlot, files::historyLayout("CHARTHST"));
  openDataFile(fw, lastYearSlot, files::historyLayout("LASTYEAR"));

  bs.texts = {headingText(company.name),          headingText(titles.line[0], " Balance Sheet "),
              headingText(bs.options.periodLine), headingText(titles.line[1], " "),
              headingText(titles.line[2], " "),   headingText(titles.line[3], " "),
              headingText(titles.line[4], " ")};
  bs.wholeUnits = company.option(2);
  bs.source = settleBalanceSource(bs.options.sourceFlag, bs.options.period,
                                  static_cast<int>(numericValue(company.period)));

  // startProgram took the destination and disk file name from the block.
  fw.report.paperType.clear();
  selectReportDestination(fw);
  bs.page.setHeading([&bs] { printHeading(bs); });
  // Lines holding one blank up to the page length, then footing lines 4 and 5.
  bs.page.setFooting({bs.texts.footing4, bs.texts.footing5}, bs.page.pageLength() + 1);
}

bool findFirstRecord(BalanceSheet& bs) {
  bs.walk.emplace(bs.fw, chartSlot, 0);
  if (!bs.walk->next()) return false;
  bs.pending = asRead(bs.walk->record());
  return true;
}

void pass(BalanceSheet& bs) {
  bs.page.checkEscape();
  readNextRecord(bs);
  handleRecord(bs);
}

}  // namespace gl::balancesheet
