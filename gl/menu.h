// The system menu: choose the company and the run date, pick one of the
// twelve programs grouped as the monthly cycle runs, answer its report
// options, and the program runs; then the menu shows again with word of an
// aborted report or an error end. The settings screen edits the printers and
// the drive map.
#pragma once

#include <string>

#include "gl/menu_screen.h"
#include "ledgerlib/session_builder.h"
#include "ledgerlib/session_options.h"

namespace gl::front {

// Runs the menu until the user quits; returns the process exit status.
int runMenu(MenuState& m);

// Asks the program's report options (and destination, disk file, checking
// switch) on one screen. False when the user pressed Esc.
bool askProgramOptions(MenuState& m, const ProgramSessionOptions& program, SessionChoices& choices);

// Builds the block, releases the terminal, runs the program and takes the
// terminal back. Returns the line the menu shows afterwards (empty after a
// normal end).
std::string startFromMenu(MenuState& m, const ProgramSessionOptions& program,
                          const SessionChoices& choices);

// The settings screen: printers and drive map, changed on a copy that is
// saved to gl.conf only on request. Returns the line the menu shows
// afterwards (saved, or left unsaved).
std::string settingsScreen(MenuState& m);

}  // namespace gl::front
