// The subsidiary schedules (`schedules`): asks whether zero-balance accounts
// and account numbers print, a date line and the destination, then prints
// every schedule of SCHEDULE in key order. A schedule lists the accounts of
// a range of general account numbers from the chart with their amounts and a
// schedule total: one amount column (balance-sheet kind) or two, current and
// year to date (income-statement kind), every account (detail) or one line
// per general account, with or without a total after each general account.
// A schedule that begins with a cost account followed by its accumulated
// depreciation prints in the asset layout: cost, accumulated depreciation
// and net value. Reference accounts (types 22 and 23) show the balance of the
// balance-sheet account they name. Reads only.
#pragma once

#include <map>
#include <string>

#include "ledgerlib/cursor.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/schedule.h"
#include "ledgerlib/paged_report.h"
#include "ledgerlib/shell.h"
#include "programs/schedules/report_lines.h"

namespace gl::schedules {

// File slots.
inline constexpr int chartSlot = 1;
inline constexpr int scheduleSlot = 2;
inline constexpr int companySlot = 3;

// The two amounts an account adds to its schedule.
struct LineAmounts {
  double first = 0, second = 0;
};

// The general account whose lines are being gathered: its numbers and
// description (those of its first account, or of its account without a
// sub-account) and the sums of its amounts.
struct Group {
  int general = -1;  // none yet
  AccountLine line;
};

// The state of one schedule, cleared at its start.
struct ScheduleState {
  files::Schedule definition;
  std::string titleLine;  // the centred title
  Kind kind = Kind::balanceSheet;
  bool assetLayout = false;
  Group group;
  double firstTotal = 0, secondTotal = 0;
  // The balance of each account a reference account names, read once per
  // schedule (the referenced account key: the balance).
  std::map<std::string, double> referenced;
};

// Program-wide state: what start-up prepared, the answers and the state of
// one run.
struct Schedules {
  explicit Schedules(Framework& fw) : fw(fw) {}
  Framework& fw;

  // Start-up.
  std::string companyLine;  // the centred company name

  // The dialogue.
  bool zeroBalances = false;
  bool accountNumbers = false;
  std::string dateLine = " ";  // centred, or one blank

  // The printout, fresh for every run.
  PagedReport* report = nullptr;
  ScheduleState schedule;
};

// The program's main part.
void mainPart(Framework& fw);

// Steps, in the order the program runs them (startProgram has run before).
void startUp(Schedules& s);
// Returns when every answer is given; Esc on the first prompt ends the
// program.
void askDialogue(Schedules& s);
// One run over every schedule. Ends the program after the report (or after
// the message that there are no schedules); returns only when Esc stopped
// it, the output then finished with the abort line.
void runSchedules(Schedules& s);

// The printing steps: each checks the room on its page and writes its lines.
// The page header and the header of the schedule at hand, 12 lines.
void pageHeading(Schedules& s, PagedReport& r);
// The start of a schedule: a new page when it is the first, its definition
// asks for one or the page is full, otherwise only its header.
void startSchedule(Schedules& s);
void printAccountLine(Schedules& s, const AccountLine& line);
void printAccountTotal(Schedules& s);
void printScheduleTotal(Schedules& s);
void printAssetLine(Schedules& s, const files::ChartRecord& cost, double depreciation);
void printAssetTotal(Schedules& s);
[[noreturn]] void endOfReport(Schedules& s);

}  // namespace gl::schedules
