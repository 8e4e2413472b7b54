/*
 * Draws the menu's texts and reads its typed answers through the framework's direct screen writes
 * and key calls. A screen starts with titleScreen, which clears what was there; say, ask and
 * showError then write over it at fixed rows. Answers come back as plain strings in which a lone
 * control code stands for the key itself, and isEnter, isEscape and isF10 tell these from typed
 * text.
 */
#include "gl/menu_screen.h"

#include <algorithm>

#include "ledgerlib/screen.h"

namespace gl::front {

void titleScreen(MenuState& m) {
  // Copied at each redraw, since the title takes its date from the framework and not from the menu
  // state.
  m.fw.sessionDate = m.date;
  m.fw.msg.text.clear();
  m.fw.msg.title = true;
  showMessage(m.fw);
}

void say(MenuState& m, std::string_view text, int row, int column, bool bright) {
  if (column <= 0) column = std::max(1, centreColumn(text, 80));
  writeDirect(m.fw, text, row, column, attribute(bright ? 15 : 7, 0));
}

std::string ask(MenuState& m, std::string_view text, int row, int column, int length) {
  Framework& fw = m.fw;
  const auto width = static_cast<std::size_t>(std::max(0, length));
  if (column <= 0)
    column = std::max(1, centreColumn(std::string(width, ' ') + std::string(text), 80));
  writeDirect(fw, text, row, column, attribute(7, 0));
  // Two blanks part text and field: ":" at column 5 puts the first dot at column 8.
  const int fieldColumn = column + static_cast<int>(text.size()) + 2;
  writeDirect(fw, "  " + std::string(width, '.'), row, fieldColumn - 2, attribute(7, 0));
  std::string typed;
  for (;;) {
    locate(fw, row, fieldColumn + static_cast<int>(typed.size()));
    const std::string k = getKeyShowingCursor(fw);
    const auto code = static_cast<unsigned char>(k.at(0));
    if (code == key::escape) {
      typed.clear();
      return k;
    }
    // A function key after typing ends the answer as Enter does, and the caller gets the text, not
    // the key.
    if (code == key::enter || (code >= key::f1 && code <= key::f10)) {
      showCursor(fw, false);
      return typed.empty() ? k : typed;
    }
    if (code == key::backspace || code == key::left) {
      if (typed.empty()) continue;
      typed.pop_back();
      writeDirect(fw, ".", row, fieldColumn + static_cast<int>(typed.size()), attribute(7, 0));
    } else if (code >= 32 && code <= 126) {
      if (typed.size() >= width) {
        fw.platform.console.beep();
        continue;
      }
      writeDirect(fw, k, row, fieldColumn + static_cast<int>(typed.size()), attribute(7, 0));
      typed += k;
    }
  }
}

bool isF10(std::string_view answer) {
  return answer.size() == 1 && static_cast<unsigned char>(answer[0]) == key::f10;
}

std::string fitted(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  // Too narrow for the dots, so the text is just cut; at width 10 a longer text keeps 7 characters
  // and "...".
  if (width <= 3) return std::string(text.substr(0, width));
  return std::string(text.substr(0, width - 3)) + "...";
}

void showError(MenuState& m, std::string_view text) {
  // The whole row is blanked first, so a shorter message leaves no tail of the one before.
  writeDirect(m.fw, std::string(80, ' '), errorRow, 1, attribute(7, 0));
  if (text.empty()) return;
  m.fw.platform.console.beep();
  say(m, fitted(text, 80), errorRow, 0, true);
}

void waitForKey(MenuState& m) {
  refreshScreen(m.fw);
  getKey(m.fw);
}

bool isEscape(std::string_view answer) {
  return answer == "\x1b";
}
bool isEnter(std::string_view answer) {
  return answer == "\r";
}

}  // namespace gl::front
