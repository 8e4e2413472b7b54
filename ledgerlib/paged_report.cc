/*
 * Paginates a report on the framework's open output. Counted lines add to linesUsed_, room()
 * compares that count with the destination's page length, and newPage() runs footing, page break
 * and heading in that order. The counters belong to one writer, while pageStarted lives in the
 * framework and outlasts it.
 */
#include "ledgerlib/paged_report.h"

#include "ledgerlib/shell.h"

namespace gl {

PagedReport::PagedReport(Framework& fw, Part heading, PageStyle style)
    : fw_(fw), heading_(std::move(heading)), style_(style) {}

void PagedReport::line(std::string_view text) {
  reportLine(fw_, text);
  ++linesUsed_;
}

void PagedReport::uncounted(std::string_view text) {
  reportLine(fw_, text);
}

void PagedReport::write(std::string_view text) {
  reportWrite(fw_, text);
}

void PagedReport::formFeed() {
  reportFormFeed(fw_);
}

int PagedReport::pageLength() const {
  return fw_.report.linesPerPage;
}

bool PagedReport::onScreen() const {
  return fw_.report.outputKind == OutputKind::screen;
}

void PagedReport::room(int lines) {
  if (pageNumber_ == 0 || linesUsed_ + lines > pageLength()) newPage();
}

void PagedReport::footing() {
  if (footing_ && !onScreen()) footing_(*this);
}

void PagedReport::newPage() {
  // Comes before the footing, so a page stopped here ends without one.
  if (style_.escapeLook && escapePendingAtPageStart(fw_)) abort();
  const bool first = pageNumber_ == 0;
  if (!first) footing();
  if (style_.formFeedEveryPage) {
    if (onScreen()) {
      if (!first && pauseBetweenScreenPages(fw_)) abort();
      clearScreen(fw_);
      if (fw_.report.hintShown) showReportHint(fw_);
    }
    formFeed();
  } else if (first && !(style_.firstPageOfProgram && fw_.report.pageStarted)) {
    startFirstPage(fw_);
  } else if (startNextPage(fw_)) {
    abort();  // Esc at the screen's wait for the page before
  }
  // A later writer with firstPageOfProgram sees this and takes the startNextPage path for its own
  // page 1.
  fw_.report.pageStarted = true;
  if (style_.hint) showReportHint(fw_);
  ++pageNumber_;
  // Reset before the heading runs, so a two-line heading leaves the count at 2.
  linesUsed_ = 0;
  if (heading_) heading_(*this);
}

void PagedReport::lookForEscape() {
  if (escapePendingAtPageStart(fw_)) abort();
}

void PagedReport::abort() {
  fw_.msg.lastKey = std::string(1, fw_.escapeKey);
  finishReport(fw_);
  throw ReportAborted{};
}

}  // namespace gl
