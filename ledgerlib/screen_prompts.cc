// The prompts the full-screen programs share, each one showMessage request
// (or a loop of them) with the texts and answer rules of the system.
#include <cctype>

#include "ledgerlib/screen.h"
#include "ledgerlib/session.h"
#include "ledgerlib/shell.h"

namespace gl {

// The title flag is written on each call, so a prompt without a title also clears one an earlier
// prompt left set.
std::string promptAt(Framework& fw, std::string_view text, int row, int column, int inputLength,
                     bool title) {
  fw.msg.title = title;
  return showMessageAt(fw, text, row, column, inputLength);
}

// The whole answer must be the one escape key; two escape characters do not count.
bool isEscape(const Framework& fw, std::string_view answer) {
  return answer.size() == 1 && answer[0] == fw.escapeKey;
}

// A lone Enter or F1 to F10 means nothing was typed. Other single characters, such as the up
// arrow, come back unchanged.
std::string typedText(const Framework& fw, std::string_view answer) {
  if (answer.size() == 1) {
    const auto c = static_cast<unsigned char>(answer[0]);
    if (c == static_cast<unsigned char>(fw.enterKey) || (c >= key::f1 && c <= key::f10)) return {};
  }
  return std::string(answer);
}

std::optional<bool> askYesNo(Framework& fw, std::string_view text, int row, int column,
                             bool title) {
  // Anything but Esc, Y or N, a bare Enter included, asks the same question again.
  for (;;) {
    const std::string answer = promptAt(fw, text, row, column, 1, title);
    if (isEscape(fw, answer)) return std::nullopt;
    if (answer == "Y" || answer == "y") return true;
    if (answer == "N" || answer == "n") return false;
  }
}

void showBackupWarning(Framework& fw) {
  // The pieces join on row 23: 18 characters from column 20 end at 37, BACKUP fills 38 to 43.
  showMessageAt(fw, "Be Sure to Have a ", 23, 20);
  fw.msg.flash = true;
  showMessageAt(fw, "BACKUP", 23, 38);
  showMessageAt(fw, " Before Proceeding!", 23, 44);
  showMessageAt(fw, lastBackupNotice(fw.session), 24, 0);
}

bool askForWord(Framework& fw, std::string_view word, int row, const std::function<void()>& show) {
  std::string small(word);
  // Only all capitals or all small letters match, so "Close" is asked again.
  for (char& c : small) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (;;) {
    show();
    const std::string answer = promptAt(fw, " ", row, 0, static_cast<int>(word.size()));
    if (isEscape(fw, answer)) return false;
    if (answer == word || answer == small) return true;
  }
}

void pressEnterToContinue(Framework& fw, int row, int column) {
  promptAt(fw, "Press <Enter> to continue.", row, column, 1);
}

void waitForEnter(Framework& fw, std::string_view text, int row, int column) {
  // Typed text before Enter does not end the wait, nor does Esc.
  while (promptAt(fw, text, row, column, 1) != std::string(1, fw.enterKey)) {
  }
}

}  // namespace gl
