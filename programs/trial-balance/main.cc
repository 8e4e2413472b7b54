/*
 * Exits with whatever status the shell returns after running mainPart as trial-balance.
 */
#include "ledgerlib/shell.h"
#include "programs/trial-balance/trial_balance.h"

int main() {
  return gl::runProgram("trial-balance", gl::trialbalance::mainPart);
}
