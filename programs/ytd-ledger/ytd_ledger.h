// The year-to-date general ledger (`ytd-ledger`): asks for a range of
// accounts (or all), whether zero-balance accounts without activity print,
// a date line and the destination, then walks the chart of accounts in
// account order and, for every account it prints, the account's records of
// the journal history: its beginning balance, every transaction of the year
// with a sub-total for each month, the year-to-date total and balance, a
// total for every general account that has sub-accounts, and at the end the
// transaction and ledger totals. Reads only.
#pragma once

#include <array>
#include <string>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/paged_report.h"
#include "ledgerlib/shell.h"
#include "programs/ytd-ledger/report_lines.h"
#include "programs/ytd-ledger/selection.h"

namespace gl::ytdledger {

// File slots.
inline constexpr int journalSlot = 1;  // JOURHIST
inline constexpr int chartSlot = 2;    // CHART
inline constexpr int companySlot = 4;  // NAMEGL

// The running sums of one run.
struct Sums {
  double accountDebits = 0, accountCredits = 0;
  double monthDebits = 0, monthCredits = 0;
  double totalDebits = 0, totalCredits = 0;
  double beginningDebits = 0, beginningCredits = 0;
  double endingDebits = 0, endingCredits = 0;
  double groupDebits = 0, groupCredits = 0, groupBalance = 0;
  std::array<double, 11> typeTotals{};  // by mapped account type 0-10
};

// Program-wide state: what start-up prepared, the answers, and the state of
// one run.
struct YtdLedger {
  explicit YtdLedger(Framework& fw) : fw(fw) {}
  Framework& fw;

  // Start-up.
  std::string companyLine;  // the centred company name

  // The dialogue.
  Selection selection;
  std::string dateLine;  // centred, or empty

  // The walk, fresh for every run.
  std::string previousGeneral = "    ", previousSub = "    ";  // of the last account printed
  double beginningBalance = 0;                                 // of the current account
  int accountType = 0;                                         // mapped type of the current account

  // The printout, fresh for every run.
  PagedReport* report = nullptr;  // the run's pages
  Sums sums;
  bool monthStarted = false;
  std::string currentMonth;  // two characters
  std::string line;          // a journal line's text; its storage kept from line to line
  // Set by the first page heading of the program's life, kept across runs.
  bool firstPageDone = false;
};

// The program's main part.
void mainPart(Framework& fw);

// Steps, in the order the program runs them (startProgram has run before).
void startUp(YtdLedger& y);
// Returns when every answer is given; Esc on the first prompt ends the
// program.
void askSelection(YtdLedger& y);
// One run from fresh state. Ends the program after the report; returns only
// when Esc stopped it, the output then finished with the abort line.
void runLedger(YtdLedger& y);

// The printing steps, each writing its lines and keeping the sums.
// The eight heading lines of every page.
void pageHeading(YtdLedger& y, PagedReport& r);
// The run's first page: after an earlier run's pages (one aborted), it
// follows a form feed, or on the screen the pause, as later pages do.
void firstPage(YtdLedger& y);
void accountHeader(YtdLedger& y, const files::ChartRecord& account);
void transactionLine(YtdLedger& y, const files::JournalHistory& record);
// `nextMonth` becomes the current month: that of the journal record at hand.
void monthTotal(YtdLedger& y, const std::string& nextMonth);
void accountTotal(YtdLedger& y);
void groupTotal(YtdLedger& y, const files::ChartRecord* next);  // null at the end
void ledgerTotals(YtdLedger& y);

}  // namespace gl::ytdledger
