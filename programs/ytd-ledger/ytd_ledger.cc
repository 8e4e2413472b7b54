// Start-up, the dialogue and the program's main sequence.
#include "programs/ytd-ledger/ytd_ledger.h"

#include "ledgerlib/company_access.h"
#include "ledgerlib/files/company.h"

namespace gl::ytdledger {
namespace {

enum class Range { range, all, quit };

Range askRangeOrAll(Framework& fw) {
  for (;;) {
    const std::string answer =
        promptAt(fw, "Print range of accounts or all accounts? (R/A):", 12, 0, 1, true);
    if (isEscape(fw, answer)) return Range::quit;
    if (answer == "R" || answer == "r") return Range::range;
    if (answer == "A" || answer == "a") return Range::all;
  }
}

// The FROM and TO accounts, asked again together until TO is not below FROM.
// The answers are taken as typed: fewer than four characters, or Enter or
// Esc alone, make a key all the same.
void askAccountRange(Framework& fw, Selection& s) {
  do {
    s.fromKey = promptAt(fw, "Enter FROM Account #:", 14, 0, 4);
    s.fromKey.append("0000");
    s.toKey = promptAt(fw, "Enter TO Account #:  ", 15, 0, 4);
    s.toKey.append("9999");
  } while (s.toKey < s.fromKey);
}

}  // namespace

void startUp(YtdLedger& y) {
  Framework& fw = y.fw;
  openDataFile(fw, companySlot, files::companyLayout());
  const files::CompanyRecord company =
      readCompanyRecord(fw, companySlot).value_or(files::CompanyRecord{});
  y.companyLine = centredCompanyName(company.name);
  openDataFile(fw, journalSlot, files::journalHistoryLayout());
  openDataFile(fw, chartSlot, files::chartLayout());
}

void askSelection(YtdLedger& y) {
  Framework& fw = y.fw;
  Selection& s = y.selection;
  for (;;) {
    const Range range = askRangeOrAll(fw);
    if (range == Range::quit) exitToMenu(fw);
    if (range == Range::all) {
      s.fromKey.assign(1, ' ');  // every account key is at least as large
      s.toKey = std::string(lastAccountKey);
    } else {
      askAccountRange(fw, s);
    }

    const auto zero =
        askYesNo(fw, "Print zero balance accounts with no activity? (Y/N):", 13, 0, true);
    if (!zero) continue;
    s.zeroBalances = *zero ? 'Y' : 'N';

    const std::string dateLine = promptAt(fw, "Enter date line:", 13, 0, 50, true);
    if (isEscape(fw, dateLine)) continue;
    const std::string typed = typedText(fw, dateLine);
    y.dateLine = typed.empty() ? std::string() : centredDateLine(typed);
    return;
  }
}

void mainPart(Framework& fw) {
  YtdLedger y(fw);
  startUp(y);
  for (;;) {
    askSelection(y);
    fw.report.paperType.clear();  // ordinary paper: 80 columns
    selectReportDestination(fw);
    fw.report.linesPerPage = 60;  // also on the screen
    runLedger(y);                 // returns only after Esc stopped the report
  }
}

}  // namespace gl::ytdledger
