/*
 * Runs the balance sheet's main part under its program name.
 */
#include "ledgerlib/shell.h"
#include "programs/balance-sheet/balance_sheet.h"

int main() {
  return gl::runProgram("balance-sheet", gl::balancesheet::mainPart);
}
