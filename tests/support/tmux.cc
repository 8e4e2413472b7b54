/*
 * Runs tmux commands as child processes to host a shell command in a detached session and drive
 * it. The constructor starts a server on a socket name kept for the object's lifetime, and the
 * destructor kills that server. Calls in between go through command(), which puts the socket in
 * front, and address the session "main".
 */
#include "tests/support/tmux.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/harness.h"

namespace gl::test {

namespace {
constexpr const char* tmuxPath = "/usr/bin/tmux";
// Pre-incremented per object, so process 4321 gets gl-test-4321-1, then gl-test-4321-2; the pid
// separates test processes running at once.
std::atomic<int> servers{0};
}  // namespace

Tmux::Tmux(const std::string& command, int columns, int rows)
    : socket_("gl-test-" + std::to_string(::getpid()) + "-" + std::to_string(++servers)) {
  // The tmux server outlives the client and would hold its output pipes
  // open: it is started with its output going nowhere.
  runProcess("/bin/sh", {"-c",
                         std::string("exec ") + tmuxPath + " -L " + socket_ +
                             " new-session -d -s main -x " + std::to_string(columns) + " -y " +
                             std::to_string(rows) + " \"$0\" >/dev/null 2>&1 </dev/null",
                         command});
  // Needs the server started above. "this->" is required because the constructor's parameter hides
  // the method of the same name.
  runProcess(tmuxPath, this->command({"set-option", "-s", "escape-time", "10"}));
}

Tmux::~Tmux() {
  runProcess(tmuxPath, command({"kill-server"}));
}

std::vector<std::string> Tmux::command(std::vector<std::string> args) const {
  // -L is an option of tmux itself, so it must precede the subcommand: {"kill-server"} becomes
  // {"-L", socket_, "kill-server"}.
  args.insert(args.begin(), {"-L", socket_});
  return args;
}

bool Tmux::available() {
  return std::filesystem::exists(tmuxPath);
}

void Tmux::keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"send-keys", "-t", "main"};
  args.insert(args.end(), keys.begin(), keys.end());
  runProcess(tmuxPath, command(args));
}

void Tmux::text(const std::string& text) {
  runProcess(tmuxPath, command({"send-keys", "-t", "main", "-l", text}));
}

std::string Tmux::screen() {
  return runProcess(tmuxPath, command({"capture-pane", "-p", "-t", "main"})).out;
}

std::string Tmux::screenWithColours() {
  return runProcess(tmuxPath, command({"capture-pane", "-e", "-p", "-t", "main"})).out;
}

void Tmux::resize(int columns, int rows) {
  runProcess(tmuxPath, command({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y",
                                std::to_string(rows)}));
}

bool Tmux::waitFor(const std::string& text) {
  for (int i = 0; i < 200; ++i) {
    // Text already on the screen matches at once, and text wrapped over two rows is not found.
    if (screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string waitForExitFile(const std::filesystem::path& file) {
  for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The shell may still be writing the line.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Checked again because the loop also ends after 200 waits of 50 ms without a file.
  return std::filesystem::exists(file) ? readFile(file) : "(none)";
}

}  // namespace gl::test
