// The main sequence of the inventory adjustment: the company, the journal's
// last entry and the parameters, the status gate, the confirmation, and the
// computation and its two entries in one transaction.
#include "programs/inventory-adjust/inventory_adjust.h"

#include "ledgerlib/company_access.h"
#include "ledgerlib/cursor.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/errors.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/inventory.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/posting_lock.h"
#include "ledgerlib/screen.h"

namespace gl::inventoryadjust {
namespace {

void insertEntry(InventoryAdjust& ia, const files::JournalTransaction& entry) {
  ia.change.buffer(journalSlot) = files::encodeJournalTransaction(entry);
  ia.change.write(journalSlot, op::insert, std::string(30, ' '));
}

}  // namespace

void mainPart(Framework& fw) {
  InventoryAdjust ia(fw);
  openDataFile(fw, companySlot, files::companyLayout());
  readCompany(ia);
  openDataFile(fw, journalSlot, files::journalTransactionLayout());
  findNextSequence(ia);
  openDataFile(fw, parameterSlot, files::grossProfitLayout());
  openDataFile(fw, chartSlot, files::chartLayout());
  readParameters(ia);
  checkStatus(ia);
  confirmCompute(ia);

  // One program at a time records into, checks or posts the company's
  // journal; the lock comes before the transaction, as waiting for it must
  // not hold the files. The computing screen follows, so that no waiting
  // screen stays in its place.
  PostingLock lock(fw);
  if (!lock.held()) exitToMenu(fw);
  fw.msg.title = true;
  fw.msg.flash = true;
  showMessageAt(fw, "COMPUTING", 12, 35);
  refreshScreen(fw);
  ia.change.begin(journalSlot);
  // The company and the journal again, now that no other program can change
  // them: the gate and the numbers must hold for what is written.
  readCompany(ia);
  checkStatus(ia);
  findNextSequence(ia);
  sumRanges(ia);
  checkInventoryAccount(ia);
  ia.amount = adjustmentAmount(ia.sums, ia.adjustment.factor);
  postEntries(ia);
  ia.change.commit();

  fw.msg.title = true;
  showMessageAt(fw, "PROCESSING COMPLETE", 13, 0);
  showBeforeEnding(fw);
  exitToMenu(fw);
}

void readCompany(InventoryAdjust& ia) {
  ia.company = readCompanyRecord(ia.fw, companySlot).value_or(files::CompanyRecord{});
}

void findNextSequence(InventoryAdjust& ia) {
  Framework& fw = ia.fw;
  if (callRecordManager(fw, journalSlot, op::getLast, "    ", files::jourtranKey::sequence) ==
      status::endOfFile)
    ia.change.refuse("No Journal Transaction Entries.");
  ia.nextSequence = files::decodeJournalTransaction(ia.change.buffer(journalSlot)).sequence + 1;
  if (ia.nextSequence + 1 > lastSequenceNumber)
    ia.change.refuse("No Entry Numbers Left for the Adjustment Entries.");
}

void readParameters(InventoryAdjust& ia) {
  // Without its record the adjustment would book to accounts of nothing.
  if (callRecordManager(ia.fw, parameterSlot, op::getEqual, files::onerecKeyText, 0) != status::ok)
    ia.change.refuse("Inventory Adjustment Parameters Not Found in GRSSCALC.");
  ia.adjustment = adjustmentOf(files::decodeGrossProfit(ia.change.buffer(parameterSlot)));
}

void checkStatus(InventoryAdjust& ia) {
  const char status = ia.company.status;
  if (status == postingPrepared) return;
  ia.change.refuse(status < postingPrepared
                       ? "Must Complete Journal Posting Preparation Before Computing."
                       : "Error in Computing - Check Current Status.");
}

void confirmCompute(InventoryAdjust& ia) {
  Framework& fw = ia.fw;
  const bool typed = askForWord(fw, "COMPUTE", 19, [&fw] {
    fw.msg.title = true;
    showMessageAt(fw, "Type 'COMPUTE' and press <ENTER>", 13, 0);
    showMessageAt(fw, "to create journal entries for gross profit inventory adjustment", 15, 0);
    showMessageAt(fw, "or press <Esc> to return to the Menu.", 17, 0);
  });
  if (!typed) exitToMenu(fw);
}

void sumRanges(InventoryAdjust& ia) {
  ia.sums = {};
  auto journal = scan<files::JournalTransaction>(
      ia.fw, journalSlot, files::jourtranKey::accountSequence, walkStart(ia.adjustment));
  while (journal.next()) {
    const files::JournalTransaction& t = journal.record();
    if (!addEntry(ia.sums, ia.adjustment, files::fieldNumber(t.account), t.amount)) break;
  }
}

void checkInventoryAccount(InventoryAdjust& ia) {
  if (callRecordManager(ia.fw, chartSlot, op::getEqual, ia.adjustment.inventoryKey, 0) ==
      status::keyNotFound)
    ia.change.refuse("Balance Sheet Inventory Account Not found.");
}

void postEntries(InventoryAdjust& ia) {
  const auto entries = adjustmentEntries(ia.adjustment, ia.nextSequence,
                                         toSortableDate(ia.company.currentDate), ia.amount);
  if (!entries) ia.change.refuse("No Entry Numbers Left for the Adjustment Entries.");
  insertEntry(ia, entries->inventory);
  insertEntry(ia, entries->offset);

  // The new entries must be checked again before posting.
  if (!writeProcessingStatus(ia.fw, companySlot, entriesToCheck))
    ia.change.refuse("Error in Computing - Check Current Status.");
}

}  // namespace gl::inventoryadjust
