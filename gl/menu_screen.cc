#include "gl/menu_screen.h"

#include <algorithm>

#include "ledgerlib/screen.h"

namespace gl::front {

void titleScreen(MenuState& m) {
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
  return showMessageAt(m.fw, text, row, column, length);
}

void showError(MenuState& m, std::string_view text) {
  writeDirect(m.fw, std::string(80, ' '), errorRow, 1, attribute(7, 0));
  if (text.empty()) return;
  m.fw.platform.console.beep();
  say(m, text.substr(0, 80), errorRow, 0, true);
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
