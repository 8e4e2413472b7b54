/*
 * Hands the consolidation's main part to the shared program runner under its program name.
 */
#include "ledgerlib/shell.h"
#include "programs/consolidate/consolidate.h"

int main() {
  return gl::runProgram("consolidate", gl::consolidate::mainPart);
}
