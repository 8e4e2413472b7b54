// The page of the balance sheet: heading, footing, the room check, blank
// lines after a record, and the end of the report.
#include <algorithm>
#include <cmath>

#include "programs/balance-sheet/balance_sheet.h"

namespace gl::balancesheet {
namespace {

bool onScreen(const Framework& fw) {
  return fw.report.outputKind == OutputKind::screen;
}

}  // namespace

void printLine(BalanceSheet& bs, std::string_view text) {
  reportLine(bs.fw, text);
  ++bs.lineCount;
}

void pageHeading(BalanceSheet& bs) {
  Framework& fw = bs.fw;
  if (escapePendingAtPageStart(fw)) abortRun(bs);
  if (!bs.firstPageDone) {
    startFirstPage(fw);
  } else {
    pageFooting(bs);
    startNextPage(fw);
  }
  bs.firstPageDone = true;
  bs.dollars.clear();
  if (bs.record.type == 20) {
    // The statement ends on this page: it gets no heading.
    bs.lineCount = 0;
    return;
  }
  const PageTexts& t = bs.texts;
  for (const std::string_view line :
       {std::string_view(t.company), std::string_view(" "), std::string_view(t.title),
        std::string_view(t.periodLine), std::string_view(t.title2), std::string_view(t.title3),
        std::string_view(" ")})
    reportLine(fw, line);
  bs.lineCount = 7;
}

void pageFooting(BalanceSheet& bs) {
  Framework& fw = bs.fw;
  if (onScreen(fw)) return;
  const int blanks = std::max(0, fw.report.linesPerPage - bs.lineCount + 1);
  for (int i = 0; i < blanks; ++i) reportLine(fw, " ");
  reportLine(fw, bs.texts.footing4);
  reportLine(fw, bs.texts.footing5);
  bs.lineCount += blanks + 2;
}

void roomCheck(BalanceSheet& bs) {
  if (bs.lineCount >= bs.fw.report.linesPerPage) pageHeading(bs);
}

void blankLinesAfter(BalanceSheet& bs, double count) {
  if (std::fabs(count) < 0.005) return;
  const int lines = static_cast<int>(roundTo(count, 1));
  if (lines <= 0) return;
  bs.lineCount += lines;
  if (bs.lineCount >= bs.fw.report.linesPerPage) {
    pageHeading(bs);
    return;
  }
  for (int i = 0; i < lines; ++i) reportLine(bs.fw, "");
}

void endOfReport(BalanceSheet& bs) {
  Framework& fw = bs.fw;
  pageFooting(bs);
  if (onScreen(fw)) {
    writeDirect(fw, std::string(80, ' '), 25, 1, attribute(0, 7));
    writeDirect(fw, "Press <ENTER> to continue.", 25, 28, attribute(0, 7));
    while (getKey(fw) != std::string(1, fw.enterKey)) {
    }
  } else {
    reportFormFeed(fw);
  }
  exitToMenu(fw);
}

void abortRun(BalanceSheet& bs) {
  bs.fw.msg.lastKey = std::string(1, bs.fw.escapeKey);
  exitToMenu(bs.fw);
}

}  // namespace gl::balancesheet
