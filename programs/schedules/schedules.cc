// Start-up, the dialogue and the program's main sequence.
#include "programs/schedules/schedules.h"

#include "ledgerlib/company_access.h"
#include "ledgerlib/files/company.h"

namespace gl::schedules {

void startUp(Schedules& s) {
  Framework& fw = s.fw;
  openDataFile(fw, companySlot, files::companyLayout());
  // Without a company record an empty one is used, so the program goes on with an empty name.
  const files::CompanyRecord company =
      readCompanyRecord(fw, companySlot).value_or(files::CompanyRecord{});
  s.companyLine = centredText(company.companyName(), pageWidth);
  openDataFile(fw, chartSlot, files::chartLayout());
  openDataFile(fw, scheduleSlot, files::scheduleLayout());
}

void askDialogue(Schedules& s) {
  Framework& fw = s.fw;
  for (;;) {
    const auto zero = askYesNo(fw, "Print zero balance accounts? (Y/N)", 12, 0, true);
    if (!zero) exitToMenu(fw);
    const auto numbers = askYesNo(fw, "Print account numbers? (Y/N)", 14, 0);
    // Esc here or at the date line starts again from the first question; only there does it end
    // the program.
    if (!numbers) continue;
    const std::string answer = promptAt(fw, "Enter Date Line ", 13, 0, 50, true);
    if (isEscape(fw, answer)) continue;
    const std::string typed = typedText(fw, answer);
    // The answers are stored together once the last one is given, so a dialogue begun again never
    // leaves a mixture of old and new ones.
    s.zeroBalances = *zero;
    s.accountNumbers = *numbers;
    s.dateLine = typed.empty() ? " " : centredText(typed, pageWidth);
    return;
  }
}

void mainPart(Framework& fw) {
  // Lives outside the loop, so the files are opened once and serve every run.
  Schedules s(fw);
  startUp(s);
  for (;;) {
    askDialogue(s);
    fw.report.paperType.clear();  // ordinary paper: 80 columns
    selectReportDestination(fw);
    runSchedules(s);  // returns only after Esc stopped the report
  }
}

}  // namespace gl::schedules
