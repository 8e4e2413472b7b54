/*
 * Hands mainPart to runProgram and returns its result as the exit code.
 */
#include "programs/inventory-adjust/inventory_adjust.h"

int main() {
  return gl::runProgram("inventory-adjust", gl::inventoryadjust::mainPart);
}
