// The period close: posts the current period's journal lines from JOURTRAN
// into the chart of accounts, its period history (CHARTHST) and the journal
// history (JOURHIST), deletes them from JOURTRAN and moves the company to
// its next period. The close of the last period of the fiscal year also
// closes the year: the year's history moves to LASTYEAR, the year's net
// income into the retained earnings accounts, and the fiscal year end one
// year on. It runs only after a clean posting preparation, and only once
// the prior period update has taken every late entry.
//
// The whole close is one record-manager transaction: whatever stops the
// program (an error, a kill, a full disk) leaves every file as it was, and
// the next run closes the period once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/books_change.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/shell.h"
#include "programs/period-close/closing.h"

namespace gl::periodclose {

// File slots.
inline constexpr int journalSlot = 1;   // JOURTRAN
inline constexpr int chartSlot = 2;     // CHART
inline constexpr int currentSlot = 3;   // CHARTHST (option 3)
inline constexpr int historySlot = 4;   // JOURHIST (option 4)
inline constexpr int companySlot = 6;   // NAMEGL
inline constexpr int lastYearSlot = 7;  // LASTYEAR (option 3)

inline constexpr std::string_view priorYearJournal = "PY";
// The reference of a beginning-balance record of the journal history.
inline constexpr std::string_view beginningBalanceReference = "BEG";

// What the journal holds for the close.
struct JournalContents {
  std::map<std::string, Activity> activity;  // by account key
  int lines = 0;                             // of the closed period
  int lateLines = 0;                         // of the prior-period and prior-year journals
  int invalidAccountLines = 0;               // on an account missing or not taking postings
};

struct PeriodClose {
  explicit PeriodClose(Framework& fw) : fw(fw) {}
  Framework& fw;

  files::CompanyRecord company;
  bool keepPeriodHistory = false;   // option 3
  bool keepJournalHistory = false;  // option 4
  int currentPeriod = 0;            // cp, 1-13: the period closed
  std::string lastDate;             // YYMMDD: the current period date
  JournalContents journal;
  NextPeriod next;
  double netIncome = 0;  // of the fiscal year, at a year close
  // The whole close, and its refusal screen.
  BooksChange change{fw, {"CLOSE UNSUCCESSFUL", "Press <ENTER> to return to Menu."}};
};

// The program's main part; ends through exitToMenu.
void mainPart(Framework& fw);

// The steps, in order.
void readCompany(PeriodClose& pc);
void checkPermission(PeriodClose& pc);  // refuses and ends unless posting was prepared
void openFiles(PeriodClose& pc);
void readJournal(PeriodClose& pc);   // the closed period's lines by account
void checkJournal(PeriodClose& pc);  // refuses and ends while late or invalid lines remain
void confirmClose(PeriodClose& pc);  // ends on Esc
void showProgressLine(PeriodClose& pc);
void closeAccounts(PeriodClose& pc);
void moveJournalLines(PeriodClose& pc);
void closeYear(PeriodClose& pc);
void moveCompany(PeriodClose& pc);
void showComplete(PeriodClose& pc);

}  // namespace gl::periodclose
