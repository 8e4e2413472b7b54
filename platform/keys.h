// The raw keys of the PC keyboard as the consoles deliver them: one
// character, or a zero character followed by the scan code of an extended
// key. Both consoles produce these; the screen services translate them.
// The table of named keys is the one both consoles use: key scripts name
// keys by it, the terminal console maps its terminal's keys onto it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl::platform {

namespace scan {
inline constexpr int f1 = 59, f10 = 68, up = 72, left = 75, right = 77, down = 80, shiftF2 = 85,
                     ctrlF7 = 100, altF2 = 105, altF3 = 106, altF4 = 107, altF10 = 113,
                     ctrlHome = 119, home = 71, end = 79, pageUp = 73, pageDown = 81, insert = 82,
                     del = 83, shiftTab = 15,
                     // The keyboard's pause key (the reports' "<CTRL NUM LOCK> to pause.");
                     // the PC's Num Lock scan code, which no screen routine accepts.
    pause = 69;
}  // namespace scan

inline RawKey extendedKey(int scanCode) {
  return RawKey{'\0', static_cast<char>(scanCode)};
}

inline bool isPauseKey(const RawKey& key) {
  return key == extendedKey(scan::pause);
}

// A key by its name: Enter, Esc, Tab, Backspace, lt ("<"), the cursor keys
// Up, Down, Left, Right, F1-F10, Shift-F2, Ctrl-F7, Alt-F2, Alt-F3, Alt-F4,
// Alt-F10, Ctrl-Home, Home, End, PgUp, PgDn, Insert, Delete, Shift-Tab and
// Pause (the report pause).
struct NamedKey {
  std::string_view name;
  RawKey key;
};
std::span<const NamedKey> namedKeys();
// The key of a name, compared without regard to case.
std::optional<RawKey> keyNamed(std::string_view name);
// Key names are the same without regard to case.
bool sameKeyName(std::string_view a, std::string_view b);

}  // namespace gl::platform
