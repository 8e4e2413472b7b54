/*
 * Runs mainPart through runProgram and returns its result as exit status.
 */
#include "ledgerlib/shell.h"
#include "programs/posting-prep/posting_prep.h"

int main() {
  return gl::runProgram("posting-prep", gl::postingprep::mainPart);
}
