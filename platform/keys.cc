/*
 * Holds the one table of key names and their raw keys, and finds a key in it by a search that
 * ignores case.
 */
#include "platform/keys.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace gl::platform {

bool sameKeyName(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
  // casts keep bytes above 127 from reaching tolower as negative numbers.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::span<const NamedKey> namedKeys() {
  // Built on the first call and kept unchanged until the program ends, so the returned span stays
  // good.
  static const std::vector<NamedKey> keys = [] {
    std::vector<NamedKey> k = {
        {"Enter", "\r"},
        {"Esc", "\x1b"},
        {"Tab", "\t"},
        {"Backspace", "\b"},
        {"lt", "<"},
        {"Up", extendedKey(scan::up)},
        {"Down", extendedKey(scan::down)},
        {"Left", extendedKey(scan::left)},
        {"Right", extendedKey(scan::right)},
        {"Shift-F2", extendedKey(scan::shiftF2)},
        {"Ctrl-F7", extendedKey(scan::ctrlF7)},
        {"Alt-F2", extendedKey(scan::altF2)},
        {"Alt-F3", extendedKey(scan::altF3)},
        {"Alt-F4", extendedKey(scan::altF4)},
        {"Alt-F10", extendedKey(scan::altF10)},
        {"Ctrl-Home", extendedKey(scan::ctrlHome)},
        {"Home", extendedKey(scan::home)},
        {"End", extendedKey(scan::end)},
        {"PgUp", extendedKey(scan::pageUp)},
        {"PgDn", extendedKey(scan::pageDown)},
        {"Insert", extendedKey(scan::insert)},
        {"Delete", extendedKey(scan::del)},
        {"Shift-Tab", extendedKey(scan::shiftTab)},
        {"Pause", extendedKey(scan::pause)},
    };
    static const char* fnames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    // The codes of F1 to F10 are consecutive: i = 9 gives 59 + 9 = 68, the code of F10.
    for (int i = 0; i < 10; ++i) k.push_back({fnames[i], extendedKey(scan::f1 + i)});
    return k;
  }();
  return keys;
}

std::optional<RawKey> keyNamed(std::string_view name) {
  for (const NamedKey& k : namedKeys())
    if (sameKeyName(k.name, name)) return k.key;
  return std::nullopt;
}

}  // namespace gl::platform
