/*
 * Exits with whatever status the shell returns after running mainPart as ytd-ledger.
 */
#include "ledgerlib/shell.h"
#include "programs/ytd-ledger/ytd_ledger.h"

int main() {
  return gl::runProgram("ytd-ledger", gl::ytdledger::mainPart);
}
