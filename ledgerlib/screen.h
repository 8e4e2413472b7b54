// Screen and keyboard services: the 25 x 80 screen of the PC, the message
// and prompt routine `showMessage` with its field editor, the key reader
// `getKey`, `writeDirect` and `drawBox`. Full-screen and compact-screen
// programs get different versions of showMessage and getKey, chosen by the
// program's profile.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl {

class Framework;

// Key codes that getKey returns (one character each).
namespace key {
inline constexpr unsigned char backspace = 8, enter = 13, escape = 27, f1 = 128, f2 = 129, f3 = 130,
                               f4 = 131, f5 = 132, f6 = 133, f7 = 134, f8 = 135, f9 = 136,
                               f10 = 137, up = 141, left = 144, right = 146, down = 149,
                               shiftF2 = 154, ctrlF7 = 169, altF2 = 174, altF3 = 175, altF4 = 176,
                               altF10 = 182, ctrlHome = 188, ctrlLeft = 29, ctrlRight = 28;
}

// The attribute byte of foreground f (0-15, +16 blinking) on background b.
constexpr std::uint8_t attribute(int f, int b) {
  return static_cast<std::uint8_t>((f & 16) * 8 + (f & 15) + b * 16);
}

struct ScreenState {
  platform::VideoBuffer video;
  int foreground = 7;  // current colours of cursor-based output
  int background = 0;
  // After a character in column 80 the cursor waits there; the next
  // character or line end moves it to the next row (scrolling rows 1-24).
  bool pendingWrap = false;
  // A line end that moves the cursor to the next row only when a character
  // follows (endLineWhenTextFollows); the cursor's moves drop it.
  bool pendingLineEnd = false;
  std::array<std::string, 18> keyTable;  // entries 1-18 at indexes 0-17
};

// Request fields of showMessage.
struct MessageRequest {
  std::string text;
  int row = 0;
  int column = 0;
  bool centre = false;
  bool title = false;
  bool clear = false;
  int inputLength = 0;
  bool flash = false;
  bool reverse = false;
  bool bright = false;
  std::string answer;   // out
  std::string lastKey;  // out
  bool error = false;   // compact screens
  int errorRow = 23;    // compact screens
  bool wait = false;    // compact screens
};

void buildKeyTable(Framework& fw);
void showMessage(Framework& fw);
// showMessage for `text` at `row` and `column` (0 centres it on full
// screens), with an answer field of `inputLength` characters when above 0;
// the other request fields (bright, title, wait, ...) are as the caller set
// them. Returns the answer typed, if any.
std::string showMessageAt(Framework& fw, std::string_view text, int row, int column,
                          int inputLength = 0);

// Prompts of the full-screen programs, built on showMessage. `column` 0
// centres the text with its answer field; `title` first clears the screen
// and draws the title bar.
//
// A prompt with an answer field of `inputLength` characters; returns the
// answer (msgAnswer: the text typed, or Esc, Enter or a function key alone).
std::string promptAt(Framework& fw, std::string_view text, int row, int column, int inputLength,
                     bool title = false);
// The answer is the Esc key: Esc always answers so, even after typing.
bool isEscape(const Framework& fw, std::string_view answer);
// The answer as text typed: Enter or a function key with nothing typed gives
// an empty text (Esc is the caller's to test first).
std::string typedText(const Framework& fw, std::string_view answer);
// A yes/no question with a one-character field, asked again until "Y"/"y"
// (true) or "N"/"n" (false) is typed; nothing when Esc is pressed.
std::optional<bool> askYesNo(Framework& fw, std::string_view text, int row, int column,
                             bool title = false);
// A confirmation by a word typed in full ("UPDATE"): `show` puts the
// question on the screen, then a field as long as the word, centred on
// `row`, is asked again until the word is typed in capitals or in small
// letters (true); false when Esc is pressed.
bool askForWord(Framework& fw, std::string_view word, int row, const std::function<void()>& show);
// "Press <Enter> to continue." with a one-character field; any answer goes on.
void pressEnterToContinue(Framework& fw, int row, int column);
// The warning under a confirmation that changes the books: "Be Sure to Have
// a BACKUP Before Proceeding!" on row 23, BACKUP flashing, and when the
// books were last backed up on row 24.
void showBackupWarning(Framework& fw);
// `text` with a one-character field, asked again until Enter is pressed
// with nothing typed.
void waitForEnter(Framework& fw, std::string_view text, int row, int column);

std::string getKey(Framework& fw);
// Waits for one key and returns it as the keyboard delivers it, without
// getKey's translation (an extended key is a zero character and its scan
// code).
std::string keyAsTyped(Framework& fw);
std::string getKeyShowingCursor(Framework& fw);
// A key if one is pending, else an empty text (the reports' Esc checks).
// It does not show the screen.
std::string pollKey(Framework& fw);
void writeDirect(Framework& fw, std::string_view text, int row, int column, std::uint8_t attr);
// The characters of a frame (PC character codes).
struct FrameCharacters {
  char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
inline constexpr FrameCharacters doubleFrame{'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};
inline constexpr FrameCharacters singleFrame{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};
// A double-line frame.
void drawBox(Framework& fw, int top, int left, int width, int height);
// A frame of the given characters, with the cursor-based output.
void drawFrame(Framework& fw, int top, int left, int width, int height,
               const FrameCharacters& frame);
// Cursor-based output in the current colours (the PC's LOCATE and PRINT).
void locate(Framework& fw, int row, int column);
// Prints at the cursor and moves it on. Character 13, 10 or the pair 13 10
// ends the line, 12 clears the screen, 7 sounds the bell; every other code is
// shown as its glyph. Past row 24 the rows 1-24 scroll up (row 25 stays).
void print(Framework& fw, std::string_view text);
// Moves the cursor to column 1 of the next row, scrolling as print does.
void newLine(Framework& fw);
// A line end taken when the next character is printed: the last row of a
// full text window does not scroll before anything follows it.
void endLineWhenTextFollows(Framework& fw);
void setColour(Framework& fw, int foreground, int background);
void showCursor(Framework& fw, bool visible);
// Compact screens: blanks (7 on 0) from row msgErrorRow to row 25.
void clearErrorArea(Framework& fw);
// Blanks in the current colours; the cursor goes to row 1, column 1.
void clearScreen(Framework& fw);
void refreshScreen(Framework& fw);  // make the screen visible on the console
// The last screen of a program that ends without waiting for a key: shown,
// and left in sight for a moment (a key cuts it short) before the menu
// comes back in its place.
void showBeforeEnding(Framework& fw);

}  // namespace gl
