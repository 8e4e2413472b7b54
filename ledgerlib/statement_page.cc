/*
 * Statement output is passed on to a PagedReport; this code adds a heading and footing that can be
 * set after construction, because the callbacks read the members at each call.
 */
#include "ledgerlib/statement_page.h"

#include "ledgerlib/shell.h"

namespace gl {

namespace {

constexpr PageStyle statementPages{.escapeLook = true, .hint = false, .formFeedEveryPage = false};

}  // namespace

StatementPage::StatementPage(Framework& fw)
    : fw_(fw),
      report_(
          fw,
          [this](PagedReport&) {
            // Until a heading is set the function is empty, and calling it would throw.
            if (heading_) heading_();
          },
          statementPages) {
  // With 3 lines used and a fill of 60, 57 blanks precede the footing lines; a full page gets
  // none.
  report_.setFooting([this](PagedReport& r) {
    while (r.linesUsed() < fillTo_) r.line(" ");
    for (const std::string& text : footingLines_) r.line(text);
  });
}

void StatementPage::setFooting(std::vector<std::string> lines, int fillTo) {
  footingLines_ = std::move(lines);
  fillTo_ = fillTo;
}

int StatementPage::pageLength() const {
  return report_.pageLength();
}

bool StatementPage::onScreen() const {
  return report_.onScreen();
}

void StatementPage::line(std::string_view text) {
  report_.line(text);
}

void StatementPage::newPage() {
  report_.newPage();
}

void StatementPage::footing() {
  report_.footing();
}

void StatementPage::formFeed() {
  report_.formFeed();
}

void StatementPage::checkEscape() {
  report_.lookForEscape();
}

void StatementPage::closingPrompt() {
  closingPromptOnScreen(fw_);
}

}  // namespace gl
