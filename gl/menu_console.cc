/*
 * Turns queued keys back into key script text and gives the menu its two consoles. The scripted
 * one takes keys from the front of a queue and writes the screen as text to a file when it
 * changes; its unread keys can be taken out as text and replaced after a program has run. The
 * terminal one wraps an inner console that close() drops and that the next show, read or beep
 * makes anew, starting from the last screen kept.
 */
#include "gl/menu_console.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/terminal_console.h"

namespace gl::front {
namespace {

namespace scan = platform::scan;

struct KeyName {
  int scanCode;
  const char* name;
};
constexpr KeyName extendedNames[] = {
    {scan::up, "Up"},          {scan::down, "Down"},          {scan::left, "Left"},
    {scan::right, "Right"},    {scan::shiftF2, "Shift-F2"},   {scan::ctrlF7, "Ctrl-F7"},
    {scan::altF2, "Alt-F2"},   {scan::altF3, "Alt-F3"},       {scan::altF4, "Alt-F4"},
    {scan::altF10, "Alt-F10"}, {scan::ctrlHome, "Ctrl-Home"}, {scan::pause, "Pause"},
};

// A key of two bytes with a leading zero carries a scan code in the second; f1 + 2 gives "<F3>".
// Keys with no script name give an empty text and so drop out of the script.
std::string keyText(const platform::RawKey& key) {
  if (key.size() == 2 && key[0] == '\0') {
    int code = static_cast<unsigned char>(key[1]);
    if (code >= scan::f1 && code <= scan::f10)
      return "<F" + std::to_string(code - scan::f1 + 1) + ">";
    for (const auto& k : extendedNames) {
      if (k.scanCode == code) return std::string("<") + k.name + ">";
    }
    return {};  // not a key a script can name
  }
  if (key.size() != 1) return {};
  switch (key[0]) {
    case '\r':
      return "<Enter>";
    case '\x1b':
      return "<Esc>";
    case '\t':
      return "<Tab>";
    case '\b':
      return "<Backspace>";
    // A plain < would read as the start of a key name.
    case '<':
      return "<lt>";
    default: {
      std::string out;
      // The key is a code page 437 byte and the script is UTF-8, so byte 0x82 goes out as the two
      // bytes of é.
      platform::appendUtf8(out, platform::cp437Glyph(static_cast<std::uint8_t>(key[0])));
      return out;
    }
  }
}

}  // namespace

std::string keyScriptText(const std::vector<platform::ScriptKey>& keys) {
  std::string out;
  for (const auto& k : keys) {
    if (k.forPoll && !platform::isPauseKey(k.key)) out += "<Poll>";
    out += keyText(k.key);
  }
  return out;
}

MenuScriptConsole::MenuScriptConsole(std::vector<platform::ScriptKey> keys,
                                     std::optional<std::filesystem::path> screenFile)
    : keys_(keys.begin(), keys.end()), screenFile_(std::move(screenFile)) {}

void MenuScriptConsole::show(const platform::VideoBuffer& screen) {
  last_ = platform::screenText(screen);
  if (last_ != written_) writeScreen();
}

// A read that does not wait sees only a key marked for polling, as in the
// programs' scripted console; a waiting read with no key left ends the run.
std::optional<platform::RawKey> MenuScriptConsole::readKey(bool wait) {
  if (!wait && (keys_.empty() || !keys_.front().forPoll)) return std::nullopt;
  if (keys_.empty()) {
    // Written even if unchanged, so that the file holds the screen at which the keys ran out.
    writeScreen();
    throw platform::KeysExhausted{};
  }
  platform::RawKey key = keys_.front().key;
  keys_.pop_front();
  return key;
}

void MenuScriptConsole::close() {
  if (!last_.empty() && last_ != written_) writeScreen();
}

std::string MenuScriptConsole::unusedScript() const {
  return keyScriptText(std::vector<platform::ScriptKey>(keys_.begin(), keys_.end()));
}

void MenuScriptConsole::replaceKeys(std::vector<platform::ScriptKey> keys) {
  keys_.assign(keys.begin(), keys.end());
  written_.clear();  // the program wrote its own screens to the file meanwhile
}

void MenuScriptConsole::writeScreen() {
  if (!screenFile_ || last_.empty()) return;
  std::ofstream out(*screenFile_, std::ios::binary | std::ios::trunc);
  out << last_;
  // Marked as written only after a good flush; after a failed one the next show or close tries
  // again.
  if (out.flush()) written_ = last_;
}

std::unique_ptr<MenuTerminalConsole> MenuTerminalConsole::open(std::string& error) {
  auto inner = platform::makeTerminalConsole(error);
  if (!inner) return nullptr;
  return std::unique_ptr<MenuTerminalConsole>(new MenuTerminalConsole(std::move(inner)));
}

platform::Console& MenuTerminalConsole::terminal() {
  if (!inner_) {
    std::string error;
    inner_ = platform::makeTerminalConsole(error);
    if (!inner_) throw std::runtime_error("cannot take the terminal back: " + error);
    // The fresh console starts with the last screen, so a read straight after a program ends has
    // its prompt in view.
    inner_->show(last_);
  }
  return *inner_;
}

void MenuTerminalConsole::show(const platform::VideoBuffer& screen) {
  // Kept before terminal() is called, because that call may reopen the console and draw last_.
  last_ = screen;
  terminal().show(screen);
}

std::optional<platform::RawKey> MenuTerminalConsole::readKey(bool wait) {
  return terminal().readKey(wait);
}

void MenuTerminalConsole::flushKeys() {
  // A closed terminal is not taken back just to drop keys.
  if (inner_) inner_->flushKeys();
}

void MenuTerminalConsole::beep() {
  terminal().beep();
}

void MenuTerminalConsole::close() {
  if (!inner_) return;
  inner_->close();
  inner_.reset();
}

}  // namespace gl::front
