// A change of the books made in one record-manager transaction by a program
// that may refuse it (the prior period update, the period close, the
// inventory adjustment): its writes, each of which must succeed, and its
// refusal screen. Whatever ends the change early undoes it before a screen
// waits for the user, so the files are as before.
//
//   BooksChange change(fw, {"CLOSE UNSUCCESSFUL", "Press <ENTER> to return to Menu."});
//   change.begin(journalSlot);
//   if (late) change.refuse("Prior Period Entries Remain - ...");
//   change.buffer(chartSlot) = record;
//   change.write(chartSlot, op::update, key);
//   change.commit();
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/transaction.h"

namespace gl {

class Framework;

// The screen of a refused change: the reason on row 13 of a screen cleared
// with the title, the failure flashing centred on row 15 (when there is
// one), then the prompt that returns to the menu on the next free row of
// 15 and 17.
struct RefusalScreen {
  std::string_view failure;  // "UPDATE UNSUCCESSFUL", or empty
  std::string_view prompt;   // "Press <ENTER> to return to Menu."
};

class BooksChange {
 public:
  BooksChange(Framework& fw, RefusalScreen refusal) : fw_(fw), refusal_(refusal) {}

  // Begins the transaction; `slot` names the file an error screen shows.
  void begin(int slot);
  // Keeps the changes.
  void commit();
  // Undoes the changes made so far (nothing once committed).
  void undo();

  // Undoes the change, shows the refusal screen with `reason` and ends the
  // program once Enter is pressed.
  [[noreturn]] void refuse(std::string_view reason);
  // A status other than 0 of a write the change cannot do without undoes
  // the change and ends the program through the record-manager error
  // screen naming the file in `slot`.
  void expectDone(int slot, int status);
  // A record-manager operation on the file in `slot`, expected to succeed.
  void write(int slot, int operation, std::string_view key = {});
  // The record buffer of the file in `slot`.
  std::string& buffer(int slot);

 private:
  Framework& fw_;
  RefusalScreen refusal_;
  std::optional<Transaction> transaction_;
};

}  // namespace gl
