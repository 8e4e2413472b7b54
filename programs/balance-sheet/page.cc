// The page of the balance sheet over the statement page: the heading, the
// room check, the blank lines after a record, and the end of the report.
#include <cmath>

#include "programs/balance-sheet/balance_sheet.h"

namespace gl::balancesheet {

void printLine(BalanceSheet& bs, std::string_view text) {
  bs.page.line(text);
}

void printHeading(BalanceSheet& bs) {
  bs.dollars.clear();
  // The statement ends on this page: it gets no heading.
  if (bs.record.sectionEnd()) return;
  const PageTexts& t = bs.texts;
  for (const std::string_view line :
       {std::string_view(t.company), std::string_view(" "), std::string_view(t.title),
        std::string_view(t.periodLine), std::string_view(t.title2), std::string_view(t.title3),
        std::string_view(" ")})
    bs.page.line(line);
}

void roomCheck(BalanceSheet& bs) {
  if (bs.page.full()) bs.page.newPage();
}

void blankLinesAfter(BalanceSheet& bs, double count) {
  if (std::fabs(count) < 0.005) return;
  const int lines = static_cast<int>(roundTo(count, 1));
  if (lines <= 0) return;
  if (bs.page.count() + lines >= bs.page.pageLength()) {
    bs.page.addToCount(lines);
    bs.page.newPage();
    return;
  }
  for (int i = 0; i < lines; ++i) bs.page.line("");
}

void endOfReport(BalanceSheet& bs) {
  bs.page.footing();
  if (bs.page.onScreen())
    bs.page.closingPrompt();
  else
    bs.page.formFeed();
  exitToMenu(bs.fw);
}

}  // namespace gl::balancesheet
