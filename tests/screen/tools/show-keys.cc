// A test-only program for the terminal console: it shows, on row 1, the raw
// PC key the console delivered for the last key pressed (its bytes in hex,
// "00 3C" for F2) with a running count, so a test in a real terminal can send
// one key at a time and read back what arrived. It runs until it is killed.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/terminal_console.h"

namespace {

void write(gl::platform::VideoBuffer& screen, int row, std::string_view text) {
  for (int c = 1; c <= gl::platform::screenColumns; ++c)
    screen.at(row, c).ch = c <= static_cast<int>(text.size())
                               ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - 1)])
                               : ' ';
}

std::string hex(const gl::platform::RawKey& key) {
  std::string text;
  for (unsigned char ch : key) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%s%02X", text.empty() ? "" : " ", ch);
    text += byte;
  }
  return text;
}

}  // namespace

int main() {
  std::string error;
  auto console = gl::platform::makeTerminalConsole(error);
  if (!console) {
    std::cerr << "show-keys: " << error << "\n";
    return 2;
  }
  gl::platform::VideoBuffer screen;
  write(screen, 1, "READY");
  for (int count = 1;; ++count) {
    console->show(screen);
    const auto key = console->readKey(true);
    if (!key) break;
    write(screen, 1, "KEY " + std::to_string(count) + ": " + hex(*key) + ".");
  }
  console->close();
  return 0;
}
