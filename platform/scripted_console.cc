#include "platform/scripted_console.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace gl::platform {

namespace {

class ScriptedConsole : public Console {
 public:
  ScriptedConsole(std::vector<ScriptKey> keys, std::optional<std::filesystem::path> screenFile)
      : keys_(keys.begin(), keys.end()), screenFile_(std::move(screenFile)) {}
  ~ScriptedConsole() override { close(); }

  // Only kept: the screen file is written when the program waits for a key
  // and at the end, so a report that looks at the keyboard between lines
  // costs nothing here.
  void show(const VideoBuffer& screen) override {
    shown_ = screen;
    pending_ = true;
  }

  std::optional<RawKey> readKey(bool wait) override {
    if (!wait && (keys_.empty() || !keys_.front().forPoll)) return std::nullopt;
    if (wait) writeScreen();
    if (keys_.empty()) throw KeysExhausted{};
    RawKey key = keys_.front().key;
    keys_.pop_front();
    return key;
  }

  // Script keys are typed only as the program asks for them: nothing is
  // pending to be emptied.
  void flushKeys() override {}
  void beep() override {}
  void close() override { writeScreen(); }

 private:
  // Writes the screen last shown when it differs from the file's.
  void writeScreen() {
    if (!pending_ || !screenFile_) return;
    pending_ = false;
    if (written_ && shown_ == *written_) return;
    std::ofstream out(*screenFile_, std::ios::binary | std::ios::trunc);
    out << screenText(shown_);
    if (out.flush()) written_ = shown_;
  }

  std::deque<ScriptKey> keys_;
  std::optional<std::filesystem::path> screenFile_;
  VideoBuffer shown_;
  bool pending_ = false;  // shown_ has not been written out since it was shown
  std::optional<VideoBuffer> written_;
};

}  // namespace

std::optional<std::vector<ScriptKey>> parseKeyScript(std::string_view script, std::string& error) {
  std::vector<ScriptKey> keys;
  bool pollMark = false;
  std::size_t i = 0;
  auto add = [&](RawKey key) {
    keys.push_back({key, pollMark || isPauseKey(key)});
    pollMark = false;
  };
  while (i < script.size()) {
    const char c = script[i];
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '<') {
      const auto close = script.find('>', i + 1);
      const std::string_view name = close == std::string_view::npos
                                        ? std::string_view{}
                                        : script.substr(i + 1, close - i - 1);
      if (sameKeyName(name, "Poll")) {
        pollMark = true;
        i = close + 1;
        continue;
      }
      const auto found = keyNamed(name);
      if (close == std::string_view::npos || !found) {
        const auto shown = script.substr(i, std::min<std::size_t>(12, script.size() - i));
        error = "unknown key name at character " + std::to_string(i + 1) + " (\"" +
                std::string(shown) + "\"); write <lt> for a \"<\"";
        return std::nullopt;
      }
      add(*found);
      i = close + 1;
      continue;
    }
    // One UTF-8 character, typed as its PC code.
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(c);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    std::string convertError;
    auto code = utf8ToCp437(script.substr(i, std::min(length, script.size() - i)), convertError);
    if (!code || code->size() != 1) {
      error = "character " + std::to_string(i + 1) + ": " +
              (convertError.empty() ? "not one PC character" : convertError);
      return std::nullopt;
    }
    add(*code);
    i += length;
  }
  return keys;
}

std::string screenText(const VideoBuffer& screen) {
  std::string out;
  out.reserve(screenRows * (screenColumns + 1));
  for (int row = 1; row <= screenRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column)
      appendUtf8(out, cp437Glyph(screen.at(row, column).ch));
    out.push_back('\n');
  }
  return out;
}

std::unique_ptr<Console> makeScriptedConsole(std::string script,
                                             std::optional<std::filesystem::path> screenFile) {
  std::string error;
  auto keys = parseKeyScript(script, error);
  if (!keys) throw std::invalid_argument(error);
  return std::make_unique<ScriptedConsole>(std::move(*keys), std::move(screenFile));
}

}  // namespace gl::platform
