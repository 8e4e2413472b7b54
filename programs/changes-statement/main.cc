/*
 * Hands the program's name and main sequence to the shared runner.
 */
#include "ledgerlib/shell.h"
#include "programs/changes-statement/changes_statement.h"

int main() {
  return gl::runProgram("changes-statement", gl::changes::mainPart);
}
