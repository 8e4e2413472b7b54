/*
 * Starts the prior period update under the shared program runner.
 */
#include "programs/period-update/period_update.h"

int main() {
  return gl::runProgram("period-update", gl::periodupdate::mainPart);
}
