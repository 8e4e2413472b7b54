// The screen model: direct writes into the 25 x 80 cells, cursor-based output
// in the current colours, box frames, and showing the cells on the console.
#include "ledgerlib/screen.h"

#include <algorithm>

#include "ledgerlib/shell.h"

namespace gl {

namespace {

constexpr int cellCount = platform::screenRows * platform::screenColumns;
constexpr int textWindowRows = 24;  // rows that scroll; row 25 stays put

std::uint8_t currentAttribute(const Framework& fw) {
  return attribute(fw.screen.foreground, fw.screen.background);
}

void scrollTextWindow(Framework& fw) {
  auto& cells = fw.screen.video.cells;
  const int cols = platform::screenColumns;
  std::copy(cells.begin() + cols, cells.begin() + textWindowRows * cols, cells.begin());
  std::fill(cells.begin() + (textWindowRows - 1) * cols, cells.begin() + textWindowRows * cols,
            platform::Cell{' ', currentAttribute(fw)});
}

// Column 1 of the next row; past row 24 the rows 1-24 scroll up.
void nextRow(Framework& fw) {
  auto& v = fw.screen.video;
  fw.screen.pendingWrap = false;
  fw.screen.pendingLineEnd = false;
  v.cursorColumn = 1;
  if (v.cursorRow < textWindowRows)
    ++v.cursorRow;
  else {
    scrollTextWindow(fw);
    v.cursorRow = textWindowRows;
  }
}

// The characters print gives a meaning of their own.
bool isControl(char c) {
  return c == '\r' || c == '\n' || c == '\f' || c == '\a';
}

void putCharacter(Framework& fw, std::uint8_t ch) {
  auto& v = fw.screen.video;
  if (fw.screen.pendingWrap || fw.screen.pendingLineEnd) nextRow(fw);
  v.at(v.cursorRow, v.cursorColumn) = platform::Cell{ch, currentAttribute(fw)};
  if (v.cursorColumn < platform::screenColumns)
    ++v.cursorColumn;
  else
    fw.screen.pendingWrap = true;
}

}  // namespace

void writeDirect(Framework& fw, std::string_view text, int row, int column, std::uint8_t attr) {
  // Cells follow each other row after row; anything that would fall outside
  // the 2000 cells is not written.
  int index = (row - 1) * platform::screenColumns + (column - 1);
  for (char c : text) {
    if (index >= 0 && index < cellCount)
      fw.screen.video.cells[static_cast<std::size_t>(index)] =
          platform::Cell{static_cast<std::uint8_t>(c), attr};
    ++index;
  }
}

void drawBox(Framework& fw, int top, int left, int width, int height) {
  drawFrame(fw, top, left, width, height, doubleFrame);
}

void drawFrame(Framework& fw, int top, int left, int width, int height,
               const FrameCharacters& frame) {
  const auto inner = static_cast<std::size_t>(std::max(0, width - 2));
  locate(fw, top, left);
  print(fw, frame.topLeft + std::string(inner, frame.horizontal) + frame.topRight);
  for (int row = top + 1; row <= top + height - 2; ++row) {
    locate(fw, row, left);
    print(fw, std::string(1, frame.vertical));
    locate(fw, row, left + width - 1);
    print(fw, std::string(1, frame.vertical));
  }
  locate(fw, top + height - 1, left);
  print(fw, frame.bottomLeft + std::string(inner, frame.horizontal) + frame.bottomRight);
}

void locate(Framework& fw, int row, int column) {
  auto& v = fw.screen.video;
  v.cursorRow = std::clamp(row, 1, platform::screenRows);
  v.cursorColumn = std::clamp(column, 1, platform::screenColumns);
  fw.screen.pendingWrap = false;
  fw.screen.pendingLineEnd = false;
}

void print(Framework& fw, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\r':
        newLine(fw);
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one line end
        break;
      case '\n':
        newLine(fw);
        break;
      case '\f':
        clearScreen(fw);
        break;
      case '\a':
        fw.platform.console.beep();
        break;
      default: {
        // The ordinary characters that fit on the row go in as one piece.
        auto& v = fw.screen.video;
        std::size_t end = i;
        const auto room = static_cast<std::size_t>(platform::screenColumns - v.cursorColumn);
        while (end < text.size() && end - i < room && !isControl(text[end])) ++end;
        if (end - i < 2 || fw.screen.pendingWrap || fw.screen.pendingLineEnd) {
          putCharacter(fw, static_cast<std::uint8_t>(c));
          break;
        }
        const std::uint8_t attr = currentAttribute(fw);
        platform::Cell* cell = &v.at(v.cursorRow, v.cursorColumn);
        for (std::size_t k = i; k < end; ++k) *cell++ = {static_cast<std::uint8_t>(text[k]), attr};
        v.cursorColumn += static_cast<int>(end - i);
        i = end - 1;
      }
    }
  }
}

void newLine(Framework& fw) {
  if (fw.screen.pendingLineEnd) nextRow(fw);
  nextRow(fw);
}

void endLineWhenTextFollows(Framework& fw) {
  if (fw.screen.pendingLineEnd) nextRow(fw);
  fw.screen.pendingLineEnd = true;
}

void setColour(Framework& fw, int foreground, int background) {
  fw.screen.foreground = foreground;
  fw.screen.background = background;
}

void showCursor(Framework& fw, bool visible) {
  fw.screen.video.cursorVisible = visible;
}

void clearScreen(Framework& fw) {
  fw.screen.video.cells.fill(platform::Cell{' ', currentAttribute(fw)});
  locate(fw, 1, 1);
}

void refreshScreen(Framework& fw) {
  fw.platform.console.show(fw.screen.video);
}

void showBeforeEnding(Framework& fw) {
  // Long enough to read a line of a few words.
  constexpr int inSightMilliseconds = 1000;
  refreshScreen(fw);
  fw.platform.console.pause(inSightMilliseconds);
}

}  // namespace gl
