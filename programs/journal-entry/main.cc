#include "journal_entry.h"

int main() {
  return gl::runProgram("journal-entry", gl::journal::mainPart);
}
