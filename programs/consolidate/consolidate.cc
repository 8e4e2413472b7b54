// Start-up, the portfolio dialogue, the work files, the report's start and
// the program's main sequence.
#include "programs/consolidate/consolidate.h"

#include <memory>

#include "ledgerlib/errors.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/schedule.h"
#include "ledgerlib/posting_lock.h"

namespace gl::consolidate {
namespace {

constexpr int portfolioNumberLength = 6;

// Waits for Enter (true: ask again) or Esc (the end of the run); other keys
// are passed over.
bool enterForAnotherPortfolio(Framework& fw) {
  for (;;) {
    const std::string k = keyAsTyped(fw);
    if (k == std::string(1, fw.enterKey)) return true;
    if (k == std::string(1, fw.escapeKey)) return false;
  }
}

void showCentred(Framework& fw, std::string_view text, int row) {
  showMessageAt(fw, text, row, 0);
}

// The portfolio's own directory is the one work files and the chart go to.
void enterPortfolio(Consolidation& c) {
  c.fw.companyCode = trimRight(c.portfolioNumber);
}

}  // namespace

void startUp(Consolidation& c) {
  openDataFile(c.fw, portfolioSlot, files::portfolioLayout());
  openDataFile(c.fw, relationSlot, files::portfolioMemberLayout());
}

void readRelation(Consolidation& c, bool first) {
  Framework& fw = c.fw;
  Relation& r = c.relation;
  const std::string key =
      first ? files::portfolioMemberStartKey(c.portfolioNumber) : r.portfolio + r.company;
  r.status = callRecordManager(fw, relationSlot, first ? op::getGreaterOrEqual : op::getNext, key);
  if (r.status != status::ok && r.status != status::endOfFile)
    recordManagerError(fw, r.status, fw.data.files[relationSlot].name);
  std::string& buffer = fw.data.files[relationSlot].recordBuffer;
  if (r.status != status::ok) buffer.assign(buffer.size(), ' ');
  const files::PortfolioMember member = files::decode<files::PortfolioMember>(buffer);
  r.portfolio = member.portfolio;
  r.company = member.company;
  r.share = member.share;
}

void askPortfolio(Consolidation& c) {
  Framework& fw = c.fw;
  for (;;) {
    fw.msg.title = true;
    fw.msg.centre = true;
    showMessageAt(fw, "Enter Portfolio Number.", 13, 0);
    const std::string answer = promptAt(fw, " ", 15, 0, portfolioNumberLength);
    if (isEscape(fw, answer)) exitToMenu(fw);
    c.portfolioNumber = padText(typedText(fw, answer), portfolioNumberLength);

    const int found = callRecordManager(fw, portfolioSlot, op::getEqual, c.portfolioNumber);
    if (found == status::keyNotFound) {
      showCentred(fw, "Portfolio does not exist in Portfolio Names.", 16);
      showCentred(fw, "Press <Enter> to enter a different portfolio", 18);
      showCentred(fw, "or", 19);
      showCentred(fw, "<Esc> to return to menu.", 20);
      if (enterForAnotherPortfolio(fw)) continue;
      exitToMenu(fw);
    }
    if (found != status::ok) recordManagerError(fw, found, fw.data.files[portfolioSlot].name);
    c.portfolioName =
        trimRight(files::decode<files::Portfolio>(fw.data.files[portfolioSlot].recordBuffer).name);

    readRelation(c, true);
    if (c.relation.status == status::ok && c.relation.portfolio == c.portfolioNumber) return;
    fw.msg.title = true;
    showCentred(fw, "No properties found in portfolio", 13);
    showCentred(fw, "Press <Enter> to enter a different portfolio", 15);
    showCentred(fw, "or", 17);
    showCentred(fw, "<Esc> to return to menu", 19);
    if (!enterForAnotherPortfolio(fw)) exitToMenu(fw);
  }
}

void openWorkFiles(Consolidation& c) {
  Framework& fw = c.fw;
  enterPortfolio(c);
  for (const int slot : {port1Slot, port2Slot}) {
    fw.data.fileSlot = slot;
    const files::Layout& layout =
        files::portWorkLayout(slot == port1Slot ? "PORT1.TMP" : "PORT2.TMP");
    fw.data.files[static_cast<std::size_t>(slot)].name = layout.name;
    openWorkFile(fw, layout.recordLength, chartFileCode);
  }
  c.workFiles = true;
  c.portfolioKey = endMarker;
  c.inputEnd = true;
  c.outputSlot = port1Slot;
  c.inputSlot = port2Slot;
  c.writtenByLastPass = 0;
  c.companyCount = 0;
  c.differences = false;
}

void startReport(Consolidation& c) {
  Framework& fw = c.fw;
  fw.report.paperType.clear();
  selectReportDestination(fw);
  // No key is read while the consolidation runs: it cannot be interrupted.
  c.report.emplace(
      fw, [&c](PagedReport& r) { pageHeader(c, r); },
      PageStyle{.escapeLook = false, .hint = false, .formFeedEveryPage = false});
  c.report->newPage();
  fw.msg.title = true;
  fw.msg.centre = true;
  showMessageAt(fw, "Consolidating Account No.           ", 13, 0);
}

void endOfRun(Framework& fw, Consolidation& c) {
  if (!c.workFiles) return;
  c.workFiles = false;
  enterPortfolio(c);
  for (const int slot : {port1Slot, port2Slot}) {
    fw.data.fileSlot = slot;
    deleteWorkFile(fw, chartFileCode);
  }
}

void mainPart(Framework& fw) {
  // The exit sequence runs the end of run on every way out, also after an
  // error screen, so the state outlives this function's frame.
  auto c = std::make_shared<Consolidation>(fw);
  fw.atExit = [c](Framework& f) { endOfRun(f, *c); };
  startUp(*c);
  askPortfolio(*c);
  // One consolidation of a portfolio at a time, and nothing else posting
  // to it: its work files and chart are the run's until it ends.
  enterPortfolio(*c);
  PostingLock portfolio(fw);
  if (!portfolio.held()) exitToMenu(fw);
  openWorkFiles(*c);
  startReport(*c);
  consolidateCompanies(*c);
  endOfExceptions(*c);
  createPortfolioChart(*c);
  exitToMenu(fw);
}

}  // namespace gl::consolidate
