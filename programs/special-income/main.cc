/*
 * Hands mainPart to the shell's runProgram, whose result becomes the exit code.
 */
#include "ledgerlib/shell.h"
#include "programs/special-income/special_income.h"

int main() {
  return gl::runProgram("special-income", gl::specialincome::mainPart);
}
