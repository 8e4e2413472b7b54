// The main sequence of the posting preparation and its report pages.
#include "programs/posting-prep/posting_prep.h"

#include "ledgerlib/cursor.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/session_options.h"
#include "programs/posting-prep/company_checks.h"
#include "programs/posting-prep/report_lines.h"

namespace gl::postingprep {
namespace {

// The chart of the company as the company checks read it: a cursor on key 0
// that look-ups position and that steps backwards from there.
class RecordChart : public ChartAccess {
 public:
  explicit RecordChart(Framework& fw) : chart_(fw, chartSlot, 0) {}
  std::optional<files::ChartRecord> getEqual(std::string_view key) override {
    if (!chart_.seek(key)) return std::nullopt;
    return chart_.record();
  }
  std::optional<files::ChartRecord> getPrevious() override {
    if (!chart_.previous()) return std::nullopt;
    return chart_.record();
  }

 private:
  Cursor<files::ChartRecord> chart_;
};

bool screenOutput(const Framework& fw) {
  return fw.report.outputKind == 2;
}

int pageLength(const Framework& fw) {
  return fw.report.linesPerPage;
}

void printBlockLines(PostingPrep& pp, const BalancingBlock& block) {
  for (const std::string& line : block) printLine(pp, line);
  printLine(pp, "");
  printLine(pp, "");
}

// The checks of one record: date, journal and account.
void checkRecord(PostingPrep& pp, const files::JournalTransaction& t) {
  Framework& fw = pp.fw;
  if (!validTransactionDate(transactionDate(t.date))) printErrorLine(pp, t, invalidDate);
  if (t.journal != priorYearJournal &&
      callRecordManager(fw, journalNameSlot, op::getEqual, t.journal, 0) != status::ok)
    printErrorLine(pp, t, invalidJournal);
  if (callRecordManager(fw, chartSlot, op::getEqual, t.accountKey(), 0) != status::ok) {
    printErrorLine(pp, t, accountNotFound);
  } else {
    // Type 0 (no type) passes here; the format and control records do not.
    const int type = files::decodeChart(fw.data.files[chartSlot].recordBuffer).type;
    if (type > 10 && !files::isPostingType(type)) printErrorLine(pp, t, controlAccount);
  }
}

}  // namespace

void mainPart(Framework& fw) {
  PostingPrep pp(fw);
  startUp(pp);
  printPageHeading(pp);
  runCompanyChecks(pp);
  if (checkTransactions(pp)) printBalancingBlocks(pp);
  printTotalLine(pp);
  waitOnScreen(pp);
  grantPostingIfClean(pp);
  finishReport(fw);
  exitToMenu(fw);
}

void startUp(PostingPrep& pp) {
  Framework& fw = pp.fw;
  openDataFile(fw, companySlot, "NAMEGL", 255, 5);
  if (callRecordManager(fw, companySlot, op::getEqual, files::onerecKeyText, 0) == status::ok)
    pp.company = files::decodeCompany(fw.data.files[companySlot].recordBuffer);
  pp.nameLine = centredName(pp.company.companyName());
  pp.currentPeriodDate = toSortableDate(pp.company.currentDate);

  openDataFile(fw, journalSlot, "JOURTRAN", 59, 3);
  openDataFile(fw, chartSlot, "CHART", 87, 1);
  openDataFile(fw, journalNameSlot, "JOURNAME", 27, 13);

  // The destination was chosen in the menu and left in the session block.
  const ProgramSessionOptions& options = *sessionOptionsOf("posting-prep");
  fw.report.compactDestination = fw.session.byte(*options.destinationOffset);
  fw.report.compactDiskFileName = fw.session.text(*options.diskFileOffset, diskFileNameWidth);
  fw.report.paperType.clear();
  selectReportDestination(fw);
}

void printPageHeading(PostingPrep& pp) {
  Framework& fw = pp.fw;
  if (screenOutput(fw)) {
    if (pp.pageNumber > 0) pauseBetweenScreenPages(fw);
    clearScreen(fw);
  }
  reportFormFeed(fw);
  pp.balancingHeadingPrinted = false;
  ++pp.pageNumber;
  for (const std::string& line :
       headingLines(pp.pageNumber, fw.platform.clock.now(), fw.companyCode, pp.nameLine))
    reportLine(fw, line);
  pp.linesUsed = 8;
}

void printLine(PostingPrep& pp, std::string_view text) {
  reportLine(pp.fw, text);
  ++pp.linesUsed;
}

void printErrorLine(PostingPrep& pp, const files::JournalTransaction& t, std::string_view message) {
  if (pp.linesUsed > pageLength(pp.fw)) printPageHeading(pp);
  printLine(pp, errorLine(t, message));
  ++pp.errorCount;
}

void runCompanyChecks(PostingPrep& pp) {
  RecordChart chart(pp.fw);
  const CompanyCheckResult result = checkCompany(pp.company, chart);
  for (const std::string& line : result.lines) printLine(pp, line);
  pp.companyError = result.companyError;
  pp.earningsError = result.earningsError;
  pp.periodsUnusable = result.periodsUnusable;
  if (!pp.periodsUnusable)
    pp.balancing = startPeriodBalancing(pp.company.fiscalYearEnd,
                                        static_cast<int>(numericValue(pp.company.period)),
                                        pp.company.priorPeriodJournal);
}

bool checkTransactions(PostingPrep& pp) {
  Framework& fw = pp.fw;
  auto journal = scan<files::JournalTransaction>(fw, journalSlot, files::jourtranKey::sequence);
  if (!journal.next() && journal.status() == status::endOfFile) {
    writeProcessingStatus(pp);
    return false;
  }
  for (; journal.onRecord(); journal.next()) {
    const files::JournalTransaction& t = journal.record();
    if (laterPeriod(t, pp.company.priorPeriodJournal, pp.currentPeriodDate)) continue;
    checkRecord(pp, t);
    if (pp.linesUsed > pageLength(fw)) printPageHeading(pp);
    if (pp.balancing && !assignTransaction(*pp.balancing, t.journal, t.date, t.amount))
      printErrorLine(pp, t, incorrectDate);
  }
  return true;
}

void printBalancingBlocks(PostingPrep& pp) {
  if (!pp.balancing) return;
  for (const BalancingBlock& block : outOfBalanceBlocks(*pp.balancing)) {
    if (pp.linesUsed + 5 > pageLength(pp.fw)) printPageHeading(pp);
    if (!pp.balancingHeadingPrinted) {
      for (const std::string& line : balancingHeadingLines()) printLine(pp, line);
      pp.balancingHeadingPrinted = true;
    }
    printBlockLines(pp, block);
    ++pp.errorCount;
  }
}

void printTotalLine(PostingPrep& pp) {
  if (pp.linesUsed + 3 > pageLength(pp.fw)) printPageHeading(pp);
  printLine(pp, "");
  printLine(pp, "");
  printLine(pp, totalLine(pp.errorCount));
}

void waitOnScreen(PostingPrep& pp) {
  Framework& fw = pp.fw;
  if (screenOutput(fw)) {
    fw.msg.text = "Press ENTER to continue.";
    fw.msg.row = 24;
    fw.msg.column = 1;
    fw.msg.wait = true;
    showMessage(fw);
  }
  reportFormFeed(fw);
}

void grantPostingIfClean(PostingPrep& pp) {
  if (pp.errorCount == 0 && !pp.companyError && !pp.earningsError) writeProcessingStatus(pp);
}

void writeProcessingStatus(PostingPrep& pp) {
  Framework& fw = pp.fw;
  pp.company.status = postingAllowed;
  std::string& record = fw.data.files[companySlot].recordBuffer;
  record[static_cast<std::size_t>(files::companyStatusPosition() - 1)] = postingAllowed;
  callRecordManager(fw, companySlot, op::update, files::onerecKeyText, 0);
}

}  // namespace gl::postingprep
