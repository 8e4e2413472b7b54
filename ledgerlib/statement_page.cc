#include "ledgerlib/statement_page.h"

#include "ledgerlib/shell.h"

namespace gl {

void StatementPage::setFooting(std::vector<std::string> lines, int fillTo) {
  footingLines_ = std::move(lines);
  fillTo_ = fillTo;
}

int StatementPage::pageLength() const {
  return fw_.report.linesPerPage;
}

bool StatementPage::onScreen() const {
  return fw_.report.outputKind == OutputKind::screen;
}

void StatementPage::line(std::string_view text) {
  reportLine(fw_, text);
  ++count_;
}

void StatementPage::newPage() {
  checkEscape();
  if (!started_) {
    startFirstPage(fw_);
    started_ = true;
  } else if (onScreen()) {
    startNextPage(fw_);
  } else {
    footing();
    formFeed();
  }
  count_ = 0;
  if (heading_) heading_();
}

void StatementPage::footing() {
  if (onScreen()) return;
  while (count_ < fillTo_) line(" ");
  for (const std::string& text : footingLines_) line(text);
}

void StatementPage::formFeed() {
  reportFormFeed(fw_);
}

void StatementPage::checkEscape() {
  if (!escapePendingAtPageStart(fw_)) return;
  fw_.msg.lastKey = std::string(1, fw_.escapeKey);
  exitToMenu(fw_);  // finishes the report with the abort line
}

void StatementPage::closingPrompt() {
  writeDirect(fw_, std::string(80, ' '), 25, 1, attribute(0, 7));
  writeDirect(fw_, "Press <ENTER> to continue.", 25, 28, attribute(0, 7));
  refreshScreen(fw_);
  while (getKey(fw_) != std::string(1, fw_.enterKey)) {
  }
  setColour(fw_, fw_.normalColour, 0);
}

}  // namespace gl
