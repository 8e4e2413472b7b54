// showMessage, the one routine for messages and prompts: clears the screen or
// draws the title bar, places the line, and with an answer field runs the
// small field editor. Full and compact screens have their own versions.
#include <algorithm>

#include "ledgerlib/screen.h"
#include "ledgerlib/shell.h"

namespace gl {

namespace {

constexpr int normalFg = 7, normalBg = 0;

struct Placement {
  int row;
  int column;
};

void clearAllCells(Framework& fw) {
  // Fills all 25 x 80 = 2000 cells in 7 on 0 whatever the current colours are; writeDirect leaves
  // the cursor where it was.
  writeDirect(fw, std::string(2000, ' '), 1, 1, attribute(normalFg, normalBg));
}

// Colours of the line from the request: normal or reverse, flash adds 24 to
// the foreground (blinking and bright), bright adds 8.
void requestColours(Framework& fw) {
  const auto& m = fw.msg;
  int fg = m.reverse ? 0 : normalFg;
  const int bg = m.reverse ? 7 : normalBg;
  if (m.flash) fg += 24;
  // Flash and bright together give 7 + 24 + 8 = 39, whose bits for 16 and 8 are clear, so
  // attribute() yields plain 7.
  if (m.bright) fg += 8;
  setColour(fw, fg, bg);
}

// Row 13 when centred or out of range; centred column (of `centred`) when
// centred or out of range.
Placement place(const MessageRequest& m, std::string_view centred) {
  Placement p{m.row, m.column};
  if (m.centre || p.row < 1 || p.row > 25) p.row = 13;
  if (m.centre || p.column < 1 || p.column > 80) p.column = centreColumn(centred, 80);
  return p;
}

// Options last for one call, while text, row, column, answer and lastKey stay. The compact version
// drops error and wait itself.
void resetOptions(Framework& fw) {
  auto& m = fw.msg;
  setColour(fw, normalFg, normalBg);
  m.inputLength = 0;
  m.reverse = m.centre = m.flash = m.bright = m.title = m.clear = false;
}

// Entries count from 1: 1-10 are F1-F10, 13 Right, 14 Left, 15 Backspace. They are empty until
// buildKeyTable fills them.
bool isKey(const Framework& fw, const std::string& k, std::size_t entry) {
  return k == fw.screen.keyTable[entry - 1];
}

// The field editor: the cursor starts on the first dot at `column`.
void editField(Framework& fw, int row, int column) {
  auto& m = fw.msg;
  const int length = m.inputLength;
  std::string buffer(static_cast<std::size_t>(length), ' ');
  // Both the length of the answer and the cursor's offset in the field, so moving left shortens
  // the answer and moving right lengthens it; cells passed over without typing stay blanks in the
  // buffer.
  int typed = 0;
  std::string k;
  for (;;) {
    k = getKey(fw);
    m.lastKey = k;
    if (k.size() == 1 && k[0] == fw.escapeKey) {
      typed = 0;
      break;
    }
    bool functionKey = false;
    for (std::size_t e = 1; e <= 10; ++e) functionKey = functionKey || isKey(fw, k, e);
    if ((k.size() == 1 && k[0] == fw.enterKey) || functionKey) break;

    bool inTable = false;
    for (const auto& entry : fw.screen.keyTable) inTable = inTable || k == entry;
    const auto code = k.empty() ? 0 : static_cast<unsigned char>(k[0]);
    const bool left = isKey(fw, k, 14) || (isKey(fw, k, 15) && fw.profile.backspaceMovesLeft);
    if (!inTable && k.size() == 1 && code >= 32 && code <= 125) {
      if (typed < length) {
        print(fw, k);
        buffer[static_cast<std::size_t>(typed)] = k[0];
        ++typed;
      }
    } else if (isKey(fw, k, 13)) {
      if (typed < length) {
        ++typed;
        locate(fw, row, column + typed);
      }
    } else if (left) {
      if (typed > 0) {
        // Screen and buffer keep the character stepped back over, so a later Right takes it into
        // the answer again.
        --typed;
        locate(fw, row, column + typed);
      }
    }
  }
  // With nothing typed, or after Esc, the answer is the key that ended the field, for example "\r"
  // for Enter.
  m.answer = typed == 0 ? k : buffer.substr(0, static_cast<std::size_t>(typed));
}

void showMessageFull(Framework& fw) {
  auto& m = fw.msg;
  if (m.clear || m.title) {
    clearAllCells(fw);
    if (m.title) {
      writeDirect(fw, fw.programTitle, 1, centreColumn(fw.programTitle, 80), attribute(0, 7));
      writeDirect(fw, fw.sessionDate, 2, 35, attribute(normalFg, normalBg));
    }
  }
  requestColours(fw);
  // Blanks as long as the field stand in for it when centring; the two blanks between text and
  // field are not counted.
  const auto at =
      place(m, std::string(static_cast<std::size_t>(std::max(0, m.inputLength)), ' ') + m.text);
  if (!m.text.empty()) {
    writeDirect(fw, m.text, at.row, at.column,
                attribute(fw.screen.foreground, fw.screen.background));
    // Without reverse the field's dots and typed characters go back to 7 on 0; with reverse they
    // keep the line's colours, flash included.
    if (!m.reverse) setColour(fw, normalFg, normalBg);
    if (m.inputLength <= 0) {
      showCursor(fw, false);
    } else {
      const int fieldColumn = at.column + static_cast<int>(m.text.size()) + 2;
      locate(fw, at.row, at.column + static_cast<int>(m.text.size()));
      print(fw, "  " + std::string(static_cast<std::size_t>(m.inputLength), '.'));
      locate(fw, at.row, fieldColumn);
      showCursor(fw, true);
      editField(fw, at.row, fieldColumn);
    }
  }
  resetOptions(fw);
}

void showMessageCompact(Framework& fw) {
  auto& m = fw.msg;
  if (m.title) clearAllCells(fw);
  std::string text = m.text;
  MessageRequest placing = m;
  bool wait = m.wait;
  if (m.error) {
    fw.platform.console.beep();
    const int top = m.errorRow;
    // Blanking comes first, because the area runs to row 25 and would wipe a message already on
    // row errorRow + 2.
    clearErrorArea(fw);
    writeDirect(fw, m.text, top + 2, centreColumn(m.text, 80), attribute(15, 0));
    text = fw.companyLabel;
    placing.row = top;
    placing.column = 0;
    placing.bright = true;
    wait = true;
  }
  // requestColours reads fw.msg, so the label's brightness has to go back there; resetOptions
  // drops it again.
  fw.msg.bright = placing.bright;
  requestColours(fw);
  const auto at = place(placing, text);
  if (!text.empty())
    writeDirect(fw, text, at.row, at.column, attribute(fw.screen.foreground, fw.screen.background));
  if (wait) m.lastKey = getKey(fw);
  resetOptions(fw);
  m.error = m.wait = false;
}

}  // namespace

void clearErrorArea(Framework& fw) {
  const int top = fw.msg.errorRow;
  // With errorRow 22 this is (26 - 22) * 80 = 320 blanks, rows 22-25; a row past 26 gives none.
  writeDirect(fw, std::string(static_cast<std::size_t>(std::max(0, 26 - top)) * 80, ' '), top, 1,
              attribute(normalFg, normalBg));
}

void showMessage(Framework& fw) {
  if (fw.profile.compactScreens)
    showMessageCompact(fw);
  else
    showMessageFull(fw);
}

std::string showMessageAt(Framework& fw, std::string_view text, int row, int column,
                          int inputLength) {
  fw.msg.text = std::string(text);
  fw.msg.row = row;
  fw.msg.column = column;
  fw.msg.inputLength = inputLength;
  showMessage(fw);
  // Of the routines here only the field editor sets the answer, so a call without a field returns
  // the one from an earlier call.
  return fw.msg.answer;
}

}  // namespace gl
