/*
 * Starts the program under its name, with mainPart as its body.
 */
#include "ledgerlib/shell.h"
#include "programs/income-statement/income_statement.h"

int main() {
  return gl::runProgram("income-statement", gl::incomestatement::mainPart);
}
