// The raw keys of the PC keyboard as the consoles deliver them: one
// character, or a zero character followed by the scan code of an extended
// key. Both consoles produce these; the screen services translate them.
#pragma once

#include <string>

#include "platform/platform.h"

namespace gl::platform {

namespace scan {
inline constexpr int f1 = 59, f10 = 68, up = 72, left = 75, right = 77, down = 80, shiftF2 = 85,
                     ctrlF7 = 100, altF2 = 105, altF3 = 106, altF4 = 107, altF10 = 113,
                     ctrlHome = 119,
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

}  // namespace gl::platform
