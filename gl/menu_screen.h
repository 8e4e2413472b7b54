// The menu's screens share one state: the framework (screen services over
// the platform), the data home and its configuration, the chosen company and
// run date, and the headless console when a key script drives the menu.
// The small helpers here put texts and prompts on the 25 x 80 screen with
// the framework's own showMessage and writeDirect, so the menu looks and
// answers like the programs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "gl/menu_console.h"
#include "ledgerlib/shell.h"
#include "platform/config.h"

namespace gl::front {

struct MenuState {
  Framework& fw;
  std::filesystem::path home;
  platform::Config config;
  MenuScriptConsole* script = nullptr;  // headless runs only
  std::string companyCode;
  std::string companyName;
  std::string date;  // MM/DD/YY
};

inline constexpr int errorRow = 24;
inline constexpr int hintRow = 25;

// Clears the screen and draws the title bar with the run date.
void titleScreen(MenuState& m);
// Writes a text at a place (column 0 centres it) in normal or bright colours.
void say(MenuState& m, std::string_view text, int row, int column, bool bright = false);
// Asks with an answer field of `length` after the text (column 0 centres
// text and field), laid out as showMessage lays out its prompts. The keys
// are the menu's own: Backspace (or Left) erases the last character typed,
// a key typed into a full field beeps. Returns the typed text, or "\r" for
// Enter, "\x1b" for Esc and a function key's code with nothing typed; Esc
// answers Esc even after typing.
std::string ask(MenuState& m, std::string_view text, int row, int column, int length);
// The answer is the function key F10 alone.
bool isF10(std::string_view answer);
// A text cut to `width` columns, its end replaced by "..." when it was
// longer, so that it never runs over into the next row.
std::string fitted(std::string_view text, std::size_t width);
// A message on the error row, bright, with a beep; an empty text clears it.
void showError(MenuState& m, std::string_view text);
// Waits for any key (after a message the user must see).
void waitForKey(MenuState& m);

bool isEscape(std::string_view answer);
bool isEnter(std::string_view answer);

}  // namespace gl::front
