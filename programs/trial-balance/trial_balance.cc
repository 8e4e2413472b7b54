// Start-up, the option prompts and the program's main sequence.
#include "programs/trial-balance/trial_balance.h"

#include "ledgerlib/dates.h"
#include "ledgerlib/files/company.h"

namespace gl::trialbalance {
namespace {

constexpr int promptColumn = 13;

// One showMessage prompt at the prompt column; returns the answer.
std::string prompt(Framework& fw, std::string_view text, int row, int inputLength,
                   bool title = false) {
  fw.msg.text = std::string(text);
  fw.msg.row = row;
  fw.msg.column = promptColumn;
  fw.msg.inputLength = inputLength;
  fw.msg.title = title;
  showMessage(fw);
  return fw.msg.answer;
}

bool isEscape(const Framework& fw, const std::string& answer) {
  return answer.size() == 1 && answer[0] == fw.escapeKey;
}

// A Y/N prompt: 'Y' or 'N' (either case typed), asked again on any other
// answer; nothing on Esc.
std::optional<char> askYesNo(Framework& fw, std::string_view text, int row) {
  for (;;) {
    const std::string answer = prompt(fw, text, row, 1);
    if (isEscape(fw, answer)) return std::nullopt;
    if (answer == "Y" || answer == "y") return 'Y';
    if (answer == "N" || answer == "n") return 'N';
  }
}

// The report date line as typed. Enter or a function key with nothing typed
// leaves the key's own code in the answer; that is no text for the heading.
std::string typedText(const Framework& fw, const std::string& answer) {
  if (answer.size() == 1) {
    const auto c = static_cast<unsigned char>(answer[0]);
    if (c == static_cast<unsigned char>(fw.enterKey) || (c >= key::f1 && c <= key::f10)) return {};
  }
  return answer;
}

}  // namespace

void startUp(TrialBalance& tb) {
  Framework& fw = tb.fw;
  openDataFile(fw, chartSlot, "CHART", 87, 1);
  openDataFile(fw, journalSlot, "JOURTRAN", 59, 3);
  openDataFile(fw, companySlot, "NAMEGL", 0, 5);

  files::CompanyRecord company;
  if (callRecordManager(fw, companySlot, op::getEqual, files::onerecKeyText, 0) == status::ok)
    company = files::decodeCompany(fw.data.files[companySlot].recordBuffer);
  tb.companyLine = centredLine(company.name);
  tb.currentDate = toSortableDate(company.currentDate);

  tb.texts = buildFixedTexts(fw.sessionDate);
}

void askOptions(TrialBalance& tb) {
  Framework& fw = tb.fw;
  ReportOptions& o = tb.options;
  for (;;) {
    const std::string dateLine = prompt(fw, "Enter report date Line.", 10, 40, true);
    if (isEscape(fw, dateLine)) exitToMenu(fw);
    o.reportDateLine = centredLine(typedText(fw, dateLine));

    const auto expanded = askYesNo(fw, "Print an expanded trial balance? (Y/N)", 12);
    if (!expanded) continue;
    const auto skeleton = askYesNo(fw, "Print a skeleton trial balance ONLY? (Y/N)", 14);
    if (!skeleton) continue;
    const auto printZero = askYesNo(fw, "Print ZERO balance accounts? (Y/N)", 16);
    if (!printZero) continue;
    char includeCurrent = 'n';
    if (*skeleton == 'N') {
      const auto include =
          askYesNo(fw, "Include current transactions in account balances? (Y/N)", 18);
      if (!include) continue;
      includeCurrent = *include == 'Y' ? 'y' : 'n';
    }
    o.expanded = *expanded;
    o.skeleton = *skeleton;
    o.printZero = *printZero;
    o.includeCurrent = includeCurrent;
    return;
  }
}

void mainPart(Framework& fw) {
  TrialBalance tb(fw);
  startUp(tb);
  for (;;) {
    askOptions(tb);
    fw.report.paperType.assign(1, 'W');  // wide paper: 132 columns
    selectReportDestination(fw);
    runReport(tb);  // returns only after Esc stopped the report
  }
}

}  // namespace gl::trialbalance
