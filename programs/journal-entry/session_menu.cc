// Start-up, the session life cycle and the session menu: a session grows
// screen by screen on the entry screen, the menu shows whether it balances
// and offers recap, detail listing, recording and cancelling; the continue
// question starts the next session or ends the program.
#include <cmath>

#include "journal_entry.h"
#include "ledgerlib/company_access.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/checking.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"

namespace gl::journal {
namespace {

void showLine(Framework& fw, std::string_view text, int row, int column, bool bright = false) {
  fw.msg.text = std::string(text);
  fw.msg.row = row;
  fw.msg.column = column;
  fw.msg.bright = bright;
  showMessage(fw);
}

void askIncrementReference(JournalEntry& je) {
  const auto increment = askYesNo(je.fw, "Increment Reference field? (Y/N)", 13, 0, true);
  if (!increment) exitToMenu(je.fw);
  je.incrementReference = *increment;
  for (auto& line : je.lines) line = blankLine();
}

void startSession(JournalEntry& je) {
  je.lineCount = 0;
  je.debitTotal = je.creditTotal = 0;
  writeSession(je, 0, 0);
  askIncrementReference(je);
}

// A session of this user's that an earlier run left unrecorded is offered
// back; only "N" gives it up. True when it is taken back.
bool offerLeftSession(JournalEntry& je) {
  const files::EntrySession& left = je.leftSession;
  const int lines = left.unrecorded();
  if (lines == 0) return false;
  const std::string& d = left.savedDate;
  const std::string& t = left.savedTime;
  const std::string text = std::to_string(lines) +
                           (lines == 1 ? " unrecorded line" : " unrecorded lines") + " from " +
                           d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2) + " " +
                           t.substr(0, 2) + ":" + t.substr(2, 2) + ". Resume? (Y/N)";
  // Esc leaves the program with the lines still kept.
  const auto resume = askYesNo(je.fw, text, 13, 0, true);
  if (!resume) exitToMenu(je.fw);
  if (!*resume) {
    discardLeftSession(je);
    return false;
  }
  takeBackLeftSession(je);
  askIncrementReference(je);
  return true;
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
void writeStatusIfRecorded(JournalEntry& je) {
  if (je.recorded) writeProcessingStatus(je.fw, slot::namegl, je.processingStatus);
}

// True when the operator wants another session.
bool continueQuestion(JournalEntry& je) {
  for (;;) {
    // Esc is no answer here: the question is asked again.
    const auto yes =
        askYesNo(je.fw, "Do You Wish To Continue Entering Transactions? (Y/N)", 12, 0, true);
    if (yes) return *yes;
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
      pressEnterToContinue(fw, 23, 1);
    } else if (choice == 3) {
      showDetailListing(je);
    } else if (choice == 4) {
      showRecording(fw);
      if (je.lineCount == 0) {
        fw.msg.text = "No Line Items Entered - Cannot Post.";
        fw.msg.centre = true;
        showMessage(fw);
        pressEnterToContinue(fw, 14, 0);
      } else if (recordSession(je)) {
        return;
      }
    } else if (choice == 5) {
      std::optional<bool> cancel;
      while (!cancel) cancel = askYesNo(fw, "Cancel Batch?  (Y/N)", 11, 32, true);
      if (*cancel) {
        writeSession(je, 0, 0);  // the lines are given up: nothing is kept of them
        return;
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
  je.checking = checkingInterfaceOn(fw);
  openEntryWorkFile(je);
  openDataFile(fw, slot::jourtran, files::journalTransactionLayout());
  openDataFile(fw, slot::namegl, files::companyLayout());
  openDataFile(fw, slot::journame, files::journalNameLayout());
  openDataFile(fw, slot::chart, files::chartLayout());
  if (je.checking) {
    openDataFile(fw, slot::chkacct, files::checkingAccountLayout());
    openDataFile(fw, slot::chktran, files::checkingTransactionLayout());
    openDataFile(fw, slot::chkxref, files::checkingXrefLayout());
  }
  // Without its company record the program knows neither how amounts are
  // typed nor where to leave the processing status.
  const files::CompanyRecord company = requireCompanyRecord(fw, slot::namegl);
  je.processingStatus = company.status;
  je.divisor = company.option(1) ? 1 : 100;
}

void runSessions(JournalEntry& je) {
  bool resumed = offerLeftSession(je);
  for (;;) {
    if (!resumed) {
      startSession(je);
      resumeAdding(je);
    }
    resumed = false;
    sessionMenu(je);
    if (!continueQuestion(je)) {
      writeStatusIfRecorded(je);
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
