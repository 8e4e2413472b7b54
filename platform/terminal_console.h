// The console on a real terminal (ncursesw): shows the 25 x 80 PC screen with
// the PC characters as Unicode glyphs and the PC's 16 foreground colours
// (bright and blinking) on 8 backgrounds, and turns what the terminal sends
// into the PC's raw keys (platform/keys.h).
//
// Keys beyond the plain ones: F1-F10, the arrows, Shift-F2, Ctrl-F7,
// Alt-F2/F3/F4/F10 (also when the terminal sends Alt as an Esc prefix),
// Ctrl-Home, the numeric keypad (its characters). The pause key of the
// reports ("<CTRL NUM LOCK> to pause.") is Ctrl-S or F12. A lone Esc arrives
// after about 50 ms; escape sequences the terminal description lacks are
// dropped rather than delivered as Esc and letters.
//
// Needs a UTF-8 locale and a terminal on standard input and output; a
// terminal smaller than 80 x 25 shows a message until it is made larger.
// close() restores the terminal and may be called any number of times.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace gl::platform {

// Nothing, with the reason, when there is no terminal or the locale's
// character set is not UTF-8.
std::unique_ptr<Console> makeTerminalConsole(std::string& error);

}  // namespace gl::platform
