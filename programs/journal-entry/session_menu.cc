// Start-up, the session life cycle and the session menu: a session grows
// screen by screen on the entry screen, the menu shows whether it balances
// and offers recap, detail listing, recording and cancelling; the continue
// question starts the next session or ends the program.
#include <cmath>

#include "journal_entry.h"
#include "ledgerlib/errors.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/checking.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"

namespace gl::journal {
namespace {

void openFile(Framework& fw, int slot, const files::Layout& layout) {
  openDataFile(fw, slot, layout.name, layout.recordLength, layout.fileCode);
}

// A question on a screen cleared with the title; returns the answer.
std::string ask(Framework& fw, std::string_view text, int row, int column) {
  fw.msg.title = true;
  fw.msg.text = std::string(text);
  fw.msg.row = row;
  fw.msg.column = column;
  fw.msg.inputLength = 1;
  showMessage(fw);
  return fw.msg.answer;
}

// "Y"/"y" true, "N"/"n" false, anything else nothing.
std::optional<bool> yesNo(std::string_view answer) {
  if (answer == "Y" || answer == "y") return true;
  if (answer == "N" || answer == "n") return false;
  return std::nullopt;
}

void showLine(Framework& fw, std::string_view text, int row, int column, bool bright = false) {
  fw.msg.text = std::string(text);
  fw.msg.row = row;
  fw.msg.column = column;
  fw.msg.bright = bright;
  showMessage(fw);
}

void pressEnterAt(Framework& fw, int row, int column) {
  fw.msg.text = "Press <Enter> to continue.";
  fw.msg.row = row;
  fw.msg.column = column;
  fw.msg.inputLength = 1;
  showMessage(fw);
}

void startSession(JournalEntry& je) {
  je.lineCount = 0;
  je.debitTotal = je.creditTotal = 0;
  for (;;) {
    const std::string answer = ask(je.fw, "Increment Reference field? (Y/N)", 13, 0);
    if (answer == std::string(1, je.fw.escapeKey)) exitToMenu(je.fw);
    if (auto yes = yesNo(answer)) {
      je.incrementReference = *yes;
      break;
    }
  }
  for (auto& line : je.lines) line = blankLine();
}

void resumeAdding(JournalEntry& je) {
  for (;;) {
    for (auto& line : je.lines) line = blankLine();
    drawEntryScreen(je);
    if (runEditor(je) == key::escape) return;
    saveScreen(je);
  }
}

// Only a run that recorded lines writes the status back: a run that
// recorded nothing would otherwise put back the status it read at start
// over one another program wrote since.
void writeProcessingStatus(JournalEntry& je) {
  Framework& fw = je.fw;
  if (!je.recorded) return;
  if (callRecordManager(fw, slot::namegl, op::getEqual, files::onerecKeyText, 0) != status::ok)
    return;
  fw.data.files[slot::namegl]
      .recordBuffer[static_cast<std::size_t>(files::companyStatusPosition() - 1)] =
      je.processingStatus;
  callRecordManager(fw, slot::namegl, op::update, files::onerecKeyText, 0);
}

// True when the operator wants another session.
bool continueQuestion(JournalEntry& je) {
  for (;;) {
    const std::string answer =
        ask(je.fw, "Do You Wish To Continue Entering Transactions? (Y/N)", 12, 0);
    if (auto yes = yesNo(answer)) return *yes;
  }
}

// Runs the menu until the session is recorded or cancelled.
void sessionMenu(JournalEntry& je) {
  Framework& fw = je.fw;
  for (;;) {
    fw.msg.title = true;
    fw.msg.text.clear();
    showMessage(fw);
    showLine(fw, " Current Session is: " + sessionStatusText(je.debitTotal, je.creditTotal), 6, 20,
             true);
    showLine(fw, "1. Resume Adding Entries", 10, 25);
    showLine(fw, "2. Compute and Display Recap", 11, 25);
    showLine(fw, "3. Display Detail", 12, 25);
    showLine(fw, "4. Record Session", 13, 25);
    showLine(fw, "5. Cancel Session", 14, 25);
    fw.msg.text = "Enter desired selection ?";
    fw.msg.row = 16;
    fw.msg.column = 0;
    fw.msg.inputLength = 1;
    showMessage(fw);
    const double choice = numericValue(fw.msg.answer);
    if (choice == 1) {
      resumeAdding(je);
    } else if (choice == 2) {
      fw.msg.title = true;
      fw.msg.text = "COMPUTING RECAP AMOUNTS";
      fw.msg.centre = true;
      showMessage(fw);
      computeRecap(je);
      showRecapScreen(je);
      pressEnterAt(fw, 23, 1);
    } else if (choice == 3) {
      showDetailListing(je);
    } else if (choice == 4) {
      fw.msg.title = true;
      fw.msg.text = "Recording Entry Session";
      fw.msg.centre = true;
      fw.msg.flash = true;
      showMessage(fw);
      if (je.lineCount == 0) {
        fw.msg.text = "No Line Items Entered - Cannot Post.";
        fw.msg.centre = true;
        showMessage(fw);
        pressEnterAt(fw, 14, 0);
      } else if (recordSession(je)) {
        return;
      }
    } else if (choice == 5) {
      for (;;) {
        auto yes = yesNo(ask(fw, "Cancel Batch?  (Y/N)", 11, 32));
        if (!yes) continue;
        if (*yes) return;
        break;
      }
    } else {
      fw.platform.console.beep();
    }
  }
}

}  // namespace

std::string sessionStatusText(double debitTotal, double creditTotal) {
  return std::fabs(debitTotal - creditTotal) < 0.005 ? "In - Balance " : " OUT OF BALANCE ";
}

void startUp(JournalEntry& je) {
  Framework& fw = je.fw;
  je.checking = fw.session.byte(sessionOffset::checkingSwitch) == 'y';
  openEntryWorkFile(je);
  openFile(fw, slot::jourtran, files::journalTransactionLayout());
  openFile(fw, slot::namegl, files::companyLayout());
  openFile(fw, slot::journame, files::journalNameLayout());
  openFile(fw, slot::chart, files::chartLayout());
  if (je.checking) {
    openFile(fw, slot::chkacct, files::checkingAccountLayout());
    openFile(fw, slot::chktran, files::checkingTransactionLayout());
    openFile(fw, slot::chkxref, files::checkingXrefLayout());
  }
  // Without its company record the program knows neither how amounts are
  // typed nor where to leave the processing status.
  const int st = callRecordManager(fw, slot::namegl, op::getEqual, files::onerecKeyText, 0);
  if (st != status::ok) recordManagerError(fw, st, files::companyLayout().name);
  const files::CompanyRecord company =
      files::decodeCompany(fw.data.files[slot::namegl].recordBuffer);
  je.processingStatus = company.status;
  je.divisor = company.option(1) ? 1 : 100;
}

void runSessions(JournalEntry& je) {
  for (;;) {
    startSession(je);
    resumeAdding(je);
    sessionMenu(je);
    if (!continueQuestion(je)) {
      writeProcessingStatus(je);
      exitToMenu(je.fw);
    }
  }
}

void mainPart(Framework& fw) {
  JournalEntry je(fw);
  startUp(je);
  runSessions(je);
}

}  // namespace gl::journal
