// Start-up, the dialogue and the program's main sequence.
#include "programs/ytd-ledger/ytd_ledger.h"

#include "ledgerlib/files/company.h"

namespace gl::ytdledger {
namespace {

bool isEscape(const Framework& fw, const std::string& answer) {
  return answer.size() == 1 && answer[0] == fw.escapeKey;
}

// A prompt centred on `row` of a screen cleared with the title.
std::string askOnTitledScreen(Framework& fw, std::string_view text, int row, int inputLength) {
  fw.msg.title = true;
  return showMessageAt(fw, text, row, 0, inputLength);
}

// The date line as typed. Enter or a function key with nothing typed leaves
// the key's own code in the answer; that is no text for the heading.
std::string typedText(const Framework& fw, const std::string& answer) {
  if (answer.size() == 1) {
    const auto c = static_cast<unsigned char>(answer[0]);
    if (c == static_cast<unsigned char>(fw.enterKey) || (c >= key::f1 && c <= key::f10)) return {};
  }
  return answer;
}

enum class Range { range, all, quit };

Range askRangeOrAll(Framework& fw) {
  for (;;) {
    const std::string answer =
        askOnTitledScreen(fw, "Print range of accounts or all accounts? (R/A):", 12, 1);
    if (isEscape(fw, answer)) return Range::quit;
    if (answer == "R" || answer == "r") return Range::range;
    if (answer == "A" || answer == "a") return Range::all;
  }
}

// The FROM and TO accounts, asked again together until TO is not below FROM.
void askAccountRange(Framework& fw, Selection& s) {
  do {
    s.fromKey = showMessageAt(fw, "Enter FROM Account #:", 14, 0, 4);
    s.fromKey.append("0000");
    s.toKey = showMessageAt(fw, "Enter TO Account #:  ", 15, 0, 4);
    s.toKey.append("9999");
  } while (s.toKey < s.fromKey);
}

}  // namespace

void startUp(YtdLedger& y) {
  Framework& fw = y.fw;
  openDataFile(fw, companySlot, "NAMEGL", 0, 5);
  files::CompanyRecord company;
  if (callRecordManager(fw, companySlot, op::getEqual, files::onerecKeyText, 0) == status::ok)
    company = files::decodeCompany(fw.data.files[companySlot].recordBuffer);
  y.companyLine = centredCompanyName(company.name);
  openDataFile(fw, journalSlot, "JOURHIST", 49, 4);
  openDataFile(fw, chartSlot, "CHART", 87, 1);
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

    std::string zero;
    for (;;) {
      zero = askOnTitledScreen(fw, "Print zero balance accounts with no activity? (Y/N):", 13, 1);
      if (isEscape(fw, zero) || zero == "Y" || zero == "y" || zero == "N" || zero == "n") break;
    }
    if (isEscape(fw, zero)) continue;
    s.zeroBalances = (zero == "Y" || zero == "y") ? 'Y' : 'N';

    const std::string dateLine = askOnTitledScreen(fw, "Enter date line:", 13, 50);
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
