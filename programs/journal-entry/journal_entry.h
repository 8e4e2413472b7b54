// The journal entry program: where every manual journal transaction enters
// the ledger. The operator types lines eight at a time on the entry screen;
// the lines of a session collect in the work file TRAN.TMP until the session
// menu records them into JOURTRAN (and, with the checking interface on,
// into the bank accounts) or cancels them.
//
// `JournalEntry` is the program-wide state over which the steps run; each
// group of steps lives in its own file: sessions and the session menu
// (session_menu.cc), recap and detail listing (recap.cc), the entry screen
// (entry_screen.cc) and its editor (editor.cc), the line checks
// (line_checks.cc), the work file (work_file.cc), recording (recording.cc)
// and the checking interface (checking.cc).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "entry_fields.h"
#include "ledgerlib/shell.h"

namespace gl::journal {

// File slots of the program.
namespace slot {
inline constexpr int work = 1, jourtran = 2, namegl = 3, journame = 4, chart = 5, chkacct = 6,
                     chktran = 7, chkxref = 8;
}

// Where the editor's cursor is: screen line 1-8, field 1-10, position 1 to
// the field's width.
struct Cursor {
  int line = 1, field = 1, position = 1;
};

struct JournalEntry {
  explicit JournalEntry(Framework& framework) : fw(framework) {}

  Framework& fw;

  // Program-wide.
  bool checking = false;        // session block byte 121 is "y"
  char processingStatus = ' ';  // NAMEGL position 153, written back at the end
  bool recorded = false;        // a line was recorded in this run
  double divisor = 100;         // 1: amounts typed with their point; 100: in cents
  bool incrementReference = false;

  // A session of this user's that an earlier run left unrecorded (found
  // at start-up in the work file).
  files::EntrySession leftSession;

  // Session.
  int lineCount = 0;
  double debitTotal = 0, creditTotal = 0, hashTotal = 0;

  // Entry screen.
  std::array<std::string, screenLines> lines;  // line buffers
  std::string previousLine = blankLine();      // last line of the screen saved before
  bool viewEditing = false;
  int windowStart = 1;  // first saved line of the review window
};

// Sessions and the session menu.
void mainPart(Framework& fw);
void startUp(JournalEntry& je);
[[noreturn]] void runSessions(JournalEntry& je);
std::string sessionStatusText(double debitTotal, double creditTotal);

// Recap and detail listing.
void computeRecap(JournalEntry& je);
void showRecapScreen(JournalEntry& je);
void showDetailListing(JournalEntry& je);

// Entry screen and editor.
void drawEntryScreen(JournalEntry& je);
void showReviewWindow(JournalEntry& je);
void showTotal(JournalEntry& je);
void showFieldOf(JournalEntry& je, int line, int field, std::uint8_t attr = 7);
void showHelpPanel(JournalEntry& je);
void runViewScrolling(JournalEntry& je);
void startViewEditing(JournalEntry& je);
// Runs the editor; returns the key that ended it (Esc, or the key that
// completed or saved the screen).
unsigned char runEditor(JournalEntry& je);
void saveScreen(JournalEntry& je);

// Line checks, against screen line `line` of the editor.
void checkJournal(JournalEntry& je, int line);
void checkDate(JournalEntry& je, int line);
void checkAccount(JournalEntry& je, int line);
void showInformation(JournalEntry& je, std::string_view text);
void showError(JournalEntry& je, std::string_view text);

// The work file: a file of this session's own, holding its saved lines and
// the session record. openEntryWorkFile finds it, and with it any session
// of this user's left unrecorded (leftSession).
void openEntryWorkFile(JournalEntry& je);
EntryLine readLine(JournalEntry& je, int number);
void writeLine(JournalEntry& je, int number, const EntryLine& line);
files::EntrySession readSession(JournalEntry& je);
// The session record: `lines` saved, `recorded` of them in JOURTRAN, saved
// now by this user. Inside a transaction it is written with the rest.
void writeSession(JournalEntry& je, int lines, int recorded);
// The left session becomes the current one (without the lines it had
// recorded already), or is given up.
void takeBackLeftSession(JournalEntry& je);
void discardLeftSession(JournalEntry& je);

// The screen shown while a session is recorded, sent to the terminal at
// once: recording writes, and may first wait for the journal's lock.
void showRecording(Framework& fw);
// Recording (menu choice 4). False when the session was refused and nothing
// was recorded.
bool recordSession(JournalEntry& je);

}  // namespace gl::journal
