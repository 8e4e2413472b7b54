// Portfolio consolidation (`consolidate`): asks for a portfolio, then merges
// the charts of accounts of its member companies (PREL, in key order),
// account by account and weighted by each company's share, through two work
// files that swap roles after every company pass, and builds the portfolio's
// own chart from the result. The Consolidation Exception Report names every
// account that is not in every company's chart. Member charts are only read;
// the portfolio chart is built aside and replaces the old one only when it
// is complete.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "ledgerlib/paged_report.h"
#include "ledgerlib/shell.h"

namespace gl::consolidate {

// File slots.
inline constexpr int port1Slot = 1;  // PORT1.TMP
inline constexpr int port2Slot = 2;  // PORT2.TMP
inline constexpr int portfolioSlot = 3;
inline constexpr int relationSlot = 4;
inline constexpr int chartSlot = 6;

// The work files and the portfolio chart are on the chart's drive.
inline constexpr int chartFileCode = 1;

// The key of the current portfolio record once the input is exhausted: it
// sorts after every account.
inline const std::string endMarker = "zzzzzzzz";

using Amounts = std::array<double, 5>;

// The current relation (PREL record), blank after a failed read.
struct Relation {
  int status = 0;
  std::string portfolio;  // 6
  std::string company;    // 6
  double share = 0;
};

struct Consolidation {
  explicit Consolidation(Framework& fw) : fw(fw) {}
  Framework& fw;

  // Dialogue.
  std::string portfolioNumber;  // 6 characters
  std::string portfolioName;    // trailing blanks removed
  Relation relation;

  // Merge state.
  int outputSlot = port1Slot;
  int inputSlot = port2Slot;
  long inputCount = 0;
  long readPosition = 1;
  long writePosition = 1;
  long writtenByLastPass = 0;
  int companyCount = 0;
  std::string portfolioRecord;  // the input record read last (87 bytes)
  std::string portfolioKey = endMarker;
  // The input is exhausted: the portfolio sorts after every company
  // account, whatever bytes that account's key holds.
  bool inputEnd = true;
  // The passes read and write their work files in order, a block of
  // records at a time: the input's records from `aheadFirst` on, and the
  // output's records not yet written, which end before the write position.
  std::string ahead;
  long aheadFirst = 1;
  std::string behind;
  std::string companyRecord;  // the company's chart record read last
  bool differences = false;
  bool workFiles = false;

  std::optional<PagedReport> report;
};

// The program's main part.
void mainPart(Framework& fw);

// Steps, in the order the program runs them.
void startUp(Consolidation& c);
// Returns when a portfolio with relations is chosen; Esc ends the run.
void askPortfolio(Consolidation& c);
void openWorkFiles(Consolidation& c);
// The destination dialog and the first page header.
void startReport(Consolidation& c);
// One pass per member company.
void consolidateCompanies(Consolidation& c);
void endOfExceptions(Consolidation& c);
void createPortfolioChart(Consolidation& c);
// Deletes the work files (the exit sequence runs it on every way out).
void endOfRun(Framework& fw, Consolidation& c);

// Record n (1 to the input count) of the input work file.
std::string_view inputRecord(Consolidation& c, long n);

// Reads the next PREL record (the first with `first`) into c.relation.
void readRelation(Consolidation& c, bool first);

// The amount rule: the company's amounts merged into the portfolio's by
// the company account's type, the company counting with share / 10000.
Amounts mergeAmounts(const Amounts& portfolio, const Amounts& company, int type, double share);
// A share the merge can weight by: a number from 0 to 10000.
bool validShare(double share);

// Report lines.
void pageHeader(Consolidation& c, PagedReport& r);
enum class Exception { added, notFound };
void exceptionLine(Consolidation& c, Exception kind, std::string_view accountKey);
// A member whose share is outside 0-10000: named, and passed over.
void shareExceptionLine(Consolidation& c);

}  // namespace gl::consolidate
