// The key readers: getKey turns the keyboard's raw keys into the one-character
// key codes of the screen routines (full screens) or passes them on as read
// (compact screens); keyTable lists the codes showMessage recognises.
#include <optional>

#include "ledgerlib/screen.h"
#include "ledgerlib/shell.h"
#include "platform/keys.h"

namespace gl {

namespace {

// The full-screen translation of one raw key; nothing when it is dropped.
std::optional<std::string> translate(const platform::RawKey& raw) {
  namespace scan = platform::scan;
  if (raw.size() == 1) {
    const auto code = static_cast<unsigned char>(raw[0]);
    if (code == 30) return std::string(1, static_cast<char>(key::ctrlLeft));
    if (code == 31) return std::string(1, static_cast<char>(key::ctrlRight));
    if (code < 27 && code != key::backspace && code != key::enter && code != 16)
      return std::nullopt;
    if (code > 125) return std::nullopt;
    return raw;
  }
  if (raw.size() == 2 && raw[0] == '\0') {
    const int s = static_cast<unsigned char>(raw[1]);
    const bool accepted = (s >= scan::f1 && s <= scan::f10) || s == scan::up || s == scan::left ||
                          s == scan::right || s == scan::down || s == scan::shiftF2 ||
                          s == scan::ctrlF7 || (s >= scan::altF2 && s <= scan::altF4) ||
                          s == scan::altF10 || s == scan::ctrlHome;
    if (accepted) return std::string(1, static_cast<char>(s + 69));
  }
  return std::nullopt;
}

platform::RawKey waitForKey(Framework& fw) {
  refreshScreen(fw);
  for (;;) {
    if (auto raw = fw.platform.console.readKey(true)) return *raw;
  }
}

}  // namespace

void buildKeyTable(Framework& fw) {
  static constexpr unsigned char codes[18] = {128, 129, 130, 131, 132, 133, 134, 135, 136,
                                              137, 141, 149, 146, 144, 8,   17,  29,  28};
  for (std::size_t i = 0; i < 18; ++i)
    fw.screen.keyTable[i] = std::string(1, static_cast<char>(codes[i]));
}

std::string getKey(Framework& fw) {
  if (fw.profile.compactScreens) return waitForKey(fw);
  for (;;) {
    if (auto code = translate(waitForKey(fw))) return *code;
  }
}

std::string keyAsTyped(Framework& fw) {
  return waitForKey(fw);
}

std::string getKeyShowingCursor(Framework& fw) {
  showCursor(fw, true);
  return getKey(fw);
}

// A look costs one check of the keyboard: the screen is shown at the waits
// (and where a program asks for it), not at every look between lines.
std::string pollKey(Framework& fw) {
  return fw.platform.console.readKey(false).value_or(std::string());
}

}  // namespace gl
