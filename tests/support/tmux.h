// A program in a real terminal for end-to-end tests: a detached tmux session
// of a given size running a shell command, keys sent with send-keys and the
// screen read back with capture-pane. Each object has a tmux server of its
// own (its own socket), so tests running side by side cannot disturb it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gl::test {

class Tmux {
 public:
  Tmux(const std::string& command, int columns = 80, int rows = 25);
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  static bool available();
  // tmux key names ("Enter", "Escape", "F10", "Left") or literal text.
  void keys(const std::vector<std::string>& keys);
  // Text typed as it stands, never read as key names.
  void text(const std::string& text);
  std::string screen();
  // The screen with its colours and attributes as terminal escape sequences.
  std::string screenWithColours();
  void resize(int columns, int rows);
  // Waits (up to ten seconds) until the screen shows the text.
  bool waitFor(const std::string& text);

 private:
  std::vector<std::string> command(std::vector<std::string> args) const;
  std::string socket_;
};

// The text of a file that the shell command writes once the program has
// ended (its exit status, "echo $? > file"), waiting up to ten seconds for
// it; "(none)" when it never comes.
std::string waitForExitFile(const std::filesystem::path& file);

}  // namespace gl::test
