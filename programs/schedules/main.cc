/*
 * Hands the main part of the schedules to the shared program runner.
 */
#include "ledgerlib/shell.h"
#include "programs/schedules/schedules.h"

int main() {
  return gl::runProgram("schedules", gl::schedules::mainPart);
}
