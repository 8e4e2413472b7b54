// The prior period update: posts the late entries of the prior-period
// journal and of the prior-year journal "PY" from JOURTRAN into the chart of
// accounts, its period history (CHARTHST, LASTYEAR) and the journal history
// (JOURHIST), deletes them from JOURTRAN, and spreads the prior year's
// earnings over the retained earnings accounts. It runs only after a clean
// posting preparation.
//
// The whole update is one record-manager transaction: whatever stops the
// program (an error, a kill, a full disk) leaves every file as it was, and
// the next run posts everything once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/books_change.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/shell.h"
#include "programs/period-update/posting.h"

namespace gl::periodupdate {

// File slots.
inline constexpr int journalSlot = 1;   // JOURTRAN
inline constexpr int chartSlot = 2;     // CHART
inline constexpr int currentSlot = 3;   // CHARTHST (option 3)
inline constexpr int historySlot = 4;   // JOURHIST (option 4)
inline constexpr int companySlot = 6;   // NAMEGL, read only
inline constexpr int lastYearSlot = 7;  // LASTYEAR

inline constexpr std::string_view priorYearJournal = "PY";

// Entries the run leaves in JOURTRAN, by reason.
struct EntriesLeft {
  int missingAccount = 0;
  int notPostingAccount = 0;
  int outsidePeriods = 0;  // dated outside the periods their journal may post to

  int total() const { return missingAccount + notPostingAccount + outsidePeriods; }
};

struct PeriodUpdate {
  explicit PeriodUpdate(Framework& fw) : fw(fw) {}
  Framework& fw;

  files::CompanyRecord company;
  bool keepPeriodHistory = false;   // option 3
  bool keepJournalHistory = false;  // option 4
  int currentPeriod = 0;            // cp, at most 12
  PeriodEnds ends;
  double priorYearEarnings = 0;
  EntriesLeft left;
  // The whole update, and its refusal screen.
  BooksChange change{fw, {"UPDATE UNSUCCESSFUL", "Press <ENTER> to return to Menu."}};
};

// The program's main part; ends through exitToMenu.
void mainPart(Framework& fw);

// The steps, in order.
void readCompany(PeriodUpdate& pu);
void checkPermission(PeriodUpdate& pu);  // refuses and ends unless posting was prepared
void openFiles(PeriodUpdate& pu);
void confirmUpdate(PeriodUpdate& pu);  // ends on Esc
void showProgressLine(PeriodUpdate& pu);
void postJournal(PeriodUpdate& pu, LateJournal journal);
void distributePriorYearEarnings(PeriodUpdate& pu);
void showComplete(PeriodUpdate& pu);

}  // namespace gl::periodupdate
