// The main sequence of the posting preparation and its report pages.
#include "programs/posting-prep/posting_prep.h"

#include "ledgerlib/company_access.h"
#include "ledgerlib/cursor.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/posting_lock.h"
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

// Pages of a compact report: no key is read while printing, no hint, and a
// form feed starts every page.
constexpr PageStyle pageStyle{.escapeLook = false, .hint = false, .formFeedEveryPage = true};

void printHeading(PostingPrep& pp, PagedReport& r) {
  pp.balancingHeadingPrinted = false;
  for (const std::string& line :
       headingLines(r.pageNumber(), pp.fw.platform.clock.now(), pp.fw.companyCode, pp.nameLine))
    r.line(line);
}

void printBlockLines(PostingPrep& pp, const BalancingBlock& block) {
  for (const std::string& line : block) printLine(pp, line);
  printLine(pp, "");
  printLine(pp, "");
}

// The checks of one record: date, journal and account.
void checkRecord(PostingPrep& pp, const files::JournalTransaction& t) {
  Framework& fw = pp.fw;
  if (!validTransactionDate(fromSortableDate(t.date))) printErrorLine(pp, t, invalidDate);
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
  // Held for the whole run: no line is recorded between the check and the
  // status it grants.
  PostingLock lock(fw);
  if (!lock.held()) exitToMenu(fw);
  PostingPrep pp(fw);
  startUp(pp);
  printFirstPageHeading(pp);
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
  openDataFile(fw, companySlot, files::companyLayout());
  pp.company = readCompanyRecord(fw, companySlot).value_or(files::CompanyRecord{});
  pp.nameLine = centredName(pp.company.companyName());
  pp.currentPeriodDate = toSortableDate(pp.company.currentDate);

  openDataFile(fw, journalSlot, files::journalTransactionLayout());
  openDataFile(fw, chartSlot, files::chartLayout());
  openDataFile(fw, journalNameSlot, files::journalNameLayout());

  // The destination was chosen in the menu; startProgram took it from the
  // session block.
  fw.report.paperType.clear();
  selectReportDestination(fw);
}

void printFirstPageHeading(PostingPrep& pp) {
  pp.report.emplace(
      pp.fw, [&pp](PagedReport& r) { printHeading(pp, r); }, pageStyle);
  pp.report->newPage();
}

void printLine(PostingPrep& pp, std::string_view text) {
  pp.report->line(text);
}

void printErrorLine(PostingPrep& pp, const files::JournalTransaction& t, std::string_view message) {
  pp.report->newPageIfFull();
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
    pp.report->newPageIfFull();
    if (pp.balancing && !assignTransaction(*pp.balancing, t.journal, t.date, t.amount))
      printErrorLine(pp, t, incorrectDate);
  }
  return true;
}

void printBalancingBlocks(PostingPrep& pp) {
  if (!pp.balancing) return;
  for (const BalancingBlock& block : outOfBalanceBlocks(*pp.balancing)) {
    pp.report->room(5);
    if (!pp.balancingHeadingPrinted) {
      for (const std::string& line : balancingHeadingLines()) printLine(pp, line);
      pp.balancingHeadingPrinted = true;
    }
    printBlockLines(pp, block);
    ++pp.errorCount;
  }
}

void printTotalLine(PostingPrep& pp) {
  pp.report->room(3);
  printLine(pp, "");
  printLine(pp, "");
  printLine(pp, totalLine(pp.errorCount));
}

void waitOnScreen(PostingPrep& pp) {
  Framework& fw = pp.fw;
  if (pp.report->onScreen() && fw.platform.console.interactive()) {
    reviewScreenReport(fw);  // read again, then left as the prompt is
  } else if (pp.report->onScreen()) {
    fw.msg.wait = true;
    showMessageAt(fw, "Press ENTER to continue.", 24, 1);
  }
  pp.report->formFeed();
}

void grantPostingIfClean(PostingPrep& pp) {
  if (pp.errorCount == 0 && !pp.companyError && !pp.earningsError) writeProcessingStatus(pp);
}

void writeProcessingStatus(PostingPrep& pp) {
  pp.company.status = postingAllowed;
  gl::writeProcessingStatus(pp.fw, companySlot, postingAllowed);
}

}  // namespace gl::postingprep
