/*
 * Runs the main menu as a loop: draw the screen, read one answer, act on it, draw again. runMenu
 * needs a company from chooseCompany before the loop starts; after that, letters lead to the
 * company, date and settings screens, and numbers pick from sessionPrograms(), whose order gives
 * the numbers on screen. A chosen program passes checks of its executable and drive directories,
 * then its option questions, and goes to startFromMenu. The company and run date live in
 * MenuState, while a notice from one round is shown by the next drawing.
 */
#include "gl/menu.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "gl/launch.h"
#include "gl/session_setup.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/session_builder.h"
#include "platform/config.h"

namespace gl::front {
namespace {

// The stages of the monthly cycle, with the first program of each; the
// programs follow in the order of sessionPrograms().
struct Stage {
  std::string_view firstProgram;
  std::string_view label;
};
// Matched to programs by name while drawing, so a label appears only on its first program's row,
// and an entry whose program is not in the list shows nothing.
constexpr Stage stages[] = {
    {"journal-entry", "Entry"},
    {"posting-prep", "Posting preparation"},
    {"inventory-adjust", "Inventory adjustment"},
    {"period-update", "Prior period update"},
    {"period-close", "Period close"},
    {"trial-balance", "Reports"},
    {"consolidate", "Consolidation"},
};

// Program i stands on row 6 + i, so 13 programs fill rows 6 to 18, just above the line of letters
// on row 19.
constexpr int firstProgramRow = 6;
constexpr int selectionRow = 23;

std::string upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values, hence the step through unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void drawMain(MenuState& m, std::string_view notice) {
  titleScreen(m);
  say(m, fitted("Company " + m.companyCode + "   " + m.companyName, 75), 4, 5, true);
  auto programs = sessionPrograms();
  for (std::size_t i = 0; i < programs.size(); ++i) {
    int row = firstProgramRow + static_cast<int>(i);
    for (const auto& stage : stages) {
      if (stage.firstProgram == programs[i].program) say(m, stage.label, row, 5);
    }
    std::string number = std::to_string(i + 1);
    // Pads one-digit numbers so that " 9" lines up with "10".
    if (number.size() < 2) number.insert(0, 1, ' ');
    say(m, number + "  " + std::string(programs[i].menuTitle), row, 28);
  }
  say(m, "C  Change company    D  Change run date    S  Settings    Q  Quit", 19, 0);
  if (!notice.empty()) say(m, fitted(notice, 80), 21, 0, true);
  say(m, "Type a number or a letter, then press <Enter>.", hintRow, 0);
}

// The company screen; false when the user leaves it with Esc and there is
// no company chosen yet.
bool chooseCompany(MenuState& m) {
  auto companies = listCompanies(m.config);
  if (companies.empty()) {
    titleScreen(m);
    say(m, "This data home has no company yet:", 11, 0, true);
    say(m, m.home.string().substr(0, 78), 12, 0);
    say(m, "Create one with:  gl company create CODE --name \"NAME\"", 14, 0);
    say(m, "Press any key to leave.", 16, 0);
    waitForKey(m);
    return false;
  }
  // A lone company is taken without asking, but only while none is chosen; later the screen is
  // shown even for one.
  if (companies.size() == 1 && m.companyCode.empty()) {
    m.companyCode = companies.front().code;
    m.companyName = companies.front().name;
    return true;
  }
  // Fifteen companies take rows 6 to 20, and the line about the rest goes on row 21. The typed
  // code is looked up in the whole list, so the hidden ones can be chosen too.
  constexpr std::size_t shown = 15;
  titleScreen(m);
  say(m, "Companies", 4, 0, true);
  for (std::size_t i = 0; i < companies.size() && i < shown; ++i) {
    std::string code = companies[i].code + std::string(8 - companies[i].code.size(), ' ');
    say(m, fitted(code + companies[i].name, 60), 6 + static_cast<int>(i), 15);
  }
  if (companies.size() > shown) {
    say(m, "... and " + std::to_string(companies.size() - shown) + " more: type the code.",
        6 + static_cast<int>(shown), 15);
  }
  say(m,
      m.companyCode.empty() ? "<Esc> leaves the menu."
                            : "<Enter> keeps " + m.companyCode + ", <Esc> returns.",
      hintRow, 0);
  // A refused code stays on the error row while the code is asked again;
  // the next key typed is the first of the new answer.
  while (true) {
    std::string answer = ask(m, "Company code ?", selectionRow, 0, 6);
    // Enter keeps the current company; with none chosen it means nothing and the code is asked
    // again.
    if (isEscape(answer) || (isEnter(answer) && !m.companyCode.empty())) {
      return !m.companyCode.empty();
    }
    if (isEnter(answer)) continue;
    if (const Company* found = findCompany(companies, answer)) {
      m.companyCode = found->code;
      m.companyName = found->name;
      return true;
    }
    // Tells a well-formed code that is not in this home from one that could not be a code.
    showError(m, platform::isSafeCompanyCode(answer)
                     ? "There is no company " + answer + " in this data home."
                     : "A company code is 1 to 6 letters, digits, - or _.");
  }
}

// m.date changes only after the answer has been read as a date and checkRunDate has no objection,
// so leaving early keeps the old date.
void askDate(MenuState& m) {
  titleScreen(m);
  say(m, "<Enter> keeps " + m.date + ", <Esc> returns.", hintRow, 0);
  say(m, "Type it as 04/30/88, 4/30/88 or 043088.", 14, 0);
  while (true) {
    std::string answer = ask(m, "Run date (MM/DD/YY) ?", 12, 0, 8);
    if (isEscape(answer) || isEnter(answer)) return;
    auto date = runDateOf(answer);
    if (!date) {
      showError(
          m, "The date \"" + answer + "\" is not a date: type it as MM/DD/YY, M/D/YY or MMDDYY.");
      continue;
    }
    if (auto error = checkRunDate(*date); !error.empty()) {
      showError(m, error);
      continue;
    }
    m.date = *date;
    return;
  }
}

// Esc on the main menu leaves gl only when the user says so.
bool confirmLeaving(MenuState& m) {
  // The longer selection question stood on this row, so the row is blanked before the shorter one
  // is asked.
  writeDirect(m.fw, std::string(80, ' '), selectionRow, 1, attribute(7, 0));
  while (true) {
    std::string answer = upper(ask(m, "Leave gl? (Y/N)", selectionRow, 0, 1));
    if (answer == "Y") return true;
    // Other answers, Enter included, repeat the question.
    if (answer == "N" || isEscape(answer)) return false;
  }
}

}  // namespace

int runMenu(MenuState& m) {
  // Without a company there is no menu: status 2 when the home has none, 0 when the user left the
  // choice with Esc.
  if (!chooseCompany(m)) return listCompanies(m.config).empty() ? 2 : 0;
  std::string notice;
  while (true) {
    drawMain(m, notice);
    // Cleared once drawn, so that a notice shows for one round only.
    notice.clear();
    std::string answer = upper(ask(m, "Enter desired selection ?", selectionRow, 0, 2));
    // Q leaves at once; confirmLeaving is asked only after Esc. An Esc that gets past this line
    // was answered with no.
    if (answer == "Q" || (isEscape(answer) && confirmLeaving(m))) return 0;
    if (isEscape(answer)) continue;
    if (answer == "C") {
      // The result can be ignored: a company is already chosen, and Esc keeps it.
      chooseCompany(m);
      continue;
    }
    if (answer == "D") {
      askDate(m);
      continue;
    }
    if (answer == "S") {
      notice = settingsScreen(m);
      continue;
    }
    auto programs = sessionPrograms();
    // all_of is true for an empty text, and stoi would throw on one, hence the separate test.
    // Answers that are not numbers become 0, which the range check refuses.
    bool digits = !answer.empty() && std::all_of(answer.begin(), answer.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
    int choice = digits ? std::stoi(answer) : 0;
    if (choice < 1 || choice > static_cast<int>(programs.size())) {
      m.fw.platform.console.beep();
      notice = "Choose 1 to " + std::to_string(programs.size()) + ", C, D, S or Q.";
      continue;
    }
    // The menu counts from 1, the list from 0: answer 3 takes index 2.
    const ProgramSessionOptions& program = programs[static_cast<std::size_t>(choice - 1)];
    // This check and the next come before the option questions, so nobody answers them for a
    // program that cannot run.
    if (::access(programPath(program.program).c_str(), X_OK) != 0) {
      m.fw.platform.console.beep();
      notice = std::string(program.menuTitle) + " is not installed yet.";
      continue;
    }
    if (auto missing = platform::missingDriveDirectory(m.config, m.companyCode); !missing.empty()) {
      m.fw.platform.console.beep();
      notice = missing;
      continue;
    }
    SessionChoices choices = baseChoices(m.config, program.program, m.companyCode, m.date);
    // False returns to the menu without starting anything; the choices are built afresh for each
    // start.
    if (!askProgramOptions(m, program, choices)) continue;
    notice = startFromMenu(m, program, choices);
  }
}

}  // namespace gl::front
