// The headless console: keys come from a key script, and the screen is
// written out as 25 lines of 80 UTF-8 characters (the PC glyphs), so that a
// program runs in tests exactly as on a terminal.
//
// Key script: characters stand for themselves (UTF-8, turned into PC codes);
// <Enter> <Esc> <Tab> <Backspace> <Up> <Down> <Left> <Right> <F1>..<F10>
// <Shift-F2> <Ctrl-F7> <Alt-F2> <Alt-F3> <Alt-F4> <Alt-F10> <Ctrl-Home>
// <Pause> name keys; <lt> is a literal "<"; line breaks are ignored.
//
// A script has no time, so a report's check for a pending key (a read that
// does not wait) would otherwise swallow the keys meant for the next prompt.
// It therefore sees only a key marked <Poll> before it ("<F10><Poll><Esc>"
// aborts a report at its first page start) and the <Pause> key; other keys
// wait for a read that waits. A waiting read with the script used up throws
// KeysExhausted.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace gl::platform {

struct ScriptKey {
  RawKey key;
  bool forPoll = false;  // marked <Poll>, or the pause key
};

// The keys of a script; nothing, with a message naming the place, for an
// unknown <name>, a "<" that opens no name, or malformed UTF-8.
std::optional<std::vector<ScriptKey>> parseKeyScript(std::string_view script, std::string& error);

// The 25 lines of 80 UTF-8 characters of a screen, each ending in "\n".
std::string screenText(const VideoBuffer& screen);

// A console over a key script. The screen is written to `screenFile` (when
// given) whenever a shown screen differs from the last one written, and
// before KeysExhausted is thrown. Throws std::invalid_argument with the
// parse message for a malformed script.
std::unique_ptr<Console> makeScriptedConsole(std::string script,
                                             std::optional<std::filesystem::path> screenFile);

}  // namespace gl::platform
