// The menu's headless console: keys from a key script, the screen written
// to a file, like the programs' scripted console, and in addition it can
// hand the keys it has not used to a program it starts and take back what
// the program left. So one key script drives a whole round: the menu, the
// program, and the menu again.
//
// The hand-over goes through files: the menu starts the program with
// GL_TYPE set to the unused keys (as key script text) and GL_KEYS_REST set
// to a file; a program that ends leaves there the keys it did not read. When
// the program leaves no such file, its keys are taken as used up.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/scripted_console.h"

namespace gl::front {

// Key script text that parses back to the same keys.
std::string keyScriptText(const std::vector<platform::ScriptKey>& keys);

class MenuScriptConsole : public platform::Console {
 public:
  MenuScriptConsole(std::vector<platform::ScriptKey> keys,
                    std::optional<std::filesystem::path> screenFile);
  ~MenuScriptConsole() override { close(); }

  void show(const platform::VideoBuffer& screen) override;
  std::optional<platform::RawKey> readKey(bool wait) override;
  void flushKeys() override {}
  void beep() override {}
  void close() override;

  // The keys not read yet, as key script text; and replacing them.
  std::string unusedScript() const;
  void replaceKeys(std::vector<platform::ScriptKey> keys);
  const std::optional<std::filesystem::path>& screenFile() const { return screenFile_; }

 private:
  void writeScreen();

  std::deque<platform::ScriptKey> keys_;
  std::optional<std::filesystem::path> screenFile_;
  std::string last_;
  std::string written_;
};

// The menu on the terminal. close() hands the terminal back (to a program
// the menu starts, or at the end); the next screen or key takes it again with
// a fresh terminal console.
class MenuTerminalConsole : public platform::Console {
 public:
  // Nothing, with the reason, when there is no usable terminal.
  static std::unique_ptr<MenuTerminalConsole> open(std::string& error);

  void show(const platform::VideoBuffer& screen) override;
  std::optional<platform::RawKey> readKey(bool wait) override;
  void flushKeys() override;
  void beep() override;
  void close() override;

 private:
  explicit MenuTerminalConsole(std::unique_ptr<platform::Console> inner)
      : inner_(std::move(inner)) {}
  platform::Console& terminal();

  std::unique_ptr<platform::Console> inner_;
  platform::VideoBuffer last_;
};

}  // namespace gl::front
