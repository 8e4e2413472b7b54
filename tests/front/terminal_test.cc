// The menu on a real terminal (tmux): it gives the terminal to the program
// it starts and takes it back when the program ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/front/fixture.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

class Tmux {
 public:
  explicit Tmux(const std::string& command) : name_("gl-front-" + std::to_string(::getpid())) {
    // The tmux server outlives the client and would hold open the output
    // pipes it inherits: start it with every descriptor beyond 2 closed and
    // its output going nowhere. A socket of our own keeps it apart from any
    // other tmux server.
    runProcess("/bin/sh", {"-c",
                           "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- </dev/null >/dev/null 2>&1; "
                           "exec /usr/bin/tmux -L " +
                               name_ + " new-session -d -s " + name_ + " -x 80 -y 25 \"$0\"",
                           command});
  }
  ~Tmux() { run({"kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  void keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args{"send-keys", "-t", name_};
    args.insert(args.end(), keys.begin(), keys.end());
    run(args);
  }
  std::string screen() {
    RunResult r = run({"capture-pane", "-p", "-t", name_});
    return r.out + r.err;
  }
  // Waits (up to a generous limit, for slow machines) until the screen shows
  // the text; returns whether it did.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  RunResult run(std::vector<std::string> args) {
    args.insert(args.begin(), {"-L", name_});
    return runProcess("/usr/bin/tmux", args);
  }
  std::string name_;
};

TEST(MenuOnATerminal, HandsTheTerminalToTheProgramAndTakesItBack) {
  if (!fs::exists("/usr/bin/tmux")) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  fs::path home = dir.path() / "home";
  ASSERT_NO_FATAL_FAILURE(createHomeWithAcme(home));
  fs::path exitFile = dir.path() / "exit";
  Tmux tmux("env LANG=C.UTF-8 TERM=xterm-256color " + binary("gl").string() + " --home " +
            home.string() + "; echo $? > " + exitFile.string() + "; sleep 60");
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Company ACME   Acme Properties"), std::string::npos);
  tmux.keys({"5", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Enter report date Line.")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Working Trial Balance"), std::string::npos);
  tmux.keys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("Enter desired selection ?")) << tmux.screen();
  tmux.keys({"q", "Enter"});
  for (int i = 0; i < 200 && !fs::exists(exitFile); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(readFile(exitFile), "0\n");
}

}  // namespace
}  // namespace gl::test
