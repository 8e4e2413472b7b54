// What the consolidation writes: the lines of the Consolidation Exception
// Report and the portfolio's chart of accounts, built from the work file of
// the last company pass.
//
// The new chart is built aside, as CHART.NEW in the portfolio's directory,
// and swapped in whole by the record manager only when it is complete: a
// failure or a kill at any moment leaves the portfolio with its previous
// chart whole or with the new one whole, never half of one.
#include <cstdio>

#include "ledgerlib/errors.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/transaction.h"
#include "programs/consolidate/consolidate.h"

namespace gl::consolidate {
namespace {

constexpr int titleColumn = 25, dateColumn = 72;
constexpr int accountRow = 13, accountColumn = 48;
const std::string newChartName = "CHART.NEW";

// The record as the portfolio chart keeps it: the amounts of accounts
// rounded to cents.
std::string roundedForChart(std::string record) {
  const files::ChartRecord r = files::decode<files::ChartRecord>(record);
  if (!r.postingType()) return record;
  for (int i = 1; i <= 5; ++i) {
    const files::Field& f = files::chartLayout().field("amount" + std::to_string(i));
    files::putReal(f, record, roundTo(files::getReal(f, record), 100));
  }
  return record;
}

void showTitled(Framework& fw, std::string_view text) {
  fw.msg.title = true;
  fw.msg.centre = true;
  showMessageAt(fw, text, 13, 0);
  refreshScreen(fw);
}

// The exception report's line and the empty line after it.
void exceptionText(Consolidation& c, const std::string& text) {
  PagedReport& r = *c.report;
  r.room(1);  // a page header first once the page is full
  r.line(text);
  r.line();
  c.differences = true;
}

}  // namespace

void pageHeader(Consolidation& c, PagedReport& r) {
  std::string title;
  placeAt(title, titleColumn, "Consolidation Exception Report");
  placeAt(title, dateColumn, c.fw.sessionDate);
  r.line(title);
  const int nameColumn = static_cast<int>((80 - static_cast<int>(c.portfolioName.size())) * 0.5);
  r.line(std::string(static_cast<std::size_t>(std::max(nameColumn - 1, 0)), ' ') + c.portfolioName);
  r.line();
  r.line();
}

void exceptionLine(Consolidation& c, Exception kind, std::string_view accountKey) {
  if (c.companyCount == 1) return;
  const std::string company = trimRight(c.relation.company);
  std::string text = "    Account # " + files::accountText(accountKey);
  if (kind == Exception::added)
    text += " was added to the portfolio from company " + company + ".";
  else
    text += " was not found in company " + company + " chart of account.";
  exceptionText(c, text);
}

void shareExceptionLine(Consolidation& c) {
  char share[32];
  std::snprintf(share, sizeof share, "%.2f", c.relation.share);
  exceptionText(c, "    Company " + trimRight(c.relation.company) + " has a share of " + share +
                       ", not between 0 and 10000: it was passed over.");
}

void endOfExceptions(Consolidation& c) {
  if (c.differences) return;
  PagedReport& r = *c.report;
  r.uncounted("     No differences found between the chart of accounts consolidated.");
  if (r.onScreen())
    refreshScreen(c.fw);
  else
    r.formFeed();
}

void createPortfolioChart(Consolidation& c) {
  Framework& fw = c.fw;
  auto& d = fw.data;
  FileSlot& chart = d.files[chartSlot];
  showTitled(fw, "Creating Portfolio Chart of Account");

  // The new chart, created empty beside the old one.
  fw.companyCode = trimRight(c.portfolioNumber);
  d.fileDrive = dataDrive(fw, chartFileCode);
  enterCompanyDirectory(fw);
  const std::string drive = d.fileDrive;
  chart.name = newChartName;
  chart.recordBuffer = files::fileDefinition(files::chartLayout());
  callRecordManager(fw, chartSlot, op::create, drive + newChartName + '\0');
  leaveCompanyDirectory(fw);
  openDataFile(fw, chartSlot, newChartName, files::chartLayout().recordLength, chartFileCode);

  showTitled(fw, "Consolidating Account No.           ");
  showMessageAt(fw, "into Portfolio " + c.portfolioNumber, 15, 29);
  {
    // One commit for the whole chart: the file is new and nobody else's.
    Transaction filling(fw, chartSlot);
    // The work file the last pass wrote is the input now.
    c.inputCount = c.writtenByLastPass;
    c.ahead.clear();
    for (long n = 1; n <= c.writtenByLastPass; ++n) {
      const std::string record(inputRecord(c, n));
      writeDirect(fw, files::accountText(files::chartLayout().keys.at(0).of(record)), accountRow,
                  accountColumn, attribute(7, 0));
      refreshScreen(fw);
      chart.recordBuffer = roundedForChart(record);
      // A duplicate account keeps its first occurrence (status 5 passes).
      callRecordManager(fw, chartSlot, op::insert);
    }
    const int committed = filling.commit();
    if (committed != status::ok) recordManagerError(fw, committed, newChartName);
  }
  callRecordManager(fw, chartSlot, op::close);
  chart.controlBlock.reset();

  // The swap: CHART becomes the new chart in one step.
  chart.name = files::chartLayout().name;
  d.fileDrive = dataDrive(fw, chartFileCode);
  enterCompanyDirectory(fw);
  callRecordManager(fw, chartSlot, op::replaceFile,
                    d.fileDrive + chart.name + '\0' + d.fileDrive + newChartName + '\0');
  leaveCompanyDirectory(fw);

  showTitled(fw, "Consolidation Complete");
  showBeforeEnding(fw);
}

}  // namespace gl::consolidate
