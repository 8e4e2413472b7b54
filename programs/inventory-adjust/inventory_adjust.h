// The gross-profit inventory adjustment: after a clean posting preparation
// it estimates the change of inventory from the current journal and books it
// as a pair of journal entries, one to the inventory account and the
// opposite one to an offset account, with the parameters of GRSSCALC. The
// processing status goes back to "1": the two new entries must be checked
// again before posting.
//
// The two entries and the status are written in one record-manager
// transaction: whatever stops the program leaves both entries and status
// "1", or neither and the status as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/books_change.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/shell.h"
#include "programs/inventory-adjust/adjustment.h"

namespace gl::inventoryadjust {

// File slots.
inline constexpr int parameterSlot = 1;  // GRSSCALC
inline constexpr int journalSlot = 2;    // JOURTRAN
inline constexpr int chartSlot = 3;      // CHART
inline constexpr int companySlot = 4;    // NAMEGL

// The processing status the adjustment needs, and the one it leaves.
inline constexpr char postingPrepared = '5';
inline constexpr char entriesToCheck = '1';

struct InventoryAdjust {
  explicit InventoryAdjust(Framework& fw) : fw(fw) {}
  Framework& fw;

  files::CompanyRecord company;
  int nextSequence = 1;  // of the first entry
  Adjustment adjustment;
  RangeSums sums;
  double amount = 0;                                                 // A
  BooksChange change{fw, {"", "Press <ENTER> to return to menu."}};  // the entries and the status
};

// The program's main part; ends through exitToMenu.
void mainPart(Framework& fw);

// The steps, in order. Each refusal shows its message and ends the program.
void readCompany(InventoryAdjust& ia);
void findNextSequence(InventoryAdjust& ia);  // refuses an empty journal
void readParameters(InventoryAdjust& ia);
void checkStatus(InventoryAdjust& ia);
void confirmCompute(InventoryAdjust& ia);  // ends on Esc
void sumRanges(InventoryAdjust& ia);
void checkInventoryAccount(InventoryAdjust& ia);
void postEntries(InventoryAdjust& ia);  // and the status "1"

}  // namespace gl::inventoryadjust
