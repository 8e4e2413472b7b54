/*
 * Hands the period close's main sequence to the shared program runner.
 */
#include "programs/period-close/period_close.h"

int main() {
  return gl::runProgram("period-close", gl::periodclose::mainPart);
}
