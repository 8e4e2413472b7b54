/*
 * Groups record writes into one transaction, so that a change to the books is kept whole or not at
 * all. After begin, a failed write undoes the group before the error is reported; commit and undo
 * do nothing once no transaction is active.
 */
#include "ledgerlib/books_change.h"

#include "ledgerlib/errors.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/shell.h"

namespace gl {

void BooksChange::begin(int slot) {
  transaction_.emplace(fw_, slot);
}

void BooksChange::commit() {
  if (transaction_ && transaction_->active()) transaction_->commit();
}

void BooksChange::undo() {
  if (transaction_ && transaction_->active()) transaction_->abort();
}

// Undoes first, so the transaction is not held open while the prompt waits. A failure text takes
// row 15 and moves the prompt to 17.
void BooksChange::refuse(std::string_view reason) {
  undo();
  fw_.msg.title = true;
  showMessageAt(fw_, reason, 13, 0);
  int promptRow = 15;
  if (!refusal_.failure.empty()) {
    fw_.msg.flash = true;
    showMessageAt(fw_, refusal_.failure, 15, centreColumn(refusal_.failure, 80));
    promptRow = 17;
  }
  promptAt(fw_, refusal_.prompt, promptRow, 0, 1);
  exitToMenu(fw_);
}

void BooksChange::expectDone(int slot, int status) {
  if (status == status::ok) return;
  undo();
  recordManagerError(fw_, status, fw_.data.files[static_cast<std::size_t>(slot)].name);
}

void BooksChange::write(int slot, int operation, std::string_view key) {
  expectDone(slot, callRecordManager(fw_, slot, operation, key, 0));
}

std::string& BooksChange::buffer(int slot) {
  return fw_.data.files[static_cast<std::size_t>(slot)].recordBuffer;
}

}  // namespace gl
